// Helpers of the layout engine's tests: markup laid out into a real PDF and
// read back with poppler (text per page, word boxes, page count).
#pragma once
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/pdfbox.h"
#include "render/talixhtml.h"
#include "render/talixpdf.h"
#include "render/pdflectores.h"
#include "support/util.h"

namespace vwtest {

struct Palabra {
  int pagina;
  double x0, y0, x1, y1;  // points from the top-left corner
  std::string texto;      // UTF-8
};

struct Documento {
  std::string pdf;
  int paginas = 0;  // what the engine said
  std::vector<Palabra> palabras;

  // Text of page n (from 1) as pdftotext -layout gives it.
  std::string Texto(int n) const {
    return TextoPDF(pdf, "-layout -f " + std::to_string(n) + " -l " + std::to_string(n));
  }
  std::string Todo() const { return TextoPDF(pdf, "-layout"); }
  int PaginasPDF() const {
    std::string s = Ejecuta("pdfinfo " + Comillas(pdf)).texto;
    size_t p = s.find("Pages:");
    return p == std::string::npos ? -1 : std::atoi(s.c_str() + p + 6);
  }
  // Words equal to `t` (UTF-8).
  std::vector<Palabra> Busca(const std::string& t) const {
    std::vector<Palabra> r;
    for (const auto& w : palabras)
      if (w.texto == t) r.push_back(w);
    return r;
  }
  std::vector<Palabra> EnPagina(int n) const {
    std::vector<Palabra> r;
    for (const auto& w : palabras)
      if (w.pagina == n) r.push_back(w);
    return r;
  }
};

inline std::string DesEscapa(std::string s) {
  const std::pair<const char*, const char*> t[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [a, b] : t)
    for (size_t p; (p = s.find(a)) != std::string::npos;) s.replace(p, std::string(a).size(), b);
  return s;
}

inline std::vector<Palabra> LeePalabras(const std::string& pdf) {
  std::string x = Ejecuta("pdftotext -enc UTF-8 -bbox " + Comillas(pdf) + " -").texto;
  std::vector<Palabra> r;
  int pagina = 0;
  size_t i = 0;
  auto atr = [&](size_t desde, const char* nombre) {
    size_t p = x.find(std::string(nombre) + "=\"", desde);
    return std::atof(x.c_str() + p + std::string(nombre).size() + 2);
  };
  while (true) {
    size_t pg = x.find("<page ", i), w = x.find("<word ", i);
    if (w == std::string::npos) break;
    if (pg != std::string::npos && pg < w) {
      ++pagina;
      i = pg + 5;
      continue;
    }
    Palabra p;
    p.pagina = pagina;
    p.x0 = atr(w, "xMin");
    p.y0 = atr(w, "yMin");
    p.x1 = atr(w, "xMax");
    p.y1 = atr(w, "yMax");
    size_t a = x.find('>', w) + 1, b = x.find("</word>", a);
    p.texto = DesEscapa(x.substr(a, b - a));
    r.push_back(p);
    i = b;
  }
  return r;
}

// Lays `markup` (Windows-1252) out as the report does and writes the PDF
// into `dir`. `prepara` may set the engine before it runs.
inline Documento Maqueta(const DirTemporal& dir, const std::string& markup,
                         const std::function<void(vw::TTalixHTML&)>& prepara = {},
                         const std::string& nombre = "salida.pdf") {
  Documento d;
  d.pdf = dir.Ruta() + nombre;
  vw::TPdfBox box;
  box.FileName = d.pdf;
  box.BeginDoc();
  vw::TTalixHTML motor;
  if (prepara) prepara(motor);
  d.paginas = vw::DibujaInforme(motor, box, markup);
  box.EndDoc();
  d.palabras = LeePalabras(d.pdf);
  return d;
}

// Points (PDF) from tenths of a millimetre.
inline double Puntos(int decimas) { return decimas * 72.0 / 254.0; }

}  // namespace vwtest
