// Result columns of a report table: row template and header row.
#include "core/evalua_columnas.h"

#include <gtest/gtest.h>

#include "core/listatextos.h"

namespace vw {
namespace {

// Header row opening and header cell format. The cell's first %s takes the column's attributes and
// the second takes its title.
constexpr const char* kHDRTR = "<TR BGCOLOR=\"#DDDDDD\">";
constexpr const char* kHDRTD = "<TH%s>&nbsp;%s&nbsp;</TH>";

TListaTextos Lista(const char* texto) {
  TListaTextos l;
  l.SetText(texto);
  return l;
}

// Of the eight lines only Q makes no column, which gives 7. An A in the second field adds ':' to
// the placeholder, and a lowercase code names the UI_ field. Titles go through the translation
// list only when it has an entry, and untitled columns leave empty header cells.
TEST(EvaluaColumnas, ColumnasHabituales) {
  TListaTextos columnas = Lista(
      "D\\\\Prueba\\N\\0\\I\\40\r\n"
      "R\\A\\Resultado\\\\1\\D\\15\r\n"
      "U\\\\Unidades\\C\\-1\\C\\10\r\n"
      "V\\\\Valores de referencia\\R\\\\I\\95\r\n"
      "Q\\\\No es columna\\N\\1\\C\\10\r\n"
      "P\\\\\\\\\\\\1\r\n"
      "r\\\\\\\\\\\\2\r\n"
      "v\\A\\Ref.\r\n");
  TListaTextos trad = Lista("Prueba=Test\r\nUnidades=Units");
  TFormatoImpresion f = HazFormatoImpresion(columnas, &trad, kHDRTR, kHDRTD);
  EXPECT_EQ(f.columnas, 7);
  EXPECT_EQ(f.fila,
            "<TR VALIGN=\"TOP\">"
            "<TD ALIGN=\"LEFT\" WIDTH=40%>&nbsp;<B>[DESCRIPCION]</B>&nbsp;</TD>"
            "<TD ALIGN=\"RIGHT\" WIDTH=15%>&nbsp;<FONT SIZE=\"+1\">[:RESULTADO]</FONT>&nbsp;</TD>"
            "<TD ALIGN=\"CENTER\" WIDTH=10%>&nbsp;<FONT SIZE=\"-1\"><I>[UNIDADES]</I></FONT>&nbsp;</TD>"
            "<TD ALIGN=\"LEFT\" WIDTH=80%><I><B>[VALREF]</B></I></TD>"
            "<TD WIDTH=3%>&nbsp;[PATOLOGICO]&nbsp;</TD>"
            "<TD WIDTH=3%>&nbsp;[UI_RESULTADO]&nbsp;</TD>"
            "<TD>[:UI_VALREF]</TD>"
            "</TR>");
  EXPECT_EQ(f.cabecera,
            "<TR BGCOLOR=\"#DDDDDD\">"
            "<TH ALIGN=\"LEFT\" WIDTH=40%>&nbsp;<xx>Test</xx>&nbsp;</TH>"
            "<TH ALIGN=\"RIGHT\" WIDTH=15%>&nbsp;<xx>Resultado</xx>&nbsp;</TH>"
            "<TH ALIGN=\"CENTER\" WIDTH=10%>&nbsp;<xx>Units</xx>&nbsp;</TH>"
            "<TH ALIGN=\"LEFT\" WIDTH=80%>&nbsp;<xx>Valores de referencia</xx>&nbsp;</TH>"
            "<TH WIDTH=3%>&nbsp;&nbsp;</TH>"
            "<TH WIDTH=3%>&nbsp;&nbsp;</TH>"
            "<TH>&nbsp;<xx>Ref.</xx>&nbsp;</TH>"
            "</TR>");
}

// A header format with exactly two %s is used as given. One asking for another conversion or a
// third argument falls back to the default <TH> cell, and one with no conversions is repeated
// literally. The row template does not depend on the header format.
TEST(EvaluaColumnas, FormatosDeCabecera) {
  TListaTextos columnas = Lista("C\\\\Comentario\\\\\\\\-5\r\nu\\\\Uds.\\X\\x\\Z\\abc");
  struct {
    const char* muestra;
    const char* celda;
    const char* cabecera;
  } casos[] = {
      {"formato propio", "<TD%s>%s</TD>", "<TR><TD><xx>Comentario</xx></TD><TD><xx>Uds.</xx></TD></TR>"},
      {"formato que pide otro tipo", "<TD%d>%s</TD>",
       "<TR><TH>&nbsp;<xx>Comentario</xx>&nbsp;</TH><TH>&nbsp;<xx>Uds.</xx>&nbsp;</TH></TR>"},
      {"formato que pide tres", "<TD%s>%s%s</TD>",
       "<TR><TH>&nbsp;<xx>Comentario</xx>&nbsp;</TH><TH>&nbsp;<xx>Uds.</xx>&nbsp;</TH></TR>"},
      {"formato sin argumentos", "<TH>", "<TR><TH><TH></TR>"},
  };
  for (const auto& c : casos) {
    // A null translation list leaves every title as written.
    TFormatoImpresion f = HazFormatoImpresion(columnas, nullptr, "<TR>", c.celda);
    EXPECT_EQ(f.columnas, 2) << c.muestra;
    EXPECT_EQ(f.fila, "<TR VALIGN=\"TOP\"><TD>&nbsp;[COMENTARIO]&nbsp;</TD><TD>&nbsp;[UI_UNIDADES]&nbsp;</TD></TR>")
        << c.muestra;
    EXPECT_EQ(f.cabecera, c.cabecera) << c.muestra;
  }
}

// An empty line, an unknown code and a line of bare separators make no column, yet both rows keep
// their opening and closing tags.
TEST(EvaluaColumnas, SinColumnas) {
  TFormatoImpresion f = HazFormatoImpresion(Lista("\r\nX\\A\\Nada\r\n\\\\"), nullptr, "<TR>", kHDRTD);
  EXPECT_EQ(f.columnas, 0);
  EXPECT_EQ(f.fila, "<TR VALIGN=\"TOP\"></TR>");
  EXPECT_EQ(f.cabecera, "<TR></TR>");
}

}  // namespace
}  // namespace vw
