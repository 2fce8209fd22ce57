// Checked formatter: the formats the system uses, and formats from the
// database that must be refused instead of reading past their arguments.
#include "core/formato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vw {
namespace {

TEST(Formato, FormatosDelSistema) {
  struct {
    const char* muestra;
    std::string obtenido;
    const char* esperado;
  } casos[] = {
      {"texto", Formatea("<td>%s</td>", {"x"}), "<td>x</td>"},
      {"entero", Formatea("%d filas", {42}), "42 filas"},
      {"dos cifras", Formatea("%.2d:%.2d", {7, 5}), "07:05"},
      {"cuatro cifras", Formatea("%.4d", {12}), "0012"},
      {"ocho cifras del temporal", Formatea("%s%.8d.tmp", {"/x/tmp/", 42}), "/x/tmp/00000042.tmp"},
      {"nueve cifras con negativo", Formatea("%.9d", {-5}), "-000000005"},
      {"la precisión no recorta", Formatea("%.2d", {12345}), "12345"},
      {"hexadecimal en mayúsculas", Formatea("$%.8x.GIF", {0xBEEF}), "$0000BEEF.GIF"},
      {"hexadecimal negativo", Formatea("%x", {-1}), "FFFFFFFF"},
      {"un decimal", Formatea("%.1f", {2.25}), "2.3"},
      {"dos decimales", Formatea("%.2f", {1.005}), "1.00"},
      {"mitad hacia fuera", Formatea("%.2f", {0.125}), "0.13"},
      {"mitad negativa hacia fuera", Formatea("%.0f", {-2.5}), "-3"},
      {"f sin precisión son dos", Formatea("%f", {3.14159}), "3.14"},
      {"f con entero", Formatea("%.1f", {3}), "3.0"},
      {"decimales variables", Formatea("%.*f", {3, 2.0}), "2.000"},
      {"cero decimales", Formatea("%.*f", {0, 2.5}), "3"},
      {"cero negativo sin signo", Formatea("%.2f", {-0.001}), "0.00"},
      {"miles", Formatea("%.*n", {2, 1234567.891}), "1,234,567.89"},
      {"miles negativo", Formatea("%.*n", {2, -1234.5}), "-1,234.50"},
      {"miles pequeño", Formatea("%.*n", {2, 999.999}), "1,000.00"},
      {"miles sin decimales", Formatea("%.0n", {1000000.0}), "1,000,000"},
      {"general edad", Formatea("%.6g", {35.5}), "35.5"},
      {"general entero", Formatea("%.6g", {36.0}), "36"},
      {"general redondea", Formatea("%.6g", {2.0 / 3}), "0.666667"},
      {"general pequeño", Formatea("%.6g", {0.0001}), "0.0001"},
      {"general muy pequeño", Formatea("%.6g", {0.000001}), "1E-006"},
      {"general grande", Formatea("%.6g", {123456789.0}), "1.23457E008"},
      {"general cero", Formatea("%.6g", {0.0}), "0"},
      {"científico", Formatea("%.3e", {1234.5}), "1.23E+003"},
      {"ceros y ancho", Formatea("%06d", {123}), "000123"},
      {"ceros con signo", Formatea("%06d", {-12}), "-00012"},
      {"ocho ceros", Formatea("%08d", {123}), "00000123"},
      {"ancho con blancos", Formatea("[%5s]", {"ab"}), "[   ab]"},
      {"a la izquierda", Formatea("[%-5s]", {"ab"}), "[ab   ]"},
      {"recorte de texto", Formatea("%.2s", {"abcdef"}), "ab"},
      {"ancho variable", Formatea("[%*d]", {4, 7}), "[   7]"},
      {"por índice", Formatea("%1:s %0:s %s", {"a", "b"}), "b a b"},
      {"por ciento", Formatea("100%% de %d", {5}), "100% de 5"},
      {"tipo en mayúscula", Formatea("%S=%D", {"a", 1}), "a=1"},
      {"carácter", Formatea("[%s]", {'Z'}), "[Z]"},
      {"sobran argumentos", Formatea("%s", {"a", "b"}), "a"},
      {"sin marcas", Formatea("sin nada", {}), "sin nada"},
      {"no finito", Formatea("%.2f", {std::nan("")}), "NAN"},
      {"unsigned de negativo", Formatea("%u", {-1}), "4294967295"},
      {"enorme", Formatea("%.2f", {1e20}), "100000000000000000000.00"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.muestra;
}

// FormateaSeguro returns false for each of these: a missing argument, an unknown or pointer type,
// a cut specifier, an oversized width or precision, an out-of-range index, "*" without an integer,
// and "%n".
TEST(Formato, FormatosMalosSeRechazan) {
  struct {
    const char* muestra;
    const char* formato;
  } casos[] = {
      {"falta argumento", "(%s - %s)"},
      {"entero donde hay texto", "%d"},
      {"real donde hay texto", "%f"},
      {"tipo desconocido", "%q"},
      {"puntero", "%p"},
      {"por ciento al final", "abc%"},
      {"especificador cortado", "%5"},
      {"ancho desmesurado", "%99999999999s"},
      {"precisión desmesurada", "%.5000f"},
      {"índice fuera", "%5:s"},
      {"asterisco sin entero", "%*s"},
      {"n de C", "%n"},
  };
  for (const auto& c : casos) {
    // The output is preloaded with text so the check proves a refusal empties it rather than
    // leaving it unwritten.
    std::string salida = "basura";
    EXPECT_FALSE(FormateaSeguro(salida, c.formato, {"x"})) << c.muestra;
    EXPECT_EQ(salida, "") << c.muestra;
  }
  std::string s;
  // Types are checked against the argument, not just the count: an integer for %s or a real for %d
  // is refused.
  EXPECT_FALSE(FormateaSeguro(s, "%s", {12})) << "entero donde se pide texto";
  EXPECT_FALSE(FormateaSeguro(s, "%d", {1.5})) << "real donde se pide entero";
  EXPECT_FALSE(FormateaSeguro(s, "%s", {})) << "sin argumentos";
  EXPECT_FALSE(FormateaSeguro(s, "%*d", {5000, 1})) << "ancho variable desmesurado";
  try {
    Formatea("(%s - %s)", {"1"});
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // Formatea reports the same refusals by throwing runtime_error with the format quoted in the
    // message.
    EXPECT_STREQ(e.what(), "Formato '(%s - %s)' no válido o incompatible con sus argumentos");
  }
}

TEST(Formato, VueltaAlFormatoPorDefecto) {
  // The first format is tried and the default is used when it is refused (%d with text, three %s
  // with two arguments). When both are refused the result is an empty text, not an exception.
  EXPECT_EQ(FormateaODefecto("(Sup. %s)", "(Sup. %s)", {"5"}), "(Sup. 5)");
  EXPECT_EQ(FormateaODefecto("(Inf. %d)", "(Inf. %s)", {"5"}), "(Inf. 5)");
  EXPECT_EQ(FormateaODefecto("%s %s %s", "(%s - %s)", {"1", "2"}), "(1 - 2)");
  EXPECT_EQ(FormateaODefecto("%q", "%q", {"1"}), "");
}

TEST(Formato, ArgumentosEnLista) {
  std::vector<ArgFormato> args;
  std::string a = "uno", b = "dos";
  args.emplace_back(a);
  args.emplace_back(b);
  args.emplace_back('c');
  std::vector<ArgFormato> copia = args;  // a copied character keeps its own text
  EXPECT_EQ(Formatea("%s-%s-%s", copia), "uno-dos-c");
  // The third argument turns on thousands grouping, and 0.5 with no decimals rounds away from zero
  // to "1".
  EXPECT_EQ(FormateaFijo(1234.5, 2, true), "1,234.50");
  EXPECT_EQ(FormateaFijo(0.5, 0), "1");
}

}  // namespace
}  // namespace vw
