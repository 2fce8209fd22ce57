// Page drawing: headers, body and footers of one page on the PDF surface,
// with page numbers, variables, running values, links and anchors.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "render/talixinterno.h"
#include "render/taliximagenes.h"
#include "web/log.h"

namespace vw {
namespace {

// Footers are the three roles Pie, PieFinal and PiePagina; Pagina draws these after the body, with
// enPie_ set.
bool EsPie(TRolParrafo r) {
  return r == TRolParrafo::Pie || r == TRolParrafo::PieFinal || r == TRolParrafo::PiePagina;
}

// "%.*n" with 2 decimals: thousands separated by ",", decimals by ".".
std::string FormatoN(double v) {
  // Formats the absolute value with two decimals, groups the integer digits in threes from the
  // right and puts the sign back in front. Example: -1234567.891 gives "1234567.89", then
  // "1,234,567.89", then "-1,234,567.89".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v < 0 ? -v : v);
  std::string s(buf);
  size_t punto = s.find('.');
  std::string entero = s.substr(0, punto), r;
  for (size_t i = 0; i < entero.size(); ++i) {
    if (i > 0 && (entero.size() - i) % 3 == 0) r.push_back(',');
    r.push_back(entero[i]);
  }
  return (v < 0 ? "-" : "") + r + s.substr(punto);
}

// Drops the thousands commas so that FormatoN's output reads back: "1,234.50" gives 1234.5. Text
// with no leading number gives 0, because strtod stops at the first character it cannot use.
double ValorSuma(const std::string& s) {
  std::string limpio;
  for (char c : s)
    if (c != ',') limpio.push_back(c);
  return std::strtod(limpio.c_str(), nullptr);
}

// Moves each channel nine tenths of the way to 255, with integer division. Example: black gives 0
// + 255*9/10 = 229 per channel, 0xE5E5E5; a channel of 128 gives 128 + 127*9/10 = 242.
TColor Mezcla90Blanco(TColor c) {
  auto canal = [&](int desp) { return static_cast<TColor>(((c >> desp) & 0xFF) + (255 - ((c >> desp) & 0xFF)) * 9 / 10) << desp; };
  return canal(0) | canal(8) | canal(16);
}

// Empty text returns before the font is applied. Otherwise the piece sits on the line's text
// baseline: top plus the line's text height, minus the piece height. Superscript goes to the line
// top plus 2. Subscript places the text by the height of the same style without the subscript
// flag, so it drops below the baseline.
void Texto(TTalixHTML& m, const TRun& r, const TLinea& l, const TPieza& pz, int x, int top,
           const std::string& texto) {
  if (texto.empty()) return;
  int yy = top + l.altoTexto - pz.alto;
  if (r.est.estilo & kSuperindice) {
    yy = top + 2;
  } else if (r.est.estilo & kSubindice) {
    TEstiloTexto normal = r.est;
    normal.estilo &= static_cast<uint8_t>(~kSubindice);
    yy = top + l.altoTexto - m.AltoH(normal) + m.PonMargen(pz.alto) - 2;
  }
  m.AplicaFuente(r.est);
  m.Canvas->TextOut(x, yy, texto);
}

}  // namespace

// A rule, a table or an XML block is drawn whole and returns. Any other paragraph is drawn piece
// by piece, line by line. A rule of zero or negative size draws nothing. Its pen is alto/5+1 wide
// (alto 10 gives 3), and its fill is the rule colour nine tenths lighter.
void TDibujante::Parrafo(TTalixHTML& m, const tHTMLParrafo& p, int x, int y) {
  TPdfCanvas& c = *m.Canvas;
  if (p.regla) {
    if (p.alto <= 0 || p.ancho <= 0) return;
    c.Pen.Color = p.colorRegla;
    c.Pen.Width = p.alto / 5 + 1;
    c.Pen.Style = TEstiloPen::Solid;
    c.Brush.Color = Mezcla90Blanco(p.colorRegla);
    c.Brush.Style = TEstiloBrush::Solid;
    c.Rectangle(x, y, x + p.ancho, y + p.alto);
    return;
  }
  if (p.tabla) {
    Tabla(m, p, x, y);
    return;
  }
  if (p.conXml) {
    BloqueXML(m, p);
    return;
  }
  for (const TLinea& l : p.lineas) {
    int top = y + l.y;
    for (const TPieza& pz : l.piezas) {
      const TRun& r = p.runs[pz.run];
      int px = x + pz.x;
      switch (r.tipo) {
        case TTipoRun::Texto: {
          std::string t = r.texto.substr(pz.ini, pz.len);
          // {SUMA} is replaced only while footers are drawn. A running value that starts with '#'
          // or '-' turns the whole piece into one space. On pages after the first with a positive
          // previous total, the value shown is the difference: "1,500.00" less 1000 gives
          // "500.00". The search resumes after the inserted value, so text inside that value is
          // never replaced again.
          if (m.enPie_) {
            size_t k = t.find("{SUMA}");
            if (k != std::string::npos) {
              const std::string& v = m.sumaPagina_;
              if (!v.empty() && (v[0] == '#' || v[0] == '-')) {
                t = " ";
              } else {
                std::string valor = v;
                if (m.totalPrevio_ > 0 && m.paginaDibujo_ > 1)
                  valor = FormatoN(ValorSuma(v) - m.totalPrevio_);
                while (k != std::string::npos) {
                  t.replace(k, 6, valor);
                  k = t.find("{SUMA}", k + valor.size());
                }
              }
            }
          }
          Texto(m, r, l, pz, px, top, t);
          break;
        }
        case TTipoRun::Marca:
          Texto(m, r, l, pz, px, top, r.texto);
          break;
        case TTipoRun::NumPagina:
          Texto(m, r, l, pz, px, top, std::to_string(m.numPagina_));
          break;
        case TTipoRun::TotalPaginas:
          Texto(m, r, l, pz, px, top, std::to_string(m.totalPaginas_));
          break;
        case TTipoRun::Variable:
          Texto(m, r, l, pz, px, top, m.variables_.Values(r.texto));
          break;
        // Sets the variable when it is reached in drawing order, so Variable runs drawn after it
        // see the new value. Pagina clears the variables on page 1.
        case TTipoRun::PonVariable: {
          size_t eq = r.texto.find('=');
          m.variables_.SetValue(r.texto.substr(0, eq), r.texto.substr(eq + 1));
          break;
        }
        // Each anchor index defines its destination "R<n>" at most once, the first time it is
        // drawn; the table of drawn anchors grows as needed.
        case TTipoRun::Ancla: {
          size_t n = static_cast<size_t>(r.a);
          if (n >= m.anclaDibujada_.size()) m.anclaDibujada_.resize(n + 1);
          if (!m.anclaDibujada_[n]) {
            c.DefineName("R" + std::to_string(r.a), px, top);
            m.anclaDibujada_[n] = true;
          }
          break;
        }
        // The picture box's bottom sits on the line's text baseline.
        case TTipoRun::Imagen: {
          if (r.cajaAncho <= 0) break;
          const TImagenTalix& img = m.Imagenes().Carga(m.NombreFuente(r.a), m.ProveedorImagen);
          if (!img.valida) break;  // a picture that fails to load leaves its box empty
          int iy = top + l.altoTexto - r.cajaAlto;
          c.StretchDraw({px, iy, px + r.cajaAncho, iy + r.cajaAlto}, img.pdf);
          break;
        }
        case TTipoRun::Tabla:
          Tabla(m, *r.tabla, px, top);
          break;
        case TTipoRun::Salto:
          break;
      }
      // The link covers the piece's width and the full line height. It is set only when its target
      // index is marked as an anchor, and it uses the same "R<n>" name as the anchor.
      if (r.enlace >= 0 && static_cast<size_t>(r.enlace) < m.esAncla_.size() &&
          m.esAncla_[static_cast<size_t>(r.enlace)] && pz.ancho > 0 && r.tipo != TTipoRun::Marca)
        c.SetLink({px, top, px + pz.ancho, top + l.alto}, "R" + std::to_string(r.enlace));
    }
  }
}

// The caption is drawn only on a table's first part, not on a continuation. Next come the table
// background and the visible rows' cells. The outer border is drawn last, so it lies over the
// cells.
void TDibujante::Tabla(TTalixHTML& m, const tHTMLParrafo& t, int x, int y) {
  const TTabla& tb = *t.tabla;
  TPdfCanvas& c = *m.Canvas;
  int capH = tb.caption && !t.continuacion ? tb.caption->alto : 0;
  if (capH) Parrafo(m, *tb.caption, x, y);
  if (tb.columnas == 0 || t.filasVis.empty()) return;
  const int b = tb.borde, pd = tb.padding;
  const int hueco = tb.spacing + 2 * b + 2 * pd;
  int top = y + capH, bottom = y + t.alto;
  // A fill equal to the document colour is skipped, since the paper already shows it.
  auto colorPapel = [&](TColor col) { return m.conColorDocumento_ && col == m.colorDocumento_; };
  if (t.conFondo && !colorPapel(t.fondo)) {
    c.Brush.Color = t.fondo;
    c.Brush.Style = TEstiloBrush::Solid;
    c.FillRect({x + b, top + b, x + tb.ancho - b, bottom - b});
  }
  for (size_t vi = 0; vi < t.filasVis.size(); ++vi) {
    int f = t.filasVis[vi];
    const TFila& fila = tb.filas[static_cast<size_t>(f)];
    int rowTop = y + t.yFila[vi];
    for (int ci : fila.celdas) {
      const TCelda& cel = tb.celdas[static_cast<size_t>(ci)];
      if (cel.col < 0) continue;
      // A rowspan stretches only over following rows that are also the next visible ones. Each
      // such row adds hueco plus its height. Example: spacing 2, border 1, padding 3 give hueco
      // 10, so rows of 50 and 40 give 100.
      int h = fila.alto;
      for (int k = 1; k < cel.rowspan; ++k) {
        if (vi + static_cast<size_t>(k) >= t.filasVis.size() || t.filasVis[vi + static_cast<size_t>(k)] != f + k) break;
        h += hueco + tb.filas[static_cast<size_t>(f + k)].alto;
      }
      int L = x + cel.x - pd, R = x + cel.x + cel.ancho + pd, T = rowTop - pd, B = rowTop + h + pd;
      int cb = cel.p->borde >= 0 ? cel.p->borde : b;
      bool conFondo = cel.p->conFondo || fila.conFondo;
      TColor fondo = cel.p->conFondo ? cel.p->fondo : fila.fondo;
      if (conFondo && !colorPapel(fondo)) {
        c.Brush.Color = fondo;
        c.Brush.Style = TEstiloBrush::Solid;
        c.FillRect({L, T, R, B});
      }
      if (cb > 0) {
        c.Pen.Color = tb.colorBorde;
        c.Pen.Width = cb;
        c.Pen.Style = TEstiloPen::Solid;
        c.Brush.Style = TEstiloBrush::Clear;
        // The border is centred on the padded cell edge by half the pen width.
        c.Rectangle(L - cb / 2, T - cb / 2, R + cb / 2, B + cb / 2);
      }
      // Bottom alignment takes all the free height, top takes none, anything else takes half.
      // Content taller than its cell starts at the row top.
      int libre = h - cel.p->alto;
      int dy = 0;
      if (cel.p->valign == TAlineacionV::Abajo) dy = libre;
      else if (cel.p->valign != TAlineacionV::Arriba) dy = libre / 2;
      Parrafo(m, *cel.p, x + cel.x, rowTop + std::max(0, dy));
    }
  }
  if (b > 0) {
    c.Pen.Color = tb.colorBorde;
    c.Pen.Width = b;
    c.Pen.Style = TEstiloPen::Solid;
    c.Brush.Style = TEstiloBrush::Clear;
    c.Rectangle(x + b / 2, top + b / 2, x + tb.ancho - b / 2, bottom - b / 2);
  }
}

// Returns this page's running value, or 0 when there is none. With a restart page the numbering
// splits: with 10 pages and reinicio_ 3, page 2 shows 2 of 3 and page 5 shows 2 of 7.
// PaginaInicial is added to the number shown.
double TDibujante::Pagina(TTalixHTML& m, int pagina, double totalPrevio) {
  auto& ps = m.parrafos_;
  if (pagina == 1) {
    m.variables_.Clear();
    m.anclaDibujada_.assign(m.fuentes_.size(), false);
  }
  int num = pagina, total = m.Paginas;
  if (m.reinicio_ > 0) {
    if (pagina <= m.reinicio_) {
      total = m.reinicio_;
    } else {
      num = pagina - m.reinicio_;
      total = m.Paginas - m.reinicio_;
    }
  }
  m.numPagina_ = m.PaginaInicial + num;
  m.totalPaginas_ = total;
  m.paginaDibujo_ = pagina;
  m.totalPrevio_ = totalPrevio;
  m.sumaPagina_.clear();
  TPdfFont guardada = m.Canvas->Font;

  // Headers: the last changing header before the next page's first paragraph
  // replaces the regular one.
  size_t limite = ps.size();
  // porPagina_[q] holds page q+1, so this finds the first paragraph of the next non-empty page.
  // The last changing header before it picks the group, and regular headers are then left out.
  for (size_t q = static_cast<size_t>(std::max(pagina, 0)); q < m.porPagina_.size(); ++q)
    if (!m.porPagina_[q].empty()) {
      limite = m.porPagina_[q].front();
      break;
    }
  int grupo = -1;
  for (size_t i = 0; i < limite; ++i)
    if (ps[i]->rol == TRolParrafo::CabeceraCambiante) grupo = ps[i]->grupo;
  for (const auto& p : ps) {
    if (grupo >= 0) {
      if (p->rol == TRolParrafo::CabeceraCambiante && p->grupo == grupo) Parrafo(m, *p, p->x, p->y);
    } else if (p->rol == TRolParrafo::Cabecera &&
               !(pagina == 1 && m.cabPrimeroNo_) && !(pagina == m.Paginas && m.cabUltimoNo_)) {
      Parrafo(m, *p, p->x, p->y);
    }
  }

  // Body.
  if (pagina >= 1 && static_cast<size_t>(pagina) <= m.porPagina_.size())
    for (size_t i : m.porPagina_[static_cast<size_t>(pagina - 1)]) {
      const tHTMLParrafo& p = *ps[i];
      Parrafo(m, p, p.x, p.y);
      // The last body paragraph with a running value sets the value for this page's footers.
      if (!p.suma.empty()) m.sumaPagina_ = p.suma;
    }

  // Footers.
  m.enPie_ = true;
  for (const auto& p : ps) {
    if (!EsPie(p->rol)) continue;
    bool dibuja = false;
    switch (p->rol) {
      case TRolParrafo::Pie:
        dibuja = !(pagina == 1 && p->primeroNo) && !(pagina == m.Paginas && p->ultimoNo);
        break;
      case TRolParrafo::PieFinal: dibuja = pagina == m.Paginas; break;
      // A PiePagina footer is drawn only on the page it names.
      default: dibuja = pagina == p->piePagina; break;
    }
    if (dibuja) Parrafo(m, *p, p->x, p->y);
  }
  m.enPie_ = false;

  // No link may point nowhere: anchors never drawn land on the last page.
  if (pagina == m.Paginas)
    for (size_t n = 0; n < m.esAncla_.size(); ++n)
      if (m.esAncla_[n] && (n >= m.anclaDibujada_.size() || !m.anclaDibujada_[n])) {
        m.Canvas->DefineName("R" + std::to_string(n), 10, 10);
        if (n >= m.anclaDibujada_.size()) m.anclaDibujada_.resize(n + 1);
        m.anclaDibujada_[n] = true;
      }

  // The background page shares this canvas when it has none of its own. Drawing it must not change
  // the font in use.
  if (m.Fondo && m.Fondo != &m) {
    TPdfFont f = m.Canvas->Font;
    RegLOG().Registra("cambiamos fuente " + std::to_string(pagina));
    if (!m.Fondo->Canvas) m.Fondo->Canvas = m.Canvas;
    m.Fondo->Visualiza(1, 0);
    m.Canvas->Font = f;
  }
  // Puts back the font in use when the page began, whatever headers, body and footers set.
  m.Canvas->Font = guardada;
  return m.sumaPagina_.empty() ? 0 : ValorSuma(m.sumaPagina_);
}

}  // namespace vw
