// The pure pieces of an analysis load: the analysis age rule, hexadecimal
// text of attached bytes, the value reader of model conditions and the
// status letters.
#include "core/analisis.h"

#include <gtest/gtest.h>

#include "core/analisis_estado.h"

namespace {

// One age case: birth and analysis dates as yyyymmdd integers, the age text EdadAnalisis should
// give and the years value EdadAniosAnalisis should give.
struct CasoEdad {
  const char* nombre;
  int fnac, fecha;
  const char* edad;
  double anios;
};

// In this table the years value is the integer difference divided by 10000. For example, 20240101
// − 20230315 = 9786 gives 0.9786, and a birth after the analysis gives −100, so −0.01. A birth
// date of zero or below gives 0, yet a missing analysis date still gives (0 − 20000101)/10000. The
// text is empty when the difference is zero or negative or the birth date is not positive.
TEST(EdadAnalisis, DeLaDiferenciaDeLasFechasEnteras) {
  const CasoEdad casos[] = {
      {"nueve_meses", 20230315, 20240101, "9m", 0.9786},
      {"doce_dias_contados", 20231220, 20240101, "12d", 0.8881},
      {"anios", 20000101, 20240101, "24a", 24.0},
      {"un_dia_antes_del_cumpleanios", 20000102, 20240101, "23a", 23.9999},
      {"mismo_dia_del_mes", 20231201, 20240101, "1m", 0.89},
      // The integer difference, not the calendar: 31 Jan to 1 Mar is 1 month.
      {"fin_de_mes", 20240131, 20240301, "1m", 0.017},
      {"dia_siguiente", 20240229, 20240301, "1d", 0.0072},
      {"mismo_dia", 20240101, 20240101, "", 0},
      {"nacido_despues", 20240201, 20240101, "", -0.01},
      {"sin_fecha_de_nacimiento", 0, 20240101, "", 0},
      {"nacimiento_negativo", -5, 20240101, "", 0},
      {"sin_fecha_de_analisis", 20000101, 0, "", -2000.0101},
  };
  for (const CasoEdad& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(vw::EdadAnalisis(c.fnac, c.fecha), c.edad);
    // A tolerance is needed because quotients such as 0.9786 have no exact binary form.
    EXPECT_NEAR(vw::EdadAniosAnalisis(c.fnac, c.fecha), c.anios, 1e-9);
  }
}

// Each byte becomes two uppercase hex digits, and a CRLF follows a run of 40 bytes only when more
// bytes come. So 41 bytes give 80 digits, the break and 2 digits, 84 characters in all.
TEST(PasaBinario, CuarentaBytesPorLinea) {
  std::string b41(41, '\x7F');
  b41[0] = '\xAB';
  std::string t = vw::PasaBinario(b41);
  ASSERT_EQ(t.size(), 80u + 2 + 2);
  EXPECT_EQ(t.substr(0, 4), "AB7F");
  EXPECT_EQ(t.substr(80, 2), "\r\n");
  EXPECT_EQ(t.substr(82), "7F");
  // Exactly 40 bytes: no break at the end.
  std::string cuarenta;
  for (int i = 0; i < 40; ++i) cuarenta += "41";
  EXPECT_EQ(vw::PasaBinario(std::string(40, 'A')), cuarenta);
  EXPECT_EQ(vw::PasaBinario(std::string(80, 'A')).find("\r\n"), 80u);
  EXPECT_EQ(vw::PasaBinario(std::string(80, 'A')).size(), 162u);
}

// Blanks and control bytes (NUL, tab, 0x01, CR, LF) are cut only at the two ends before encoding.
// The inner space stays as 20, and 0xFF at the end counts as an ordinary byte.
TEST(PasaBinario, RecortaBlancosYControlesDeLosExtremos) {
  EXPECT_EQ(vw::PasaBinario(std::string("\0 \t\x01" "a b\xFF\r\n ", 11)), "612062FF");
  EXPECT_EQ(vw::PasaBinario(std::string(" \0\x1F ", 4)), "");
  EXPECT_EQ(vw::PasaBinario(""), "");
  EXPECT_EQ(vw::PasaBinario(std::string("\x80\0\x7F", 3)), "80007F");
}

struct CasoSaca {
  const char* nombre;
  const char* lista;
  const char* valor;
  const char* resto;
};

// SacaUno returns the first value and leaves the rest in its argument. A bare word ends at a blank
// and the rest is trimmed. A quoted value keeps its blanks, ends at the closing quote and leaves
// the rest untrimmed. Text before a quote is dropped, and an unclosed quote takes everything.
TEST(SacaUno, ValoresConYSinComillas) {
  const CasoSaca casos[] = {
      {"palabra", "  X  Y Z ", "X", "Y Z"},
      {"ultima", "Y", "Y", ""},
      {"entre_comillas_con_blanco", "\"A B\" C", "A B", " C"},
      {"lo_anterior_a_la_comilla_se_pierde", "X \"Y\"", "Y", ""},
      {"sin_cierre", "\"A B", "A B", ""},
      {"comilla_sola", "\"", "", ""},
      {"vacio_entre_comillas", "\"\"Q", "", "Q"},
      {"blancos", "   ", "", ""},
  };
  for (const CasoSaca& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string lista = c.lista;
    EXPECT_EQ(vw::SacaUno(lista), c.valor);
    EXPECT_EQ(lista, c.resto);
  }
}

// Blanks around the digits and a leading minus are accepted. Fractions, exponents, hex, inner
// blanks and values beyond long long are refused, and a refusal leaves the output as it was.
TEST(EnteroDeTexto, SoloNumerosEnteros) {
  long long v = 7;
  EXPECT_TRUE(vw::EnteroDeTexto(" 20240101 ", v));
  EXPECT_EQ(v, 20240101);
  EXPECT_TRUE(vw::EnteroDeTexto("-3", v));
  EXPECT_EQ(v, -3);
  for (const char* malo : {"", " ", "-", "12a", "1.5", "1e3", "0x10", "99999999999999999999", "1 2"})
    EXPECT_FALSE(vw::EnteroDeTexto(malo, v)) << malo;
  EXPECT_EQ(v, -3);
}

// EstadoLeido keeps the first non-blank letter as written and gives 'P' for an empty or blank
// status.
TEST(EstadoResultado, LetrasYSusGrupos) {
  EXPECT_EQ(vw::EstadoLeido(""), 'P');
  EXPECT_EQ(vw::EstadoLeido("   "), 'P');
  EXPECT_EQ(vw::EstadoLeido(" v"), 'v');
  EXPECT_EQ(vw::EstadoLeido("VX"), 'V');
  // Printing: each new letter to its printed twin; the rest stay.
  const std::string nuevos = "GJVWvw", impresos = "HhIYiy";
  for (size_t i = 0; i < nuevos.size(); ++i) {
    EXPECT_EQ(vw::EstadoImpreso(nuevos[i]), impresos[i]);
    EXPECT_TRUE(vw::EsNuevo(nuevos[i]));
    EXPECT_TRUE(vw::EsImpreso(impresos[i]));
    EXPECT_TRUE(vw::EsValidado(impresos[i]));
  }
  // Pending, already printed and unknown letters pass through printing unchanged.
  for (char c : std::string("PdDFRrHIYhiyX?"))
    EXPECT_EQ(vw::EstadoImpreso(c), c) << c;
  // Every letter the laboratory writes is pending or validated, never both.
  for (char c : std::string("PdDFRrGHIJVWYhivwy")) EXPECT_NE(vw::EsPendiente(c), vw::EsValidado(c)) << c;
  for (char c : std::string("JWYhwy")) EXPECT_TRUE(vw::EsProvisional(c)) << c;
  for (char c : std::string("GHIVivX")) EXPECT_FALSE(vw::EsProvisional(c)) << c;
  EXPECT_FALSE(vw::EsValidado('\0'));
  EXPECT_FALSE(vw::EsPendiente('\0'));
  EXPECT_FALSE(vw::EsValidado('g'));
}

}  // namespace
