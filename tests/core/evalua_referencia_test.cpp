// Reference values text: options, translations and the compact range.
#include "core/evalua_referencia.h"

#include <gtest/gtest.h>

#include <string>

#include "core/listatextos.h"

namespace vw {
namespace {

TListaTextos Lista(const char* texto) {
  TListaTextos l;
  l.SetText(texto);
  return l;
}

// FACTOR multiplies the numeric limits and DECIMALES fixes their decimals, two by default (70 ×
// 0.0555 = 3.885 → 3.89). A factor of 1.000001 or an unreadable one leaves the limits as written.
// UDS follows the range only when there is one. PONPATOS starting with s or S adds the
// pathological lines, and without it only the first line prints. Bad RANGO, INFERIOR or SUPERIOR
// formats fall back to the defaults, where an upper limit alone prints as Inf. and a lower alone
// as Sup.
TEST(EvaluaReferencia, Opciones) {
  const std::string colesterol = R"(X\\\\200\\N\Deseable)" "\r\n" R"(X\\\240\\\P\Riesgo alto)";
  const std::string glucosa = R"(X\\\70\110\\N\)";
  // The children's band is printed only in the cases without a patient age, and PRIMOCOM moves its
  // note before the age text.
  const std::string ninos = R"(X\1a\14a\11\14.5\\N\Niños)";
  struct {
    const char* muestra;
    const char* sexo;
    const char* edad;
    const std::string referencia;
    const char* parametros;
    const char* traducciones;
    const char* texto;
    const char* compacto;
  } casos[] = {
      {"factor y decimales", "H", "30", R"(X\\\0.5\1.2\\N\)", "FACTOR=1000\r\nDECIMALES=0", "", "(500 - 1200)",
       "500:1200"},
      {"límite que no es número se escribe tal cual", "H", "30", R"(X\\\<0.5\1.2\\N\)",
       "FACTOR=1000\r\nDECIMALES=0", "", "(<0.5 - 1200)", "<0.5:1200"},
      {"decimales por defecto", "H", "30", glucosa, "FACTOR=0.0555", "", "(3.89 - 6.11)", "3.89:6.11"},
      {"factor casi 1 no convierte", "H", "30", R"(X\\\70.123\110\\N\)", "FACTOR=1.000001\r\nDECIMALES=0", "",
       "(70.123 - 110)", "70.123:110"},
      {"factor ilegible vale 1", "H", "30", glucosa, "FACTOR=mil", "", "(70 - 110)", "70:110"},
      {"unidades tras el rango", "H", "30", glucosa, "UDS=mg/dL", "", "(70 - 110) mg/dL", "70:110"},
      {"sin rango no hay unidades", "H", "30", R"(X\\\\\\N\Ver informe)", "UDS=mg/dL", "", "Ver informe", ""},
      {"formatos propios", "H", "30", colesterol, "RANGO=%s a %s\r\nINFERIOR=< %s\r\nSUPERIOR=> %s\r\nPONPATOS=si",
       "", "< 200 Deseable\r\n> 240 Riesgo alto", "0:200"},
      {"formatos malos: los de siempre", "H", "30", colesterol,
       "RANGO=%d\r\nINFERIOR=%s %s\r\nSUPERIOR=%\r\nPONPATOS=S", "", "(Inf. 200) Deseable\r\n(Sup. 240) Riesgo alto",
       "0:200"},
      {"rango solo inferior", "H", "30", R"(X\\\240\\\N\)", "", "", "(Sup. 240)", "240:-"},
      {"sin patológicos", "H", "30", colesterol, "PONPATOS=N", "", "(Inf. 200) Deseable", "0:200"},
      {"nota traducida", "H", "30", colesterol, "", "Deseable=Desirable", "(Inf. 200) Desirable", "0:200"},
      {"nota sin traducción", "H", "30", colesterol, "", "Otra=Other", "(Inf. 200) Deseable", "0:200"},
      {"bandas de edad sin edad del paciente", "H", "", ninos, "", "", "(11 - 14.5) 1 año - 14 años Niños",
       "11:14.5"},
      {"nota antes de la edad", "H", "", ninos, "PRIMOCOM=S", "", "(11 - 14.5) Niños 1 año - 14 años", "11:14.5"},
      {"nota antes de la edad, con unidades y sexo", "X", "", R"(M\1a\\11\14.5\\N\Niñas)",
       "PRIMOCOM=s\r\nUDS=g/dL", "", "(11 - 14.5) g/dL Mujer Niñas > 1 año", "11:14.5"},
      {"edad y sexo traducidos", "X", "", R"(H\\6m\1\2\\N\)", "", "mes=month\r\nmeses=months\r\nHombre=Male",
       "(1 - 2) Male < 6 months", "1:2"},
      {"con edad del paciente no se escribe la banda", "H", "5", ninos, "PRIMOCOM=S", "", "(11 - 14.5) Niños",
       "11:14.5"},
      {"el primero que se escribe da el compacto", "H", "", R"(X\\\\\\N\Nota)" "\r\n" R"(X\\\1\\\N\)", "", "",
       "Nota\r\n(Sup. 1)", "1:-"},
      {"línea sin rango ni nota se salta", "H", "", R"(X\\\\\\N\)" "\r\n" R"(X\\\1\2\\N\)", "", "", "(1 - 2)",
       "1:2"},
      {"límites en blanco son ausentes", "H", "", R"(X\\\ \ 2 \\N\)", "", "", "(Inf. 2)", "0:2"},
  };
  for (const auto& c : casos) {
    TListaTextos parametros = Lista(c.parametros), traducciones = Lista(c.traducciones);
    EXPECT_EQ(TextoPato(c.sexo, c.edad, c.referencia, 0, &traducciones, &parametros), c.texto) << c.muestra;
    // RangoCompacto reads what the last TextoPato call left, so it must follow that call. It comes
    // from the first line written, with 0 for a missing lower limit and - for a missing upper one.
    EXPECT_EQ(RangoCompacto(), c.compacto) << c.muestra;
  }
}

// A line for another sex writes nothing and still clears the compact range left by the call
// before.
TEST(EvaluaReferencia, CompactoSeBorraEnCadaLlamada) {
  TextoPato("H", "", R"(X\\\1\2\\N\)", 0, nullptr, nullptr);
  EXPECT_EQ(RangoCompacto(), "1:2");
  EXPECT_EQ(TextoPato("H", "", R"(M\\\1\2\\N\)", 0, nullptr, nullptr), "");
  EXPECT_EQ(RangoCompacto(), "");
}

// Huge factors and decimal counts must still give some text. A negative count gives no decimals,
// so 1.25 × 2 = 2.5 prints as 3.
TEST(EvaluaReferencia, FactorConLimitesExtremos) {
  TListaTextos p = Lista("FACTOR=1e300\r\nDECIMALES=500");
  std::string t = TextoPato("H", "", R"(X\\\1e300\-1e300\\N\)", 0, nullptr, &p);
  EXPECT_FALSE(t.empty());
  p = Lista("FACTOR=2\r\nDECIMALES=-3");
  EXPECT_EQ(TextoPato("H", "", R"(X\\\1.25\\\N\)", 0, nullptr, &p), "(Sup. 3)");
}

}  // namespace
}  // namespace vw
