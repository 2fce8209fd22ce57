// Units of the layout engine that see its inside: the markup reader, the
// measurer (lines and tables), the paginator and the page drawer.
#pragma once
#include <string>

#include "render/talixhtml.h"

namespace vw {

class TLectorTalix {
 public:
  // Reads the engine's document into its paragraphs.
  static void Lee(TTalixHTML& motor);
};

class TMaquetador {
 public:
  // Measures every paragraph and places the body on pages.
  static void Maqueta(TTalixHTML& motor);
  // Breaks a paragraph into lines for the given width; sets alto and ancho.
  static void Lineas(TTalixHTML& motor, tHTMLParrafo& p, int anchoDisponible);
  // Natural (unwrapped) width of a paragraph's content.
  static int AnchoNatural(TTalixHTML& motor, tHTMLParrafo& p);
  // Lays out a table's grid for the given available width.
  static void Tabla(TTalixHTML& motor, tHTMLParrafo& t, int anchoDisponible);
  // Recomputes a table part's row tops and height from its visible rows.
  static void ColocaFilas(TTalixHTML& motor, tHTMLParrafo& t);
  // Natural width of a table (its widest content), cached.
  static int AnchoNaturalTabla(TTalixHTML& motor, tHTMLParrafo& t);
  // Lays out an image run: its box from the picture and the requested sizes.
  static void MideImagen(TTalixHTML& motor, TRun& r, int anchoDisponible);
};

class TDibujante {
 public:
  static double Pagina(TTalixHTML& motor, int pagina, double totalPrevio);
  static void Parrafo(TTalixHTML& motor, const tHTMLParrafo& p, int x, int y);
  static void Tabla(TTalixHTML& motor, const tHTMLParrafo& t, int x, int y);
  static void BloqueXML(TTalixHTML& motor, const tHTMLParrafo& p);
};

// Body roles: laid out on the pages in the order of the document.
inline bool EsCuerpo(TRolParrafo r) {
  return r == TRolParrafo::Cuerpo || r == TRolParrafo::BloqueInicio ||
         r == TRolParrafo::BloqueMiembro || r == TRolParrafo::Salto ||
         r == TRolParrafo::SaltoReinicio;
}

// Whole number parsed from text: decimal with optional sign; false when bad.
bool LeeEntero(std::string_view s, long long& v);

}  // namespace vw
