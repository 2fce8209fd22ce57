// Row template and header row of a report's results table.
#include "core/evalua_columnas.h"

#include "core/formato.h"
#include "core/listatextos.h"
#include "core/texto.h"
#include "core/traduccion.h"

namespace vw {

namespace {

// Fallback header cell: the first %s receives the same attribute text as the matching row cell and
// the second the wrapped title.
constexpr const char* kCeldaCabecera = "<TH%s>&nbsp;%s&nbsp;</TH>";

// Case matters here: 'R' gives RESULTADO and 'r' gives UI_RESULTADO. Any letter outside the nine
// returns nullptr, so that definition line adds no row cell, no header cell and no column count.
const char* NombreColumna(char c) {
  switch (c) {
    case 'C': return "COMENTARIO";
    case 'D': return "DESCRIPCION";
    case 'P': return "PATOLOGICO";
    case 'R': return "RESULTADO";
    case 'U': return "UNIDADES";
    case 'V': return "VALREF";
    case 'r': return "UI_RESULTADO";
    case 'u': return "UI_UNIDADES";
    case 'v': return "UI_VALREF";
    default: return nullptr;
  }
}

}  // namespace

// Row and header are built in one pass, so row cell i and header cell i come from the same
// definition line and share its attribute text. `columnas` counts only the lines that produced a
// cell.
TFormatoImpresion HazFormatoImpresion(const TListaTextos& columnas, const TListaTextos* traduccion,
                                      std::string_view inicioCabecera, std::string_view celdaCabecera) {
  TFormatoImpresion r;
  r.fila = "<TR VALIGN=\"TOP\">";
  r.cabecera = std::string(inicioCabecera);
  for (const std::string& linea : columnas.Lineas()) {
    char letra = PrimoChar(ExtraeCampo(linea, 1, '\\'));
    const char* nombre = NombreColumna(letra);
    if (!nombre) continue;

    // Example: letter R with scope A gives "[:RESULTADO]"; any other scope, including an empty
    // one, gives "[RESULTADO]".
    std::string token = PrimoChar(ExtraeCampo(linea, 2, '\\')) == 'A' ? std::string("[:") + nombre + "]"
                                                                       : std::string("[") + nombre + "]";
    // Each wrapper goes around what came before, so style R with step 2 gives <FONT
    // SIZE="+2"><I><B>[RESULTADO]</B></I></FONT>, then the padding goes outside that.
    switch (PrimoChar(ExtraeCampo(linea, 4, '\\'))) {
      case 'N': token = "<B>" + token + "</B>"; break;
      case 'C': token = "<I>" + token + "</I>"; break;
      case 'R': token = "<I><B>" + token + "</B></I>"; break;
    }
    // An empty or unreadable step reads 0 and adds no FONT tag. A negative step is negated in long
    // long so that its magnitude can be printed for every int.
    int paso = StrToIntDef(Trim(ExtraeCampo(linea, 5, '\\')), 0);
    if (paso > 0)
      token = "<FONT SIZE=\"+" + std::to_string(paso) + "\">" + token + "</FONT>";
    else if (paso < 0)
      token = "<FONT SIZE=\"-" + std::to_string(-static_cast<long long>(paso)) + "\">" + token + "</FONT>";

    std::string atributos;
    switch (PrimoChar(ExtraeCampo(linea, 6, '\\'))) {
      case 'C': atributos = " ALIGN=\"CENTER\""; break;
      case 'D': atributos = " ALIGN=\"RIGHT\""; break;
      case 'I': atributos = " ALIGN=\"LEFT\""; break;
    }
    // An empty, unreadable or non-positive width adds no WIDTH attribute. Otherwise 2 becomes
    // WIDTH=3% and 120 becomes WIDTH=80%.
    int ancho = StrToIntDef(Trim(ExtraeCampo(linea, 7, '\\')), 0);
    if (ancho > 0) {
      if (ancho < 3) ancho = 3;
      if (ancho > 80) ancho = 80;
      atributos += " WIDTH=" + std::to_string(ancho) + "%";
    }

    // Value-reference cells carry their own spacing.
    if (letra != 'V' && letra != 'v') token = "&nbsp;" + token + "&nbsp;";
    r.fila += "<TD" + atributos + ">" + token + "</TD>";

    // An empty translated title is left unwrapped, so the header cell holds only the format's own
    // text.
    std::string titulo = Traduccion(traduccion, ExtraeCampo(linea, 3, '\\'));
    if (!titulo.empty()) titulo = "<xx>" + titulo + "</xx>";
    r.cabecera += FormateaODefecto(celdaCabecera, kCeldaCabecera, {atributos, titulo});
    ++r.columnas;
  }
  r.fila += "</TR>";
  r.cabecera += "</TR>";
  return r;
}

}  // namespace vw
