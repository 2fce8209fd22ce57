// The pure parts of the listings: the paging window, the history-number
// formats, the demographic condition, line fields, the tests of a PRUEBAS
// text, CSV cells, script strings and the state letters.
#include <gtest/gtest.h>

#include "listings/listado.h"
#include "listings/monitor.h"

namespace {

// Each case gives the number of lines, the requested start and the page size, then the expected
// first and last index, both inclusive. For example, 100 lines from 40 in pages of 20 give 40..59,
// and 50 lines from 40 give the short page 40..49. A start on the next-to-last line keeps 98..99,
// but a start on the very last line goes back to 0..19. A size of 0 shows all 7 lines as 0..6, and
// an empty count gives last -1, so the range is empty.
TEST(Listado, PagingWindow) {
  struct Caso {
    const char* que;
    long cuenta, desde;
    int tam;
    long primero, ultimo;
  } casos[] = {
      {"sin paginar, todo", 7, 3, 0, 0, 6},
      {"vacío", 0, 0, 20, 0, -1},
      {"página del medio", 100, 40, 20, 40, 59},
      {"última página corta", 50, 40, 20, 40, 49},
      {"desde en la penúltima línea", 100, 98, 20, 98, 99},
      {"desde en la última vuelve al principio", 100, 99, 20, 0, 19},
      {"desde enorme vuelve al principio", 100, 2000000000, 20, 0, 19},
      {"desde negativo cuenta como 0", 100, -40, 20, 0, 19},
      {"una línea", 1, 0, 20, 0, 0},
  };
  for (const Caso& c : casos) {
    vw::Ventana v = vw::VentanaListado(c.cuenta, c.desde, c.tam);
    EXPECT_EQ(v.primero, c.primero) << c.que;
    EXPECT_EQ(v.ultimo, c.ultimo) << c.que;
  }
}

TEST(Listado, HistoryNumberFormats) {
  // The history number as given always comes first, followed by each format applied to it: "%06d"
  // on 123 gives "000123".
  EXPECT_EQ(vw::ListaPID("123", "%06d\r\n%08d"), (std::vector<std::string>{"123", "000123", "00000123"}));
  // Empty lines skipped, repeats dropped, bad formats skipped (never read past the argument).
  EXPECT_EQ(vw::ListaPID("123", "\r\n%d\r\n%s%s\r\n%06d\r\n%n%n%n"), (std::vector<std::string>{"123", "000123"}));
  // A number with letters, a negative number or zero gets no formatted forms, only itself.
  EXPECT_EQ(vw::ListaPID("12A", "%06d"), std::vector<std::string>{"12A"});
  EXPECT_EQ(vw::ListaPID("-5", "%06d"), std::vector<std::string>{"-5"});
  EXPECT_EQ(vw::ListaPID("0", "%06d"), std::vector<std::string>{"0"});
  EXPECT_EQ(vw::ListaPID("123", ""), std::vector<std::string>{"123"});
}

// Only DEMOn='value' with a single digit n and no blank before '=' is accepted. The column comes
// back upper-cased and the value is everything between the first and the last quote, inner quotes
// included. "DEMO3='ABC'" is 11 characters for a 3-character value, so the framing is always 8.
TEST(Listado, DemographicConditionOnlyInItsOneForm) {
  struct Caso {
    const char* texto;
    bool vale;
    const char* columna;
    const char* valor;
  } casos[] = {
      {"DEMO3='ABC'", true, "DEMO3", "ABC"},
      {"demo0='CS01'", true, "DEMO0", "CS01"},
      {"DEMO2='M0'1'", true, "DEMO2", "M0'1"},  // bound as it is: no SQL is made of it
      {"DEMO2=''", true, "DEMO2", ""},
      {"DEMO2", false, "", ""},
      {"DEMO2=ABC", false, "", ""},
      {"DEMO10='A'", false, "", ""},
      {"PID='1'", false, "", ""},
      {"DEMO2='x' OR '1'='1'", true, "DEMO2", "x' OR '1'='1"},
      {"DEMO2 ='x'", false, "", ""},
      {"", false, "", ""},
  };
  for (const Caso& c : casos) {
    std::string columna, valor;
    // Outputs are compared only when the text is accepted; after a rejection their contents are
    // not checked.
    EXPECT_EQ(vw::LeeCondDemos(c.texto, columna, valor), c.vale) << c.texto;
    if (c.vale) {
      EXPECT_EQ(columna, c.columna) << c.texto;
      EXPECT_EQ(valor, c.valor) << c.texto;
    }
  }
}

TEST(Listado, ColumnsAndLineFields) {
  // Names are trimmed and upper-cased, empty entries are dropped, and DEMO10, EXTRA5 and SID are
  // dropped too. Of the three kept, DEMO2 maps to 2, EXTRA4 to 14 and DEMO0 to 0.
  auto c = vw::ColumnasDeTexto(" demo2, EXTRA4,DEMO10,EXTRA5,,SID,DEMO0 ");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].nombre, "DEMO2");
  EXPECT_EQ(c[0].indice, 2);
  EXPECT_EQ(c[1].nombre, "EXTRA4");
  EXPECT_EQ(c[1].indice, 14);
  EXPECT_EQ(c[2].indice, 0);
  // Splitting on '|' keeps empty fields, including the trailing one, so "a||b|" gives four fields.
  EXPECT_EQ(vw::CamposLinea("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
  // The literal is split after \xA6 because a hex escape would otherwise swallow the following
  // 'b'. By default only '|' becomes byte 0xA6; with true, '^' is replaced as well.
  EXPECT_EQ(vw::CampoLinea("a|b^c"), "a\xA6" "b^c");
  EXPECT_EQ(vw::CampoLinea("a|b^c", true), "a\xA6" "b\xA6" "c");
}

TEST(Listado, TestsOfAnAnalysis) {
  // Each entry runs from '+' to the next backslash, so the trailing X with no closing backslash is
  // not an entry. HazPruebas2 keeps the part before '@' of each entry and joins the parts with " ,
  // ".
  EXPECT_EQ(vw::EntradasPruebas("+GLU\\+ORI@SED\\X"), (std::vector<std::string>{"GLU", "ORI@SED"}));
  EXPECT_EQ(vw::QuitaHtml("+GLU\\+ORI@SED\\X"), "GLU,ORI@SEDX");
  EXPECT_EQ(vw::HazPruebas2("+GLU\\+ORI@SED\\X"), "GLU , ORI");
  // A leading backslash is an empty first entry: no tests.
  EXPECT_TRUE(vw::EntradasPruebas("\\+GLU\\").empty());
  // The scan stops at the first empty entry.
  EXPECT_EQ(vw::EntradasPruebas("+A\\\\+B"), std::vector<std::string>{"A"});
  // Text before the first '+' is skipped.
  EXPECT_EQ(vw::EntradasPruebas("X\\+B\\"), std::vector<std::string>{"B"});
  EXPECT_TRUE(vw::EntradasPruebas("").empty());
  EXPECT_TRUE(vw::EntradasPruebas("+").empty());
}

// Cells are quoted with inner quotes doubled. A leading = + - or @ gets a quote in front of it, so
// a spreadsheet reads the cell as text; "a=b" is left as it is because only the first character
// counts.
TEST(Listado, CSVCellsAndScriptStrings) {
  struct Caso {
    const char* texto;
    const char* celda;
  } casos[] = {
      {"GLU", "\"GLU\""},
      {"", "\"\""},
      {"di \"no\"", "\"di \"\"no\"\"\""},
      {"=1+1", "\"'=1+1\""},
      {"+34 600", "\"'+34 600\""},
      {"-2", "\"'-2\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"a=b", "\"a=b\""},
      {"=\"x\"", "\"'=\"\"x\"\"\""},
  };
  for (const Caso& c : casos) EXPECT_EQ(vw::CeldaCSV(c.texto), c.celda) << c.texto;
  // Letters, digits, '-', '.', '@', blank and '_' pass through unchanged; every other byte becomes
  // \x followed by two upper-case hex digits, so ')' becomes \x29.
  EXPECT_EQ(vw::TextoJS("GLU-2.a@b c_d"), "GLU-2.a@b c_d");
  EXPECT_EQ(vw::TextoJS("x');alert(1)//\\\"<"), "x\\x27\\x29\\x3Balert\\x281\\x29\\x2F\\x2F\\x5C\\x22\\x3C");
  // The name is the 8-digit date, '_', 32 characters and 4 more. Two calls with the same argument
  // give different names, so the name is not derived from the argument alone.
  std::string n = vw::NombreCSV("20261215100001_0123456789abcdef0123456789abcdef");
  EXPECT_EQ(n.size(), 8u + 1 + 32 + 4);
  EXPECT_EQ(n.rfind("20261215_", 0), 0u);
  EXPECT_NE(n, vw::NombreCSV("20261215100001_0123456789abcdef0123456789abcdef"));
}

TEST(Monitor, StateLetters) {
  struct Caso {
    const char* que;
    int n, p, r;
    char letra;
  } casos[] = {
      {"sin resultados", 0, 0, 0, 'N'},
      {"todo pendiente", 3, 3, 0, 'N'},
      {"todo informado", 3, 0, 3, 'I'},
      {"nada pendiente, algo sin informar", 3, 0, 1, 'C'},
      {"algo pendiente", 3, 1, 2, 'P'},
  };
  for (const Caso& c : casos) EXPECT_EQ(vw::LetraEstado(c.n, c.p, c.r), c.letra) << c.que;
  // The strings are compared exactly, so the blanks before border are part of the expected output.
  EXPECT_STREQ(vw::IconoEstado('N'), "<img src=\"../public/images/rojo.gif\"    border=\"0\">");
  EXPECT_STREQ(vw::IconoEstado('P'), "<img src=\"../public/images/naranja.gif\" border=\"0\">");
}

}  // namespace
