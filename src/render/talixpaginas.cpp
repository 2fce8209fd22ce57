// Pagination: headers and footers in their areas, body paragraphs on pages
// in order, with blocks, page breaks, split tables, bottom alignment and two
// columns.
#include <algorithm>
#include <map>

#include "render/talixinterno.h"

namespace vw {
namespace {

// True for the three footer roles; after stacking, these are the paragraphs shifted down to the
// footer area.
bool EsPie(TRolParrafo r) {
  return r == TRolParrafo::Pie || r == TRolParrafo::PieFinal || r == TRolParrafo::PiePagina;
}

// A positive value is an absolute length, a negative one is a percent of `base` (-25 of 800 gives
// 200), and zero means nothing was requested; the long long product keeps a large base from
// overflowing.
int Pedido(int v, int base) {
  if (v > 0) return v;
  if (v < 0) return static_cast<int>(static_cast<long long>(base) * -v / 100);
  return 0;
}

// Measures one paragraph for the given width.
void Mide(TTalixHTML& m, tHTMLParrafo& p, int ancho) {
  // Kept at 1 or more so line breaking gets a positive width even when the indent is wider than
  // the space.
  int disponible = std::max(1, ancho - p.sangria);
  if (p.regla) {
    // A requested rule width is capped at the full width; with no request the rule fills the width
    // left after the indent.
    p.ancho = p.anchoRegla ? std::min(Pedido(p.anchoRegla, ancho), std::max(1, ancho)) : disponible;
    p.alto = p.altoRegla;
    p.lineas.clear();
  } else if (p.tabla) {
    TMaquetador::Tabla(m, p, disponible);
  } else if (p.conXml || p.rol == TRolParrafo::Salto || p.rol == TRolParrafo::SaltoReinicio) {
    // Page breaks and XML page blocks take no room on the page.
    p.ancho = p.alto = 0;
  } else {
    TMaquetador::Lineas(m, p, disponible);
  }
}

// Left of a paragraph: its indent, its alignment as a whole (tables, rules)
// or its POSX.
int Izquierda(const tHTMLParrafo& p, int ancho) {
  // An explicit POSX overrides both the indent and the alignment.
  if (p.conPosX) return p.posX;
  int x = p.sangria;
  if (p.tabla || p.regla) {
    // `libre` goes negative when the table is wider than its space; the max(0) below then keeps it
    // at the indent.
    int libre = ancho - p.sangria - p.ancho;
    if (p.alin == TAlineacion::Centro) x += std::max(0, libre / 2);
    else if (p.alin == TAlineacion::Derecha) x += std::max(0, libre);
  }
  return x;
}

}  // namespace

// Lays every paragraph out in three steps: measure and stack the headers and footers, flow the
// body onto pages and columns, then rewrap the header and footer lines for the final page count.
void TMaquetador::Maqueta(TTalixHTML& m) {
  auto& ps = m.parrafos_;
  const int ancho = std::max(1, m.Salida.Right - m.Salida.Left);
  // Each column gets half of what the gap leaves: width 1000 with gap 40 gives 480.
  const int anchoCol = std::max(1, (ancho - m.gapDoble_) / 2);
  const int arriba = m.Salida.Top;
  // A positive LargoTotal can only raise the bottom edge, never lower it.
  const int abajo = m.LargoTotal > 0 ? std::min(m.LargoTotal, m.Salida.Bottom) : m.Salida.Bottom;
  const int alturaPagina = std::max(1, abajo - arriba);

  // 1. Measures, and headers and footers stacked in their areas.
  for (auto& p : ps) {
    // Only body paragraphs use the column width; headers and footers span the full width.
    bool doble = p->doble && EsCuerpo(p->rol);
    Mide(m, *p, doble ? anchoCol : ancho);
    p->x = m.Salida.Left + Izquierda(*p, doble ? anchoCol : ancho);
  }
  int yCab = 0, yPie = 0, yFinal = 0;
  std::map<int, int> yGrupo, yPagina;
  for (auto& p : ps) {
    // A paragraph closed with zero height shares its line with the next one, so it does not
    // advance the stack.
    int paso = p->alturaCero ? 0 : p->alto;
    switch (p->rol) {
      case TRolParrafo::Cabecera: p->y = arriba + yCab; yCab += paso; break;
      // Each changing-header group stacks from the top on its own, so groups overlap one another,
      // and the header height below counts only plain headers.
      case TRolParrafo::CabeceraCambiante: p->y = arriba + yGrupo[p->grupo]; yGrupo[p->grupo] += paso; break;
      // Footers stack from 0 and are moved down by `fondo` once the footer area's height is known.
      case TRolParrafo::Pie: p->y = yPie; yPie += paso; break;
      case TRolParrafo::PieFinal: p->y = yFinal; yFinal += paso; break;
      case TRolParrafo::PiePagina: p->y = yPagina[p->piePagina]; yPagina[p->piePagina] += paso; break;
      default: break;
    }
  }
  // The footer area is as tall as the tallest footer stack: Pie 60, PieFinal 40 and one page
  // footer of 90 give 90.
  int altoPie = std::max(yPie, yFinal);
  for (const auto& [k, h] : yPagina) altoPie = std::max(altoPie, h);
  m.altoCab_ = yCab;
  m.altoPie_ = altoPie;
  // `fondo` is both the top of the footer area and the lowest point body paragraphs may reach.
  const int fondo = abajo - altoPie;
  for (auto& p : ps)
    if (EsPie(p->rol)) p->y += fondo;
  m.topeCuerpo_ = arriba + m.altoCab_;
  m.fondoCuerpo_ = fondo;

  // 2. The body.
  int pagina = 1, columna = 0;
  // The first page starts at the top edge when its header is suppressed.
  int tope = m.cabPrimeroNo_ ? arriba : arriba + m.altoCab_;
  int y = tope;
  bool vacia = true;
  size_t inicioPagina = 0;  // first paragraph of the current page or column
  int bajoAbajo = -1;       // first bottom-aligned paragraph of it
  bool enDoble = false;
  // Holds the paragraph indexes of each page, starting with page 1.
  m.porPagina_.assign(1, {});
  std::vector<size_t> colocados;

  // Moves the first bottom-aligned paragraph of the page or column, and every one placed after it,
  // down by the free space: with fondo 900 and y 700 each moves by 200.
  auto alFondo = [&]() {
    if (bajoAbajo < 0) return;
    int dy = fondo - y;
    if (dy > 0)
      for (size_t k = static_cast<size_t>(bajoAbajo); k < colocados.size(); ++k)
        ps[colocados[k]]->y += dy;
    bajoAbajo = -1;
  };
  // In two-column mode a full left column continues in the right column of the same page;
  // otherwise a new page starts below the header. alFondo runs first so it sees the outgoing
  // page's y.
  auto nuevaPagina = [&]() {
    alFondo();
    if (enDoble && columna == 0) {
      columna = 1;
    } else {
      ++pagina;
      columna = 0;
      m.porPagina_.emplace_back();
      tope = arriba + m.altoCab_;
    }
    y = tope;
    vacia = true;
    inicioPagina = colocados.size();
  };
  auto coloca = [&](size_t i) {
    tHTMLParrafo& p = *ps[i];
    p.pagina = pagina;
    p.columna = columna;
    // `x` was set in step 1 for the left column; the right column adds one column width and the
    // gap.
    if (columna) p.x += anchoCol + m.gapDoble_;
    // A POSY places the paragraph relative to the page top instead of at the flow position.
    p.y = p.posY >= 0 ? tope + p.posY : y;
    // Only the first bottom-aligned paragraph is recorded, since alFondo moves it together with
    // all later ones.
    if (p.valign == TAlineacionV::Abajo && bajoAbajo < 0) bajoAbajo = static_cast<int>(colocados.size());
    colocados.push_back(i);
    m.porPagina_[static_cast<size_t>(pagina - 1)].push_back(i);
    y = p.y + (p.alturaCero ? 0 : p.alto);
    // The page stays empty until something with height or XML lands on it, so breaks before a
    // page's first content are skipped.
    if (p.alto > 0 || p.conXml) vacia = false;
  };

  for (size_t i = 0; i < ps.size(); ++i) {
    tHTMLParrafo& p = *ps[i];
    if (!EsCuerpo(p.rol)) continue;
    // Two-column mode follows the current paragraph, so the paragraph that overflows decides
    // whether a column or a page is started.
    enDoble = p.doble;
    switch (p.rol) {
      case TRolParrafo::Salto:
      case TRolParrafo::SaltoReinicio:
        // A break on an empty page adds no blank page.
        if (!vacia) nuevaPagina();
        if (p.rol == TRolParrafo::SaltoReinicio) m.reinicio_ = pagina - 1;
        // The zero-height break paragraph is placed too, so it belongs to the new page.
        coloca(i);
        continue;
      case TRolParrafo::BloqueInicio: {
        // The block's height adds the start and the following members of the same group. The whole
        // block moves to a new page unless the page is empty; the members are placed one by one
        // afterwards.
        int alto = p.alto;
        for (size_t k = i + 1; k < ps.size() && ps[k]->rol == TRolParrafo::BloqueMiembro &&
                               ps[k]->grupo == p.grupo;
             ++k)
          alto += ps[k]->alturaCero ? 0 : ps[k]->alto;
        if (y + alto > fondo && !vacia) nuevaPagina();
        coloca(i);
        continue;
      }
      default:
        break;
    }
    // A table is split only when a minimum is set, it overflows the page and it has visible rows.
    if (p.tabla && p.minimo != 0 && y + p.alto > fondo && !p.filasVis.empty()) {
      // A table that may be split: first row and least space on this page.
      const TTabla& tb = *p.tabla;
      auto finFila = [&](size_t k) {  // table height if it ended after visible row k
        return p.yFila[k] + tb.filas[static_cast<size_t>(p.filasVis[k])].alto + tb.padding +
               2 * tb.borde + tb.spacing;
      };
      // Space the table needs on this page before it starts here; a negative value is a percent of
      // the page height.
      int minimo = Pedido(p.minimo, alturaPagina);
      // For a continuation this is the first row after the repeated heading rows, capped to the
      // last visible row; otherwise it is row 0.
      size_t cabeza = p.continuacion ? static_cast<size_t>(std::min<int>(p.cabecera, static_cast<int>(p.filasVis.size()) - 1)) : 0;
      // If not even that row, or the minimum, fits on this page, the table starts on a new one.
      if (!vacia && (fondo - y < finFila(cabeza) || fondo - y < minimo)) nuevaPagina();
      if (y + p.alto > fondo) {
        size_t k = cabeza;  // last row that fits; at least one beyond the heading copies
        while (k + 1 < p.filasVis.size() && y + finFila(k + 1) <= fondo) ++k;
        if (k + 1 < p.filasVis.size()) {
          auto resto = std::make_shared<tHTMLParrafo>(p);
          resto->continuacion = true;
          resto->filasVis.clear();
          int cab = std::min<int>(p.cabecera, static_cast<int>(tb.filas.size()));
          // Heading rows are repeated only when rows beyond them remain.
          bool repite = cab > 0 && static_cast<size_t>(p.filasVis[k + 1]) >= static_cast<size_t>(cab);
          if (repite)
            for (int r = 0; r < cab; ++r) resto->filasVis.push_back(r);
          resto->cabecera = repite ? cab : 0;
          for (size_t r = k + 1; r < p.filasVis.size(); ++r) resto->filasVis.push_back(p.filasVis[r]);
          // The remainder is an ordinary body paragraph, so it is never treated as a block start.
          resto->rol = TRolParrafo::Cuerpo;
          p.filasVis.resize(k + 1);
          // Both parts get new row tops and heights for their own rows; the shared grid is not
          // laid out again.
          ColocaFilas(m, p);
          ColocaFilas(m, *resto);
          // Inserted right after this table, so the loop reaches it next on the new page, where it
          // may split again.
          ps.insert(ps.begin() + static_cast<long>(i) + 1, resto);
          coloca(i);
          nuevaPagina();
          continue;
        }
      }
      // Placed whole when it fits after the break or no split point was found; it may still
      // overflow.
      coloca(i);
      continue;
    }
    // An overflowing paragraph moves to a new page unless the page is empty, where an oversized
    // paragraph stays, or it has zero height.
    if (y + p.alto > fondo && !vacia && !p.alturaCero) nuevaPagina();
    coloca(i);
  }
  alFondo();
  m.Paginas = pagina;
  // The page count rises to the highest page a page footer names: a footer for page 5 on a 3-page
  // report gives 5 pages.
  for (const auto& [k, h] : yPagina) m.Paginas = std::max(m.Paginas, k);
  if (m.porPagina_.size() < static_cast<size_t>(m.Paginas)) m.porPagina_.resize(static_cast<size_t>(m.Paginas));
  // On the last page, with its header suppressed, the body moves up into the header area.
  if (m.cabUltimoNo_ && pagina > 1)
    for (size_t k : m.porPagina_[static_cast<size_t>(pagina - 1)]) ps[k]->y -= m.altoCab_;

  // 3. Page fields of headers and footers measured with the real page count.
  int mayor = std::max(m.Paginas + m.PaginaInicial, 1);
  // A string of zeros with as many digits as the largest page number: 120 gives "000".
  std::string digitos(std::to_string(mayor).size(), '0');
  // Lines are rewrapped only when the digit count differs from the text used last time.
  if (digitos != m.textoCampo_) {
    m.textoCampo_ = digitos;
    for (auto& p : ps)
      if (!EsCuerpo(p->rol) && !p->tabla && !p->regla) {
        // The height is restored so the stacked positions from step 1 stay valid.
        int alto = p->alto;
        TMaquetador::Lineas(m, *p, std::max(1, ancho - p->sangria));
        p->alto = alto;
      }
  }
}

}  // namespace vw
