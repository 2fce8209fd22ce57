// Table layout: column widths from the cells' natural widths and the
// requested ones, cells broken into lines in their columns, row heights.
#include <algorithm>

#include "render/talixinterno.h"

namespace vw {
namespace {

// Distance from one cell's content to the next one's, less their widths.
int Hueco(const TTabla& tb) { return tb.spacing + 2 * tb.borde + 2 * tb.padding; }
// With 3 columns, spacing 2, border 1 and padding 2, Hueco is 8 and Sobra is 24 + 2 + 2 = 28.
int Sobra(const TTabla& tb, int columnas) { return columnas * Hueco(tb) + tb.spacing + 2 * tb.borde; }

int Pedido(int v, int base) {
  if (v > 0) return v;
  if (v < 0) return static_cast<int>(static_cast<long long>(base) * -v / 100);
  return 0;
}

// Natural and fixed width of each column.
void Columnas(TTalixHTML& m, TTabla& tb, int disponible, std::vector<int>& natural,
              std::vector<int>& fijo) {
  size_t n = static_cast<size_t>(tb.columnas);
  natural.assign(n, 0);
  fijo.assign(n, 0);
  // The first pass takes single-column cells and the second takes spanning ones, so a spanning
  // cell's share only raises what the single cells left.
  for (int pasada = 0; pasada < 2; ++pasada)
    for (auto& c : tb.celdas) {
      if (c.col < 0) continue;
      bool una = c.colspan == 1;
      if ((pasada == 0) != una) continue;
      int nat = TMaquetador::AnchoNatural(m, *c.p);
      int pedido = Pedido(c.p->anchoPedido, disponible);
      if (una) {
        natural[static_cast<size_t>(c.col)] = std::max(natural[static_cast<size_t>(c.col)], nat);
        if (pedido > 0) fijo[static_cast<size_t>(c.col)] = std::max(fijo[static_cast<size_t>(c.col)], pedido);
      } else {
        // Spanning cells share their width among their columns.
        int entre = (c.colspan - 1) * Hueco(tb);
        int cada = std::max(0, nat - entre) / c.colspan;
        // A fixed share is at least 1 and fills only columns that no cell has fixed yet.
        int cadaFijo = pedido > 0 ? std::max(1, (pedido - entre) / c.colspan) : 0;
        for (int k = c.col; k < c.col + c.colspan && k < tb.columnas; ++k) {
          natural[static_cast<size_t>(k)] = std::max(natural[static_cast<size_t>(k)], cada);
          if (cadaFijo && !fijo[static_cast<size_t>(k)]) fijo[static_cast<size_t>(k)] = cadaFijo;
        }
      }
    }
}

}  // namespace

int TMaquetador::AnchoNaturalTabla(TTalixHTML& m, tHTMLParrafo& t) {
  TTabla& tb = *t.tabla;
  // A cached value is returned until it is reset to a negative one.
  if (tb.natural >= 0) return tb.natural;
  std::vector<int> natural, fijo;
  // Percent widths are taken against the full output width, since no layout width is known here.
  int base = m.Salida.Right - m.Salida.Left;
  Columnas(m, tb, base, natural, fijo);
  int suma = 0;
  for (size_t k = 0; k < natural.size(); ++k) suma += fijo[k] ? fijo[k] : natural[k];
  int w = suma + Sobra(tb, tb.columnas);
  // An absolute requested width replaces the computed one; a percent request is ignored here.
  if (t.anchoPedido > 0) w = t.anchoPedido;
  tb.natural = w;
  return w;
}

void TMaquetador::Tabla(TTalixHTML& m, tHTMLParrafo& t, int disponible) {
  TTabla& tb = *t.tabla;
  disponible = std::max(1, disponible);
  // A first layout shows every row; continuation parts keep their own row list.
  if (t.filasVis.empty() && !t.continuacion)
    for (size_t i = 0; i < tb.filas.size(); ++i) t.filasVis.push_back(static_cast<int>(i));
  // The grid is shared by all parts of the table, so a grid already laid out for this width only
  // needs the row positions refreshed.
  if (tb.anchoMaquetado == disponible) {
    ColocaFilas(m, t);
    return;
  }
  tb.anchoMaquetado = disponible;
  const int n = tb.columnas;
  std::vector<int> natural, fijo;
  Columnas(m, tb, disponible, natural, fijo);
  tb.anchoCol.assign(static_cast<size_t>(n), 0);
  int suma = 0;
  for (int k = 0; k < n; ++k) {
    size_t z = static_cast<size_t>(k);
    tb.anchoCol[z] = fijo[z] ? fijo[z] : natural[z];
    suma += tb.anchoCol[z];
  }
  int ancho;
  // A requested width and the natural total are both capped at the available width.
  if (t.anchoPedido != 0) ancho = std::min(Pedido(t.anchoPedido, disponible), disponible);
  else ancho = std::min(suma + Sobra(tb, n), disponible);
  int objetivo = std::max(0, ancho - Sobra(tb, n));
  if (n > 0 && objetivo > suma) {
    // Extra width to the free columns, in proportion to their natural widths.
    std::vector<int> reparto;
    for (int k = 0; k < n; ++k)
      if (!fijo[static_cast<size_t>(k)]) reparto.push_back(k);
    if (reparto.empty())
      for (int k = 0; k < n; ++k) reparto.push_back(k);
    long long base = 0;
    for (int k : reparto) base += tb.anchoCol[static_cast<size_t>(k)];
    int extra = objetivo - suma, dado = 0;
    for (size_t i = 0; i < reparto.size(); ++i) {
      size_t z = static_cast<size_t>(reparto[i]);
      // Shares follow the current widths, and the last column takes the remainder so the total is
      // exact: extra 10 over widths 30 and 70 gives 3 and 7.
      int parte = base > 0 ? static_cast<int>(extra * static_cast<long long>(tb.anchoCol[z]) / base)
                           : extra / static_cast<int>(reparto.size());
      if (i + 1 == reparto.size()) parte = extra - dado;
      tb.anchoCol[z] += parte;
      dado += parte;
    }
  } else if (n > 0 && objetivo < suma) {
    // The widest free column is halved, or cut just enough, until all fit.
    for (int guarda = 0; suma > objetivo && guarda < 10000; ++guarda) {
      int mejor = -1;
      for (int k = 0; k < n; ++k) {
        size_t z = static_cast<size_t>(k);
        if (fijo[z]) continue;
        if (mejor < 0 || tb.anchoCol[z] > tb.anchoCol[static_cast<size_t>(mejor)]) mejor = k;
      }
      // Once no free column can shrink any further, the widest column of all is cut, fixed or not.
      if (mejor < 0 || tb.anchoCol[static_cast<size_t>(mejor)] <= 1) {
        mejor = -1;
        for (int k = 0; k < n; ++k)
          if (mejor < 0 || tb.anchoCol[static_cast<size_t>(k)] > tb.anchoCol[static_cast<size_t>(mejor)])
            mejor = k;
      }
      int& w = tb.anchoCol[static_cast<size_t>(mejor)];
      // With every column down to 1, the table stays wider than the target.
      if (w <= 1) break;
      int falta = suma - objetivo;
      // Width 100 with 30 missing becomes 70; with 80 missing it is halved to 50.
      int nuevo = falta <= w / 2 ? w - falta : w / 2;
      suma -= w - nuevo;
      w = nuevo;
    }
  }
  tb.xCol.assign(static_cast<size_t>(n), 0);
  // The first column's content starts after the outer spacing, the border and its padding.
  int x = tb.spacing + 2 * tb.borde + tb.padding;
  for (int k = 0; k < n; ++k) {
    tb.xCol[static_cast<size_t>(k)] = x;
    x += tb.anchoCol[static_cast<size_t>(k)] + Hueco(tb);
  }
  // The last gap added is taken back and the table is closed with padding, borders and spacing; a
  // table with no columns keeps the chosen width.
  tb.ancho = n > 0 ? x - Hueco(tb) + tb.padding + 2 * tb.borde + tb.spacing : ancho;
  // A table with a requested width is never narrower than that request.
  if (t.anchoPedido != 0) tb.ancho = std::max(tb.ancho, ancho);

  // Cells in their columns.
  for (auto& c : tb.celdas) {
    if (c.col < 0) continue;
    int w = 0;
    // A spanning cell's width includes the gaps between its columns; spans past the last column
    // are clipped.
    for (int k = c.col; k < c.col + c.colspan && k < n; ++k) w += tb.anchoCol[static_cast<size_t>(k)];
    w += (c.colspan - 1) * Hueco(tb);
    c.x = tb.xCol[static_cast<size_t>(c.col)];
    c.ancho = std::max(1, w);
    Lineas(m, *c.p, c.ancho);
    // A requested cell height acts as a minimum.
    c.alto = std::max(c.p->alto, c.p->altoPedido);
  }
  // Rows as high as their highest cell; spanning cells share theirs.
  for (auto& f : tb.filas) {
    f.alto = 0;
    for (int ci : f.celdas) {
      const TCelda& c = tb.celdas[static_cast<size_t>(ci)];
      // Cells spanning several rows are handled in the next loop.
      if (c.col >= 0 && c.rowspan == 1) f.alto = std::max(f.alto, c.alto);
    }
  }
  for (const auto& c : tb.celdas) {
    if (c.col < 0 || c.rowspan == 1) continue;
    int hasta = std::min(static_cast<int>(tb.filas.size()), c.fila + c.rowspan);
    int tiene = 0, filas = hasta - c.fila;
    for (int r = c.fila; r < hasta; ++r) tiene += tb.filas[static_cast<size_t>(r)].alto;
    tiene += (filas - 1) * Hueco(tb);
    if (c.alto > tiene && filas > 0)
      for (int r = c.fila; r < hasta; ++r)
        tb.filas[static_cast<size_t>(r)].alto += (c.alto - tiene + filas - 1) / filas;
  }
  for (auto& f : tb.filas)
    if (f.altoPedido > 0) f.alto = f.altoPedido;
  if (tb.caption) Lineas(m, *tb.caption, tb.ancho);
  t.ancho = tb.ancho;
  ColocaFilas(m, t);
}

// Computes the top of each visible row and the part's height without laying the cells out again;
// pagination splits tables on these row tops.
void TMaquetador::ColocaFilas(TTalixHTML&, tHTMLParrafo& t) {
  TTabla& tb = *t.tabla;
  int y = 0;
  // The caption goes only above the first part.
  if (tb.caption && !t.continuacion) y = tb.caption->alto;
  t.yFila.clear();
  if (t.filasVis.empty() || tb.columnas == 0) {
    t.alto = y;
    t.ancho = tb.ancho;
    return;
  }
  y += tb.spacing + 2 * tb.borde + tb.padding;
  for (int f : t.filasVis) {
    t.yFila.push_back(y);
    y += tb.filas[static_cast<size_t>(f)].alto + Hueco(tb);
  }
  // The height runs to the end of the last row plus padding, border and spacing.
  t.alto = y - Hueco(tb) + tb.padding + 2 * tb.borde + tb.spacing;
  if (t.altoPedido > t.alto) t.alto = t.altoPedido;
  t.ancho = tb.ancho;
}

}  // namespace vw
