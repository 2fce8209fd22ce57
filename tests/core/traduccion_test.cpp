// Translation lists, sex texts and demographic field names.
#include "core/traduccion.h"

#include <gtest/gtest.h>

#include "core/listatextos.h"

namespace vw {
namespace {

// The text is trimmed and has '=' replaced by '_' before a case-insensitive key lookup, and the
// value found is trimmed. A blank value, a missing key or a null list returns the original text,
// spaces included. Traduce does the same in place.
TEST(Traduccion, Traduce) {
  TListaTextos t;
  t.SetText("Hombre=Man\r\nVacío=  \r\nA_B=ab\r\nmes= month ");
  struct {
    const char* muestra;
    const TListaTextos* lista;
    const char* texto;
    const char* resultado;
  } casos[] = {
      {"traduce", &t, "Hombre", "Man"},
      {"clave sin distinguir mayúsculas", &t, "HOMBRE", "Man"},
      {"texto recortado para buscar", &t, "  Hombre ", "Man"},
      {"valor recortado", &t, "mes", "month"},
      {"el igual se busca como subrayado", &t, "A=B", "ab"},
      {"valor en blanco no traduce", &t, "Vacío", "Vacío"},
      {"sin entrada queda igual", &t, " Otro ", " Otro "},
      {"texto en blanco", &t, "  ", "  "},
      {"sin lista", nullptr, "Hombre", "Hombre"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Traduccion(c.lista, c.texto), c.resultado) << c.muestra;
    std::string s = c.texto;
    Traduce(c.lista, s);
    EXPECT_EQ(s, c.resultado) << c.muestra;
  }
}

TEST(Traduccion, Sexo) {
  // FijaTextoSexo writes process-wide texts, which are stored trimmed. This is why the test clears
  // codes 0 and 3 at the end.
  FijaTextoSexo(0, " Desconocido ");
  FijaTextoSexo(3, "Otro");
  FijaTextoSexo(10, "nada");
  EXPECT_EQ(SexoToStr("H"), "Hombre");
  EXPECT_EQ(SexoToStr("M"), "Mujer");
  EXPECT_EQ(SexoToStr("0"), "Desconocido");
  EXPECT_EQ(SexoToStr("3"), "Otro");
  EXPECT_EQ(SexoToStr("5"), "");
  // Only an exact single code matches, so lower case, empty text and two letters all give empty
  // text.
  EXPECT_EQ(SexoToStr("h"), "");
  EXPECT_EQ(SexoToStr(""), "");
  EXPECT_EQ(SexoToStr("HM"), "");
  TListaTextos t;
  t.Add("Mujer=Woman");
  EXPECT_EQ(SexoToStrT(&t, "M"), "Woman");
  EXPECT_EQ(SexoToStrT(&t, "X"), "");
  FijaTextoSexo(0, "");
  FijaTextoSexo(3, "");
}

TEST(Traduccion, CamposDemograficos) {
  // Codes 0–9 map to DEMOn and 10–14 to EXTRA(n−10); anything else gives empty text. DemoCampo
  // inverts this ignoring case and gives -1 for any name outside these.
  EXPECT_EQ(CampoDemo(0), "DEMO0");
  EXPECT_EQ(CampoDemo(9), "DEMO9");
  EXPECT_EQ(CampoDemo(10), "EXTRA0");
  EXPECT_EQ(CampoDemo(12), "EXTRA2");
  EXPECT_EQ(CampoDemo(14), "EXTRA4");
  EXPECT_EQ(CampoDemo(15), "");
  EXPECT_EQ(CampoDemo(-1), "");
  for (int n = 0; n <= 14; ++n) EXPECT_EQ(DemoCampo(CampoDemo(n)), n);
  EXPECT_EQ(DemoCampo("EXTRA5"), -1);
  EXPECT_EQ(DemoCampo("DEMO10"), -1);
  EXPECT_EQ(DemoCampo("DEMO"), -1);
  EXPECT_EQ(DemoCampo("demo3"), 3);
  EXPECT_EQ(DemoCampo(""), -1);
}

}  // namespace
}  // namespace vw
