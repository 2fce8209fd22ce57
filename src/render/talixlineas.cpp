// Line breaking: a paragraph's runs are measured word by word and broken into
// lines of the available width, then each line is placed by its alignment.
#include <algorithm>
#include <climits>

#include "render/talixinterno.h"
#include "render/taliximagenes.h"

namespace vw {
namespace {

constexpr int kSinLimite = INT_MAX / 4;

// One measured piece before lines are made: a word part, a blank stretch, a
// box (image, nested table), a zero-width mark or a forced break.
struct TAtomo {
  enum Tipo : uint8_t { Parte, Blanco, Caja, Cero, Rotura, Bloque, Marca } tipo;
  uint32_t run;
  uint32_t ini, len;
  int ancho;
  int alto;   // height of "H" of its font, or the box's height
};

bool EsBlanco(char c) { return c == ' '; }

}  // namespace

void TMaquetador::MideImagen(TTalixHTML& m, TRun& r, int disponible) {
  const TImagenTalix& img = m.Imagenes().Carga(m.NombreFuente(r.a), m.ProveedorImagen);
  auto pedido = [&](int v, int base) {
    if (v > 0) return v;
    if (v < 0) return static_cast<int>(static_cast<long long>(base) * -v / 100);
    return 0;
  };
  int alturaPagina = m.Salida.Bottom - m.Salida.Top;
  int w = pedido(r.ancho, disponible), h = pedido(r.alto, alturaPagina);
  if (!img.valida) {
    // Unknown size: the given side stands for the missing one; none given, 1 x 1.
    if (w || h) {
      if (!w) w = h;
      if (!h) h = w;
    } else {
      w = h = 1;
    }
  } else {
    int nw = std::max(1, m.HazEscala(img.anchoPx)), nh = std::max(1, m.HazEscala(img.altoPx));
    if (w && !h) h = static_cast<int>(static_cast<long long>(nh) * w / nw);
    else if (h && !w) w = static_cast<int>(static_cast<long long>(nw) * h / nh);
    else if (!w && !h) {
      w = nw;
      h = nh;
    }
  }
  r.cajaAncho = std::max(0, w * 4 / 5);
  r.cajaAlto = std::max(0, h * 4 / 5);
  if (r.cajaAncho == 0 || r.cajaAlto == 0) r.cajaAncho = r.cajaAlto = 0;
}

int TMaquetador::AnchoNatural(TTalixHTML& m, tHTMLParrafo& p) {
  if (p.natural >= 0) return p.natural;
  Lineas(m, p, kSinLimite);
  int w = 0;
  for (const auto& l : p.lineas) w = std::max(w, l.ancho);
  p.natural = w;
  p.anchoLineas = -1;  // the lines were for the natural width only
  return w;
}

void TMaquetador::Lineas(TTalixHTML& m, tHTMLParrafo& p, int disponible) {
  disponible = std::max(1, disponible);
  p.lineas.clear();
  p.anchoLineas = disponible;
  // 1. Atoms.
  std::vector<TAtomo> at;
  at.reserve(p.runs.size() * 4);
  const bool pre = p.alin == TAlineacion::Pre;
  int altoBase = m.AltoH(p.runs.empty() ? TEstiloTexto{} : p.runs.front().est);
  for (uint32_t k = 0; k < p.runs.size(); ++k) {
    TRun& r = p.runs[k];
    switch (r.tipo) {
      case TTipoRun::Texto: {
        int h = m.AltoH(r.est);
        const std::string& t = r.texto;
        uint32_t i = 0, n = static_cast<uint32_t>(t.size());
        while (i < n) {
          uint32_t j = i;
          bool blanco = EsBlanco(t[i]);
          while (j < n && EsBlanco(t[j]) == blanco) ++j;
          TAtomo a{blanco && !pre ? TAtomo::Blanco : TAtomo::Parte, k, i, j - i,
                   m.AnchoTexto(r.est, std::string_view(t).substr(i, j - i)), h};
          if (blanco && pre) a.tipo = TAtomo::Parte;
          at.push_back(a);
          i = j;
        }
        break;
      }
      case TTipoRun::Imagen:
        MideImagen(m, r, disponible == kSinLimite ? m.Salida.Right - m.Salida.Left : disponible);
        if (r.cajaAncho > 0) at.push_back({TAtomo::Caja, k, 0, 0, r.cajaAncho, r.cajaAlto});
        break;
      case TTipoRun::NumPagina:
      case TTipoRun::TotalPaginas:
        at.push_back({TAtomo::Parte, k, 0, 0, m.AnchoTexto(r.est, m.textoCampo_), m.AltoH(r.est)});
        break;
      case TTipoRun::Variable:
        at.push_back({TAtomo::Parte, k, 0, 0, m.AnchoTexto(r.est, "S") * r.a, m.AltoH(r.est)});
        break;
      case TTipoRun::PonVariable:
      case TTipoRun::Ancla:
        at.push_back({TAtomo::Cero, k, 0, 0, 0, 0});
        break;
      case TTipoRun::Salto:
        at.push_back({TAtomo::Rotura, k, 0, 0, 0, m.AltoH(r.est)});
        break;
      case TTipoRun::Marca:
        at.push_back({TAtomo::Marca, k, 0, 0, m.AnchoTexto(r.est, r.texto), m.AltoH(r.est)});
        break;
      case TTipoRun::Tabla: {
        tHTMLParrafo& t = *r.tabla;
        if (disponible == kSinLimite) {
          t.ancho = AnchoNaturalTabla(m, t);
          t.alto = 0;
        } else {
          Tabla(m, t, disponible);
        }
        at.push_back({TAtomo::Bloque, k, 0, 0, t.ancho, t.alto});
        break;
      }
    }
  }

  // 2. A paragraph whose first word is already wider than the line is not wrapped.
  bool sinCorte = pre;
  if (!sinCorte) {
    int w = 0;
    for (const auto& a : at) {
      if (a.tipo == TAtomo::Blanco || a.tipo == TAtomo::Rotura || a.tipo == TAtomo::Bloque) break;
      if (a.tipo == TAtomo::Parte || a.tipo == TAtomo::Caja) w += a.ancho;
    }
    sinCorte = w > disponible;
  }

  // 3. Lines.
  TLinea linea;
  int x = 0;            // end of the last word placed
  int blancos = 0;      // width of blanks waiting after it
  bool conPalabra = false;
  std::vector<int> huecos;  // index of the first piece of each word after a blank
  std::vector<std::vector<int>> huecosLinea;
  auto cierra = [&](bool final) {
    (void)final;
    linea.ancho = x;
    int hTexto = 0, hCaja = 0;
    for (const auto& pz : linea.piezas) {
      const TRun& r = p.runs[pz.run];
      if (r.tipo == TTipoRun::Imagen || r.tipo == TTipoRun::Tabla) hCaja = std::max(hCaja, pz.alto);
      else hTexto = std::max(hTexto, pz.alto);
    }
    // Text and pictures of a line stand on one bottom edge.
    linea.altoTexto = std::max(hTexto, hCaja);
    linea.alto = std::max(m.PonMargen(hTexto), hCaja);
    p.lineas.push_back(std::move(linea));
    huecosLinea.push_back(std::move(huecos));
    linea = TLinea{};
    huecos.clear();
    x = 0;
    blancos = 0;
    conPalabra = false;
  };
  size_t i = 0;
  while (i < at.size()) {
    const TAtomo& a = at[i];
    if (a.tipo == TAtomo::Rotura) {
      // A break ends its line; one at the very end makes no extra line, but
      // an empty line keeps the height of its font.
      if (linea.piezas.empty()) linea.altoTexto = a.alto;
      bool vacia = linea.piezas.empty();
      cierra(false);
      if (vacia) p.lineas.back().alto = m.PonMargen(a.alto), p.lineas.back().altoTexto = a.alto;
      ++i;
      continue;
    }
    if (a.tipo == TAtomo::Blanco) {
      if (conPalabra) blancos += a.ancho;
      ++i;
      continue;
    }
    if (a.tipo == TAtomo::Marca) {
      TPieza pz{-a.ancho, a.ancho, a.alto, a.run, 0, 0};
      linea.piezas.push_back(pz);
      ++i;
      continue;
    }
    if (a.tipo == TAtomo::Cero) {
      linea.piezas.push_back({x + blancos, 0, 0, a.run, 0, 0});
      ++i;
      continue;
    }
    if (a.tipo == TAtomo::Bloque) {
      if (!linea.piezas.empty()) cierra(false);
      linea.piezas.push_back({0, a.ancho, a.alto, a.run, 0, 0});
      x = a.ancho;
      cierra(false);
      p.lineas.back().alto = a.alto;
      ++i;
      continue;
    }
    // A word: parts and boxes up to the next blank, break or block. A box
    // (image) is a word by itself.
    size_t j = i;
    int ancho = 0;
    if (a.tipo == TAtomo::Caja) {
      ancho = a.ancho;
      j = i + 1;
    } else {
      while (j < at.size() && (at[j].tipo == TAtomo::Parte || at[j].tipo == TAtomo::Cero)) {
        ancho += at[j].ancho;
        ++j;
      }
    }
    if (conPalabra && !sinCorte && x + blancos + ancho > disponible) {
      cierra(false);
    }
    int pos = conPalabra ? x + blancos : x;
    if (conPalabra && blancos > 0) huecos.push_back(static_cast<int>(linea.piezas.size()));
    for (size_t k = i; k < j; ++k) {
      const TAtomo& b = at[k];
      linea.piezas.push_back({pos, b.ancho, b.alto, b.run, b.ini, b.len});
      pos += b.ancho;
    }
    x = pos;
    blancos = 0;
    conPalabra = true;
    i = j;
  }
  if (!linea.piezas.empty() || p.lineas.empty()) {
    if (linea.piezas.empty()) linea.altoTexto = altoBase;
    bool vacia = linea.piezas.empty();
    cierra(true);
    if (vacia) {
      // Nothing drawable: an empty paragraph (or one of anchors only) takes no room.
      bool soloCeros = true;
      for (const auto& a : at)
        if (a.tipo != TAtomo::Cero) soloCeros = false;
      p.lineas.back().alto = soloCeros ? 0 : m.PonMargen(altoBase);
    }
  }

  // 4. Alignment of each line in the available width.
  const int anchoAlin = sinCorte || disponible == kSinLimite ? 0 : disponible;
  int widest = 0;
  const bool estirar = p.alin == TAlineacion::Justificado && p.lineas.size() > 1;
  for (size_t li = 0; li < p.lineas.size(); ++li) {
    TLinea& l = p.lineas[li];
    widest = std::max(widest, l.ancho);
    if (anchoAlin == 0) continue;
    TAlineacion alin = p.alin;
    for (const auto& pz : l.piezas)
      if (p.runs[pz.run].tipo != TTipoRun::Ancla && p.runs[pz.run].tipo != TTipoRun::PonVariable &&
          p.runs[pz.run].tipo != TTipoRun::Marca) {
        alin = p.runs[pz.run].alin;
        break;
      }
    int dx = 0;
    if (alin == TAlineacion::Derecha) dx = anchoAlin - l.ancho - 1;
    else if (alin == TAlineacion::Centro) dx = std::max(0, (anchoAlin - l.ancho) / 2);
    else if (alin == TAlineacion::Justificado && estirar && li + 1 < p.lineas.size() &&
             p.celda) {
      const auto& hs = huecosLinea[li];
      int falta = anchoAlin - l.ancho;
      if (!hs.empty() && falta > 0) {
        int n = static_cast<int>(hs.size());
        int cada = falta / n, resto = falta % n;
        int desplaza = 0;
        size_t h = 0;
        for (size_t k = 0; k < l.piezas.size(); ++k) {
          if (h < hs.size() && static_cast<int>(k) == hs[h]) {
            desplaza += cada + (static_cast<int>(h) < resto ? 1 : 0);
            ++h;
          }
          l.piezas[k].x += desplaza;
        }
        l.ancho = anchoAlin;
      }
    }
    if (dx < 0 && alin == TAlineacion::Derecha) dx = std::max(dx, -l.ancho);
    if (dx)
      for (auto& pz : l.piezas)
        if (p.runs[pz.run].tipo != TTipoRun::Marca) pz.x += dx;
  }

  // 5. Neighbouring pieces of one run drawn as one text.
  for (auto& l : p.lineas) {
    std::vector<TPieza> juntas;
    juntas.reserve(l.piezas.size());
    for (const auto& pz : l.piezas) {
      if (!juntas.empty()) {
        TPieza& u = juntas.back();
        const TRun& r = p.runs[pz.run];
        if (u.run == pz.run && r.tipo == TTipoRun::Texto && u.len > 0 && pz.len > 0) {
          // only when what lies between is blanks drawn at their own width
          uint32_t fin = u.ini + u.len;
          std::string_view entre = std::string_view(r.texto).substr(fin, pz.ini - fin);
          int hueco = pz.x - (u.x + u.ancho);
          if (entre.find_first_not_of(' ') == std::string_view::npos &&
              hueco == m.AnchoTexto(r.est, entre)) {
            u.len = pz.ini + pz.len - u.ini;
            u.ancho = pz.x + pz.ancho - u.x;
            continue;
          }
        }
      }
      juntas.push_back(pz);
    }
    l.piezas = std::move(juntas);
  }

  // 6. Heights and width.
  int y = 0;
  for (auto& l : p.lineas) {
    l.y = y;
    y += l.alto;
  }
  p.alto = y;
  if (p.espacio && !p.lineas.empty()) {
    int medio = p.lineas.front().alto / 2;
    for (auto& l : p.lineas) l.y += medio;
    p.alto += medio;
  }
  p.ancho = sinCorte && disponible != kSinLimite ? disponible : widest;
}

}  // namespace vw
