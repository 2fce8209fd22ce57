// XML page blocks: model pages described as lists of positioned elements
// (pictures, black rectangles, rich text) on a page 1200 units high.
#include <algorithm>

#include "core/listatextos.h"
#include "render/talixinterno.h"
#include "render/taliximagenes.h"

namespace vw {
namespace {

// One parsed element: tipo is the text before the first '|', cut at its first comma; x, y, w and h
// are in units of the 1200-high page; fuente is everything after the second '|' and may contain
// further bars.
struct TElementoXml {
  std::string tipo;
  int x = 0, y = 0, w = 0, h = 0;
  std::string fuente;
};

// Spaces are trimmed at both ends and the rest is read by LeeEntero. Text that does not parse
// gives 0. The clamp to ±100000 keeps sums such as y + dy + h well inside int range.
int Numero(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  long long v = 0;
  if (!LeeEntero(s, v)) return 0;
  return static_cast<int>(std::clamp<long long>(v, -100000, 100000));
}

// Splits lista at '\xFE' bytes, and in each piece reads the text after the first '=' as
// "type|x,y,w,h|source". Pieces with no '=' or no '|' are skipped, missing coordinates stay 0, and
// a missing second '|' leaves fuente empty. Example: "a=r|10,20,30,40" gives tipo "r", x 10, y 20,
// w 30, h 40.
std::vector<TElementoXml> Elementos(const std::string& lista) {
  std::vector<TElementoXml> r;
  size_t i = 0;
  // An empty list gives an empty vector. Allowing i == size lets an empty piece after a trailing
  // separator be visited; it has no '=' and is skipped.
  while (i <= lista.size() && !lista.empty()) {
    size_t fin = lista.find('\xFE', i);
    if (fin == std::string::npos) fin = lista.size();
    std::string_view e = std::string_view(lista).substr(i, fin - i);
    // i moves past the separator before any continue, so a skipped piece still advances the loop.
    i = fin + 1;
    size_t eq = e.find('=');
    if (eq == std::string_view::npos) continue;
    e.remove_prefix(eq + 1);
    size_t b1 = e.find('|');
    if (b1 == std::string_view::npos) continue;
    size_t b2 = e.find('|', b1 + 1);
    TElementoXml el;
    std::string_view tipo = e.substr(0, b1);
    el.tipo = std::string(tipo.substr(0, tipo.find(',')));
    // The coordinates run between the two bars, or to the end of the piece when there is no second
    // bar.
    std::string_view coord = e.substr(b1 + 1, b2 == std::string_view::npos ? std::string_view::npos : b2 - b1 - 1);
    int v[4] = {0, 0, 0, 0};
    // At most four comma-separated numbers are read; extra ones are ignored and empty fields read
    // as 0.
    for (int k = 0; k < 4 && !coord.empty(); ++k) {
      size_t c = coord.find(',');
      v[k] = Numero(coord.substr(0, c));
      coord = c == std::string_view::npos ? std::string_view() : coord.substr(c + 1);
    }
    el.x = v[0];
    el.y = v[1];
    el.w = v[2];
    el.h = v[3];
    if (b2 != std::string_view::npos) el.fuente = std::string(e.substr(b2 + 1));
    r.push_back(std::move(el));
    // The piece that reached the end of the string is the last; i would be size + 1.
    if (fin >= lista.size()) break;
  }
  return r;
}

// Scales page units (1200 high) to canvas units (2970), truncating. The product is taken in long
// long so it cannot overflow. Example: 600 gives 1485, and 1 gives 2.
int Pagina(int v) { return static_cast<int>(static_cast<long long>(v) * 2970 / 1200); }

// Rich text shown as plain words in its box until it gets its own layout.
std::string TextoPlano(const std::string& s) {
  // Text between '<' and '>' is dropped, and each tag leaves one separating space. &amp;, &lt;,
  // &gt; and &quot; are decoded, and control characters become spaces. Runs of spaces collapse,
  // and leading spaces are dropped. Example: "<b>a</b>&amp;b" gives "a &b".
  std::string r;
  bool dentro = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '<') {
      dentro = true;
      if (!r.empty() && r.back() != ' ') r.push_back(' ');
    } else if (c == '>') {
      dentro = false;
    } else if (!dentro) {
      if (c == '&') {
        size_t f = s.find(';', i);
        // A ';' more than 8 characters away, or an unknown entity name, leaves the '&' as a
        // literal character.
        if (f != std::string::npos && f - i <= 8) {
          std::string n = s.substr(i + 1, f - i - 1);
          char t = n == "amp" ? '&' : n == "lt" ? '<' : n == "gt" ? '>' : n == "quot" ? '"' : '\0';
          if (t) {
            r.push_back(t);
            i = f;
            continue;
          }
        }
      }
      if (static_cast<unsigned char>(c) < 32) c = ' ';
      if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
      r.push_back(c);
    }
  }
  return r;
}

// Draws one element shifted down by dy page units, with its box scaled through Pagina. "r" fills
// the box black, "G" draws a picture and "*" draws text; any other type draws nothing.
void Dibuja(TTalixHTML& m, const TElementoXml& e, int dy) {
  TPdfCanvas& c = *m.Canvas;
  TRect r{Pagina(e.x), Pagina(e.y + dy), Pagina(e.x + e.w), Pagina(e.y + dy + e.h)};
  if (e.tipo == "r") {
    c.Brush.Color = clBlack;
    c.Brush.Style = TEstiloBrush::Solid;
    c.FillRect(r);
  } else if (e.tipo == "G") {
    // A picture with no source, or whose box has no width or height, draws nothing.
    if (e.fuente.empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
    const TImagenTalix* img;
    // A source starting with '#' is fetched through the ConsultaGrafico callback and handed to
    // CargaBytes under the key "Q:" plus the source. Any other source is loaded by name with
    // Carga.
    if (e.fuente[0] == '#') {
      if (!m.ConsultaGrafico) return;
      std::string datos;
      try {
        datos = m.ConsultaGrafico(e.fuente);
      } catch (const std::exception&) {
        return;  // a picture that cannot be had is left out
      }
      img = &m.Imagenes().CargaBytes("Q:" + e.fuente, datos);
    } else {
      img = &m.Imagenes().Carga(e.fuente, {});
    }
    // The picture is stretched into the box only when the loaded image is marked valida.
    if (img->valida) c.StretchDraw(r, img->pdf);
  } else if (e.tipo == "*") {
    std::string t = TextoPlano(e.fuente);
    TEstiloTexto est;
    m.AplicaFuente(est);
    int alto = m.AltoH(est), ancho = std::max(1, r.Right - r.Left);
    int y = r.Top;
    size_t i = 0;
    // Greedy line filling: words are added while the text still fits ancho. The first word of a
    // line is always taken, even when it is too wide, so each pass advances i.
    while (i < t.size()) {
      // as many words as fit in the box's width
      size_t fin = i, ultimo = i;
      while (fin < t.size()) {
        size_t sig = t.find(' ', fin + 1);
        if (sig == std::string::npos) sig = t.size();
        if (m.AnchoTexto(est, std::string_view(t).substr(i, sig - i)) > ancho && ultimo > i) break;
        ultimo = fin = sig;
      }
      if (ultimo == i) ultimo = t.size();
      m.AplicaFuente(est);
      c.TextOut(r.Left, y, t.substr(i, ultimo - i));
      // Each line moves y down by PonMargen(alto). The box's bottom edge is not consulted here.
      y += m.PonMargen(alto);
      i = ultimo;
      while (i < t.size() && t[i] == ' ') ++i;
    }
  }
}

// Lowest bottom edge (y + h) among the elements; 0 for an empty list or when every bottom is at or
// above 0.
int Fondo(const std::vector<TElementoXml>& es) {
  int f = 0;
  for (const auto& e : es) f = std::max(f, e.y + e.h);
  return f;
}

}  // namespace

// Reads the paragraph's xml as a name=value list. The cbt (header), mode, resulta and piet
// (footer) lists are drawn in that order, and the number "pie" gives the footer's distance from
// the page bottom.
void TDibujante::BloqueXML(TTalixHTML& m, const tHTMLParrafo& p) {
  TListaTextos l;
  l.SetText(p.xml);
  auto cab = Elementos(l.Values("cbt"));
  auto modo = Elementos(l.Values("mode"));
  auto res = Elementos(l.Values("resulta"));
  auto pie = Elementos(l.Values("piet"));
  int altoPie = Numero(l.Values("pie"));
  // The header height plus the output's top margin, converted from canvas units back to page
  // units. Example: 297 gives 120.
  int tope = static_cast<int>(static_cast<long long>(m.altoCab_ + m.Salida.Top) * 1200 / 2970);
  // When the header starts above tope - 5, its elements with a source are restacked into 20-unit
  // rows starting at tope + 2 (with tope 120: 122, 142, …). Elements with an empty source keep
  // their positions.
  if (!cab.empty() && cab.front().y < tope - 5) {
    int y = tope + 2;
    for (auto& e : cab)
      if (!e.fuente.empty()) {
        e.y = y;
        e.h = 20;
        y += 20;
      }
  }
  for (const auto& e : cab) Dibuja(m, e, 0);
  // The bottom of the header, taken after any restacking.
  int finCab = cab.empty() ? 0 : Fondo(cab);
  int primero = 0;
  for (size_t k = 0; k < modo.size(); ++k) primero = k ? std::min(primero, modo[k].y) : modo[k].y;
  // Pushes the mode block down only when its top would start less than 4 units below the header
  // bottom. Example: finCab 150 and primero 100 give dy 54, so the block's top lands at 154.
  int dyModo = !modo.empty() && !cab.empty() && primero < finCab + 4 ? finCab + 4 - primero : 0;
  for (const auto& e : modo) Dibuja(m, e, dyModo);
  for (const auto& e : res) Dibuja(m, e, 0);
  // Moves the footer so that its lowest bottom sits altoPie above 1200. Example: altoPie 50 and
  // Fondo 1000 give dy 150, so the bottom lands at 1150. dy can be negative.
  int dyPie = 1200 - altoPie - Fondo(pie);
  for (const auto& e : pie) Dibuja(m, e, dyPie);
}

}  // namespace vw
