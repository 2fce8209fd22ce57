// Text and markup helpers.
#include "core/texto.h"

#include <gtest/gtest.h>

#include "core/listatextos.h"

namespace vw {
namespace {

// ExtraeCampo counts fields from 1, so in "a||c" field 2 is the empty text between the two
// separators and field 3 is "c". Indices of 0 or less, and indices past the last field, give an
// empty string instead of failing.
TEST(Texto, ExtraeCampoYNCampos) {
  struct {
    const char* muestra;
    const char* texto;
    int n;
    const char* campo;
  } casos[] = {
      {"primero", "a|b|c", 1, "a"},
      {"último", "a|b|c", 3, "c"},
      {"más allá del último", "a|b|c", 4, ""},
      {"segundo vacío", "a||c", 2, ""},
      {"tercero tras un vacío", "a||c", 3, "c"},
      {"cuarto de tres", "a||c", 4, ""},
      {"texto vacío", "", 1, ""},
      {"campo 0", "a|b", 0, ""},
      {"campo negativo", "a|b", -3, ""},
      {"termina en separador", "a|b|", 3, ""},
      {"sin separador", "abc", 1, "abc"},
  };
  for (const auto& c : casos) EXPECT_EQ(ExtraeCampo(c.texto, c.n, '|'), c.campo) << c.muestra;
  // NCampos gives the separator count plus one, except for empty text, which gives 0. For example,
  // "|" has one separator and so two fields, and "a||c" has two separators and so three fields.
  EXPECT_EQ(NCampos("", '|'), 0);
  EXPECT_EQ(NCampos("a", '|'), 1);
  EXPECT_EQ(NCampos("a||c", '|'), 3);
  EXPECT_EQ(NCampos("|", '|'), 2);
  // PrimoChar on empty text gives NUL. Otherwise only the first byte counts.
  EXPECT_EQ(PrimoChar(""), '\0');
  EXPECT_EQ(PrimoChar("Sí"), 'S');
}

TEST(Texto, EsCodigoYEsIdent) {
  // EsCodigo accepts capitals, digits, the symbols # % + - . / _ and the two bytes named in the
  // message. It rejects lower case, spaces and quotes.
  EXPECT_TRUE(EsCodigo("GLU", 10));
  EXPECT_TRUE(EsCodigo("A#%+-./_9", 10));
  EXPECT_TRUE(EsCodigo("\xC7\xD1", 10)) << "Ç y Ñ";
  EXPECT_FALSE(EsCodigo("", 10));
  EXPECT_FALSE(EsCodigo("glu", 10)) << "minúsculas";
  EXPECT_FALSE(EsCodigo("A B", 10));
  EXPECT_FALSE(EsCodigo("A'B", 10));
  // The second argument is the maximum length, so 5 characters against a limit of 4 fails.
  EXPECT_FALSE(EsCodigo("ABCDE", 4));
  // A larger limit is capped at 255: with 1000 as the limit, 255 characters pass and 256 fail.
  EXPECT_TRUE(EsCodigo(std::string(255, 'A'), 1000)) << "el máximo se queda en 255";
  EXPECT_FALSE(EsCodigo(std::string(256, 'A'), 1000));

  // EsIdent allows at most 10 characters and a leading underscore. It rejects a leading digit, and
  // also + and -, which EsCodigo accepts.
  EXPECT_TRUE(EsIdent("GLU_2"));
  EXPECT_TRUE(EsIdent("_X"));
  EXPECT_TRUE(EsIdent("\xD1U%#.9"));
  EXPECT_TRUE(EsIdent("ABCDEFGHIJ")) << "10 caracteres";
  EXPECT_FALSE(EsIdent("ABCDEFGHIJK")) << "11 caracteres";
  EXPECT_FALSE(EsIdent("2GLU")) << "empieza por cifra";
  EXPECT_FALSE(EsIdent(""));
  EXPECT_FALSE(EsIdent("A+B")) << "el + no vale en identificadores";
  EXPECT_FALSE(EsIdent("A-B"));
}

// Only a whole decimal number parses. It may have a sign, an exponent and surrounding spaces. A
// comma, a second point, hex, nan or inf, trailing text, or a value that overflows, such as 1e999,
// returns the default.
TEST(Texto, StrToFloatDef) {
  struct {
    const char* texto;
    double valor;
  } casos[] = {
      {"1.5", 1.5},   {" -2.25 ", -2.25}, {"+3", 3},     {".5", 0.5},  {"5.", 5},
      {"1e3", 1000},  {"1.5E-2", 0.015},  {"", -1},      {"abc", -1},  {"1,5", -1},
      {"1.2.3", -1},  {"nan", -1},        {"inf", -1},   {"0x10", -1}, {"1e999", -1},
      {"-", -1},      {".", -1},          {"1e", -1},    {"12abc", -1},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(StrToFloatDef(c.texto, -1), c.valor) << "'" << c.texto << "'";
}

// Argument order is the replacement, then the text, then the text searched for. Scanning resumes
// after each inserted replacement, so "aaa" with a→aa gives six a's and does not loop. An empty
// search text leaves the input unchanged.
TEST(Texto, CambiaCadenaYCambiaChar) {
  EXPECT_EQ(CambiaCadena("x", "a.b.c", "."), "axbxc");
  EXPECT_EQ(CambiaCadena("aa", "aaa", "a"), "aaaaaa") << "el reemplazo no se vuelve a buscar";
  EXPECT_EQ(CambiaCadena("", "abcabc", "bc"), "aa");
  EXPECT_EQ(CambiaCadena("x", "abc", ""), "abc");
  EXPECT_EQ(CambiaCadena("x", "", "a"), "");
  // A CR LF pair is matched as a unit and replaced once.
  EXPECT_EQ(CambiaCadena("<BR>", "a\r\nb", "\r\n"), "a<BR>b");
  EXPECT_EQ(CambiaChar("a=b=c", '=', '_'), "a_b_c");
}

// PoneComas wraps the text in single quotes and doubles every inner quote. Two quotes in therefore
// give six out: the two outer quotes plus two doubled pairs. The statement sample stays one quoted
// literal.
TEST(Texto, PoneComas) {
  EXPECT_EQ(PoneComas(""), "''");
  EXPECT_EQ(PoneComas("O'Brien"), "'O''Brien'");
  EXPECT_EQ(PoneComas("'; DROP TABLE X; --"), "'''; DROP TABLE X; --'");
  EXPECT_EQ(PoneComas("''"), "''''''");
}

// Only B, SUB, SUP, I, U and BR are kept, in either case and as closing tags, and they are
// upper-cased. Any other tag, or one with attributes, is escaped. CR LF or a lone CR becomes one
// BR, while a lone LF is copied. A control byte at the start or after another control byte is
// dropped.
TEST(Texto, TrataHTML) {
  struct {
    const char* muestra;
    const char* texto;
    const char* html;
  } casos[] = {
      {"negrita en minúsculas", "<b>x</b>", "<B>x</B>"},
      {"etiquetas permitidas", "<sub>2</Sub><SUP>3</sup><i>a</I><u>b</U>x<br>",
       "<SUB>2</SUB><SUP>3</SUP><I>a</I><U>b</U>x<BR>"},
      {"otra etiqueta", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"etiqueta con atributo", "<b onclick=x>", "&lt;b onclick=x&gt;"},
      {"menor suelto", "a < b", "a &lt; b"},
      {"menor al final", "a<", "a&lt;"},
      {"etiqueta vacía", "<>", "&lt;&gt;"},
      {"CR LF es un solo BR", "a\r\nb", "a<BR>b"},
      {"CR solo", "a\rb", "a<BR>b"},
      {"LF suelto se copia", "a\nb", "a\nb"},
      {"control al principio se quita", "\tabc", "abc"},
      {"control tras control se quita", "a\t\tb", "a\tb"},
      {"comillas y ampersand", "\"x\" & y > z", "&quot;x&quot; &amp; y &gt; z"},
      {"espacio duro", "a\xA0" "b", "a&nbsp;b"},
      {"comilla simple se queda", "l'x", "l'x"},
      {"vacío", "", ""},
      {"acentos intactos", "\xE1\xE9\xED\xF3\xFA\xF1", "\xE1\xE9\xED\xF3\xFA\xF1"},
  };
  for (const auto& c : casos) EXPECT_EQ(TrataHTML(c.texto), c.html) << c.muestra;
  // The explicit length puts the NUL inside the input. Because it follows a letter, it is copied.
  EXPECT_EQ(TrataHTML(std::string_view("a\0b", 3)), std::string("a\0b", 3)) << "NUL tras letra se copia";
  // The attribute variant also escapes the single quote as &#39; while still upper-casing allowed
  // tags.
  EXPECT_EQ(TrataHTMLAtributo("l'x\"<b>"), "l&#39;x&quot;<B>");
}

TEST(Texto, TrataPREYLimpiaTexto) {
  // TrataPRE escapes the markup but keeps CR LF as it is and turns the hard-space byte into a
  // plain space.
  EXPECT_EQ(TrataPRE("<b>\"&\"</b>\r\n\xA0x"), "&lt;b&gt;&quot;&amp;&quot;&lt;/b&gt;\r\n x");
  // LimpiaTexto trims both ends and collapses every run of spaces, tabs and line breaks into one
  // space, so blank input ends up empty.
  EXPECT_EQ(LimpiaTexto("  a\t\tb\r\nc   d  "), "a b c d");
  EXPECT_EQ(LimpiaTexto(""), "");
  EXPECT_EQ(LimpiaTexto("\r\n\t "), "");
}

// A width of 0 or 100 writes no WIDTH. A color of -1 writes no BGCOLOR, but 0 gives #000000. The
// letters C, d and i set the alignment, while + - = wrap the text in BIG, SMALL and TT. Empty text
// becomes &nbsp; and drops both style and header.
TEST(Texto, HazTD) {
  struct {
    const char* muestra;
    const char* texto;
    int ancho, color;
    char estilo;
    bool cabecera;
    const char* celda;
  } casos[] = {
      {"sencilla", "x", 0, -1, ' ', false, "<TD>x</TD>"},
      {"todo", "a<b", 50, 0xFFCC00, 'C', true, "<TH WIDTH=\"50%\" BGCOLOR=\"#FFCC00\" ALIGN=\"CENTER\">a&lt;b</TH>"},
      {"color 0", "x", 0, 0, 'd', false, "<TD BGCOLOR=\"#000000\" ALIGN=\"RIGHT\">x</TD>"},
      {"izquierda", "x", 99, -1, 'i', false, "<TD WIDTH=\"99%\" ALIGN=\"LEFT\">x</TD>"},
      {"ancho 100 no se pone", "x", 100, -1, ' ', false, "<TD>x</TD>"},
      {"grande", "x", 0, -1, '+', false, "<TD><BIG>x</BIG></TD>"},
      {"pequeña", "x", 0, -1, '-', false, "<TD><SMALL>x</SMALL></TD>"},
      {"fija", "x", 0, -1, '=', true, "<TH><TT>x</TT></TH>"},
      {"vacía: ni estilo ni cabecera", "", 10, 0x102030, '+', true,
       "<TD WIDTH=\"10%\" BGCOLOR=\"#102030\">&nbsp;</TD>"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(HazTD(c.texto, c.ancho, c.color, c.estilo, c.cabecera), c.celda) << c.muestra;
}

TEST(Texto, TrimStringsYLimpiaComenta) {
  TListaTextos l;
  l.SetText("  \r\n\r\n uno  \r\n\r\ndos\t\r\n   \r\n");
  // Lines are trimmed only on the right, so " uno" keeps its leading space. Blank lines at the
  // start and end are removed, and the single inner blank line stays.
  TrimStrings(l);
  ASSERT_EQ(l.Count(), 3u);
  EXPECT_EQ(l[0], " uno");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "dos");

  // Any line containing an asterisk is dropped, wherever the asterisk sits. Lines are
  // right-trimmed, trailing blank lines go, and the result has no final CR LF.
  EXPECT_EQ(LimpiaComenta("uno\r\n*oculta\r\ndos * en medio\r\ntres  \r\n\r\n"), "uno\r\ntres");
  EXPECT_EQ(LimpiaComenta("***"), "");
  EXPECT_EQ(LimpiaComenta(""), "");
}

TEST(Texto, TrimYStrToIntDef) {
  // Trim strips spaces, tabs, CR and LF from both ends.
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(StrToIntDef("42", -1), 42);
  EXPECT_EQ(StrToIntDef("-42", -1), -42);
  EXPECT_EQ(StrToIntDef("+42", -1), 42);
  // Unlike StrToFloatDef, a leading space is rejected here. Only one sign is allowed, and
  // 2147483648, one above the largest int, gives the default.
  EXPECT_EQ(StrToIntDef(" 42", -1), -1);
  EXPECT_EQ(StrToIntDef("4 2", -1), -1);
  EXPECT_EQ(StrToIntDef("", -1), -1);
  EXPECT_EQ(StrToIntDef("+-4", -1), -1);
  EXPECT_EQ(StrToIntDef("2147483648", -1), -1);
}

}  // namespace
}  // namespace vw
