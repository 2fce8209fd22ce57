// Phonetic name keys: they must equal the keys stored by the laboratory system.
#include "listings/soundex.h"

#include <gtest/gtest.h>

#include <string>

namespace vw {
namespace {

// Keys are upper-cased and accented vowels are folded to plain ones, while Ñ and Ç are kept.
// Particles are dropped only as whole words, wherever they appear. Punctuation, control characters
// and letters outside Spanish become blanks, and blanks are collapsed and trimmed.
TEST(Soundex, Selector) {
  struct {
    const char* muestra;
    std::string nombre;
    std::string clave;
  } casos[] = {
      {"acentos, guion y blancos dobles", "María de los Ángeles  García-López", "MARIA ANGELES GARCIA LOPEZ"},
      {"partícula en medio", "Juan de la Cruz", "JUAN CRUZ"},
      {"partícula al principio", "san juan", "JUAN"},
      {"dos partículas al principio", "de la Fuente", "FUENTE"},
      {"partícula al final", "Pedro del", "PEDRO"},
      {"partículas repetidas", "Ana de de la las los San del Río", "ANA RIO"},
      {"solo partículas", "de la DEL, los-san", ""},
      {"solo puntuación", " ,.-/ ()'", ""},
      {"vacío", "", ""},
      {"partícula dentro de una palabra no cuenta", "Delgado Sanz Lasa Delos", "DELGADO SANZ LASA DELOS"},
      {"Ç y Ñ quedan en mayúsculas", "Peña Gonçalves ñu", "PEÑA GONÇALVES ÑU"},
      {"vocales de todas las formas", "ÀÁÂÃÄÅÆ àáâãäåæ ÈÉÊË èéêë ÌÍÎÏ ìíîï ÒÓÔÕÖ òóôõö ÙÚÛÜ ùúûü",
       "AAAAAAA AAAAAAA EEEE EEEE IIII IIII OOOOO OOOOO UUUU UUUU"},
      {"Y y Ð", "Ÿÿ Ýý Ðð", "YY YY DD"},
      {"dígitos se quedan", "Sala 3b", "SALA 3B"},
      {"letras fuera del español son blancos", "Ø\x8A" "x ß œ×÷Þþø K\x9E", "X K"},
      {"caracteres de control son blancos", "\tJosé\r\nLuis\x01", "JOSE LUIS"},
  };
  for (const auto& c : casos) EXPECT_EQ(selector2(c.nombre), c.clave) << c.muestra;

  // This 64-character key has no particles, so selector2 keeps all of it while selector cuts it to
  // 50.
  std::string largo = "ABCDEFGHIJ KLMNOPQRS TUVWXYZABCD EFGHIJKLMN OPQRSTUVW XYZABCDEFG";
  ASSERT_EQ(largo.size(), 64u);
  EXPECT_EQ(selector(largo), largo.substr(0, 50));
  EXPECT_EQ(selector2(largo), largo);
  EXPECT_EQ(selector("de la Fuente"), "FUENTE");
}

// A leading H is skipped and the next letter stays as the initial; later consonants become digits
// and vowels are dropped. For HERNANDEZ: E, R 8, N 7, A, N 7, D 5, E, Z 3 gives E87753. Equal
// codes in a row count once unless a vowel separates them. The pattern wraps the code in %, except
// that a single character gets only the trailing %.
TEST(Soundex, CodigoSonoro) {
  struct {
    const char* muestra;
    std::string texto;
    std::string codigo;
    std::string patron;
  } casos[] = {
      {"H muda al principio", "HERNANDEZ", "E87753", "%E87753%"},
      {"G suena J", "GOMEZ", "J73", "%J73%"},
      {"minúsculas", "gomez", "J73", "%J73%"},
      {"cada palabra empieza por su vocal", "ana ana", "A7A7", "%A7A7%"},
      {"una letra: sin % delante", "A", "A", "A%"},
      {"vacío", "", "", ""},
      {"solo H", "HHH", "", ""},
      {"solo puntuación", "-- ,;", "", ""},
      {"inicial distinta del código interior", "BB", "B2", "%B2%"},
      {"códigos iguales seguidos no se repiten", "CASSS", "C3", "%C3%"},
      {"una vocal separa dos códigos iguales", "CASAS", "C33", "%C33%"},
      {"V y W suenan B", "VWB", "B2", "%B2%"},
      {"acentos, Ç y Ñ", "Ñoño Çé", "Ñ7C", "%Ñ7C%"},
      {"letras fuera del español separan palabras", "AßA", "AA", "%AA%"},
      {"H inicial deja la palabra en su inicio", "HUGO", "U4", "%U4%"},
      {"dígitos separan palabras", "L1L", "LL", "%LL%"},
      {"todas las letras", "BCDFJKLMNPQRSTXZ", "B3514367538353", "%B3514367538353%"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(sndx(c.texto), c.codigo) << c.muestra;
    EXPECT_EQ(sndx2(c.texto), c.patron) << c.muestra;
  }
}

TEST(Soundex, Limites) {
  // Twenty characters at most; the pattern takes eighteen of them.
  std::string largo;
  // Each of the 25 words adds its initial B. The code stops at 20, and the pattern fits 18 between
  // its two % signs to stay at 20.
  for (int i = 0; i < 25; ++i) largo += "BA ";
  EXPECT_EQ(sndx(largo), std::string(20, 'B'));
  EXPECT_EQ(sndx2(largo), "%" + std::string(18, 'B') + "%");
  // Two characters give a pattern of three: "%" goes in front.
  EXPECT_EQ(sndx2("AN"), "%A7%");
}

}  // namespace
}  // namespace vw
