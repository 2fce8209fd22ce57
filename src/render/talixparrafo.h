// tHTMLParrafo: one paragraph of report markup as the layout engine keeps it:
// its content as a list of runs (text in one style, images, page fields,
// anchors, line breaks), its role on the pages, its place once laid out, and
// for tables the grid of rows and cells.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/pdfbox.h"

namespace vw {

// Columns a table may have; cells beyond them are dropped.
constexpr int kMaxColumnas = 50;

enum class TRolParrafo : uint8_t {
  Cuerpo,
  Cabecera,
  CabeceraCambiante,
  Pie,
  PieFinal,
  PiePagina,      // footer of one page only (ULTIMO="K"n)
  BloqueInicio,
  BloqueMiembro,
  Salto,          // starts on a new page
  SaltoReinicio,  // new page and page numbering starts again
};

enum class TAlineacion : uint8_t { Izquierda, Centro, Derecha, Justificado, Pre };
enum class TAlineacionV : uint8_t { Defecto, Arriba, Medio, Abajo };

// Style bits of a text run.
enum : uint8_t {
  kNegrita = 1,
  kCursiva = 2,
  kSubrayado = 4,
  kSubindice = 8,
  kSuperindice = 16,
};

struct TEstiloTexto {
  uint8_t tam = 2;      // size step 0-7
  uint8_t estilo = 0;   // kNegrita | ...
  uint16_t fuente = 0;  // number in the engine's font list
  TColor color = clBlack;
  bool operator==(const TEstiloTexto&) const = default;
};

enum class TTipoRun : uint8_t {
  Texto,
  Imagen,       // `a` image number, `ancho` x `alto` its box
  NumPagina,    // {NP}
  TotalPaginas, // {PT}
  Variable,     // {name:n}: `texto` the name, `ancho` the reserved width
  PonVariable,  // {name=value}: `texto` "name=value"
  Ancla,        // `a` number of "#name" in the font list
  Salto,        // line break
  Marca,        // list marker, drawn hanging left of the paragraph
  Tabla,        // a table nested in a cell: `tabla`
};

struct tHTMLParrafo;

struct TRun {
  TTipoRun tipo = TTipoRun::Texto;
  TEstiloTexto est;
  TAlineacion alin = TAlineacion::Izquierda;
  int enlace = -1;  // number of the link target in the font list, or -1
  int a = 0;
  int ancho = 0, alto = 0;  // images: requested size (scaled; negative: percent)
  int cajaAncho = 0, cajaAlto = 0;  // images: box once laid out
  std::string texto;
  std::shared_ptr<tHTMLParrafo> tabla;
};

// One laid-out piece of a line: part of a run, measured.
struct TPieza {
  int x = 0;      // from the paragraph's left edge
  int ancho = 0;
  int alto = 0;   // height of "H" in its font (images: their height)
  uint32_t run = 0;
  uint32_t ini = 0, len = 0;  // byte range of the run's text
};

struct TLinea {
  int y = 0;      // from the paragraph's top
  int alto = 0;
  int ancho = 0;
  int altoTexto = 0;  // tallest "H" of the line, for bottom-aligned runs
  std::vector<TPieza> piezas;
};

struct TCelda {
  std::shared_ptr<tHTMLParrafo> p;  // the content
  int fila = 0, col = 0, colspan = 1, rowspan = 1;  // col -1: beyond the last column, dropped
  bool cabeza = false;  // TH
  // laid out: content box relative to the table's left and the row's top
  int x = 0, ancho = 0, alto = 0;
};

struct TFila {
  std::vector<int> celdas;  // indexes into TTabla::celdas
  TColor fondo = 0;
  bool conFondo = false;
  TAlineacionV valign = TAlineacionV::Defecto;
  int altoPedido = 0;
  TAlineacion alin = TAlineacion::Izquierda;
  bool conAlin = false;
  int alto = 0;     // content height once laid out
};

// Grid of a table, shared by the table and its continuations on later pages.
struct TTabla {
  std::vector<TFila> filas;
  std::vector<TCelda> celdas;
  std::vector<int> anchoCol, xCol;  // content width and x of each column
  int columnas = 0;
  int borde = 0;
  TColor colorBorde = clBlack;
  int padding = 2, spacing = 2;     // scaled
  int ancho = 0;                    // outer width once laid out
  int naturalMin = -1, natural = -1;  // cached natural width
  std::shared_ptr<tHTMLParrafo> caption;
  int anchoMaquetado = -1;          // width the grid was last laid out for
};

struct tHTMLParrafo {
  TRolParrafo rol = TRolParrafo::Cuerpo;
  std::vector<TRun> runs;
  size_t bytes = 0;  // text held, for the paragraph size limit

  // place once laid out
  int pagina = 0;
  int columna = 0;  // two-column mode: 1 for the right-hand column
  int x = 0, y = 0, ancho = 0, alto = 0;
  int natural = -1;  // unwrapped width, cached for table columns
  int anchoLineas = -1;  // width the lines were last broken for
  std::vector<TLinea> lineas;

  TAlineacion alin = TAlineacion::Izquierda;
  TAlineacionV valign = TAlineacionV::Defecto;
  int sangria = 0;
  bool espacio = false;     // half a line of space above (P, H1-H6)
  bool alturaCero = false;  // closed by </LEFT>: the next one shares its line
  bool doble = false;       // laid out in two-column mode
  bool regla = false;       // HR
  bool celda = false;       // content of a table cell
  int posX = 0;
  bool conPosX = false;
  int posY = -1;

  // header and footer settings
  bool primeroNo = false, ultimoNo = false;
  int piePagina = 0;  // n of "K"n
  int grupo = 0;      // block or changing-header group

  std::string suma;  // running value
  std::string xml;   // XML page block
  bool conXml = false;

  // HR: requested width (scaled, or negative percent) and thickness
  int anchoRegla = 0, altoRegla = 0;
  TColor colorRegla = clBlack;

  // tables and cells
  std::shared_ptr<TTabla> tabla;
  std::vector<int> filasVis;  // rows of this part of the table
  std::vector<int> yFila;     // top of each visible row's content from the table's top
  int anchoPedido = 0;        // >0 scaled length, <0 percent
  int altoPedido = 0;
  TColor fondo = 0;
  bool conFondo = false;
  int borde = -1;             // cells: -1 takes the table's
  int cabecera = 1;           // CABECERA rows
  int minimo = 0;             // MINIMOTABLA (scaled, or negative percent)
  bool continuacion = false;

  // Anchors and variable settings alone take no room and make no paragraph.
  bool TieneContenido() const {
    for (const auto& r : runs)
      if (r.tipo != TTipoRun::PonVariable && r.tipo != TTipoRun::Ancla) return true;
    return false;
  }
};

}  // namespace vw
