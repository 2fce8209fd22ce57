// Result columns of a report table: from the column definitions, the row
// template whose tokens ("[RESULTADO]", "[:VALREF]"...) the report builder
// fills for each result, and the header row.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

struct TFormatoImpresion {
  int columnas = 0;
  std::string fila;      // "<TR VALIGN=\"TOP\">" ... "</TR>"
  std::string cabecera;  // the header start text ... "</TR>"
};

// One column a definition line, fields separated by "\": column letter
// (C D P R U V r u v; other letters skip the line), scope ("A": token
// "[:NAME]"), title (translated), style (N bold, C italic, R both), size step,
// alignment (C, D right, I left), width in percent (1-2 become 3, above 80
// becomes 80). `celdaCabecera` is a format with the cell's attributes and its
// title; a bad one falls back to "<TH%s>&nbsp;%s&nbsp;</TH>".
TFormatoImpresion HazFormatoImpresion(const TListaTextos& columnas, const TListaTextos* traduccion,
                                      std::string_view inicioCabecera, std::string_view celdaCabecera);

}  // namespace vw
