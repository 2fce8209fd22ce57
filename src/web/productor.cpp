// The page producer: a single pass over the template, tags found by "<#" and
// ended by the first ">" outside quotes.
#include "web/productor.h"

#include <stdexcept>

#include "core/plataforma.h"

namespace vw {

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// End of the tag that begins at `i` (just after "<#"): index of its ">", or
// npos when the tag is not closed.
size_t FinEtiqueta(std::string_view t, size_t i) {
  char comilla = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (comilla) {
      if (c == comilla) comilla = 0;
    } else if (c == '"' || c == '\'') {
      comilla = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

TListaTextos ParametrosEtiqueta(std::string_view texto) {
  TListaTextos r;
  size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && EsBlanco(texto[i])) ++i;
    if (i >= texto.size()) break;
    std::string p;
    while (i < texto.size() && !EsBlanco(texto[i])) {
      char c = texto[i];
      if (c == '"' || c == '\'') {
        size_t fin = texto.find(c, i + 1);
        if (fin == std::string_view::npos) fin = texto.size();
        p.append(texto.substr(i + 1, fin - i - 1));
        i = fin < texto.size() ? fin + 1 : fin;
      } else {
        p += c;
        ++i;
      }
    }
    r.Add(std::move(p));
  }
  return r;
}

std::string TPageProducer::Content() {
  if (HTMLFile.empty()) return ContentFromString(HTMLDoc);
  std::string plantilla;
  if (!LeeFichero(HTMLFile, plantilla))
    throw std::runtime_error("No se puede abrir la plantilla " + ExtraeNombre(HTMLFile));
  return ContentFromString(plantilla);
}

std::string TPageProducer::ContentFromString(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    size_t p = t.find("<#", i);
    if (p == std::string_view::npos) break;
    size_t fin = FinEtiqueta(t, p + 2);
    if (fin == std::string_view::npos) break;  // an open tag stays as text
    r.append(t.substr(i, p - i));
    std::string_view dentro = t.substr(p + 2, fin - p - 2);
    size_t n = 0;
    while (n < dentro.size() && !EsBlanco(dentro[n])) ++n;
    std::string nombre(dentro.substr(0, n));
    TListaTextos parametros = ParametrosEtiqueta(dentro.substr(n));
    std::string reemplazo;
    if (OnHTMLTag && !nombre.empty()) OnHTMLTag(*this, nombre, parametros, reemplazo);
    r += reemplazo;
    i = fin + 1;
  }
  r.append(t.substr(i));
  return r;
}

}  // namespace vw
