// Lists of text lines and of name=value lines.
#include "core/listatextos.h"

#include "core/plataforma.h"

namespace vw {

// An index past the end is clamped to the size, so Insert then appends instead of failing; for
// example Insert(9, x) on a list of 3 lines puts x at index 3.
void TListaTextos::Insert(size_t i, std::string linea) {
  if (i > lineas_.size()) i = lineas_.size();
  lineas_.insert(lineas_.begin() + static_cast<long>(i), std::move(linea));
}

// An index out of range is ignored and the list stays as it was.
void TListaTextos::Delete(size_t i) {
  if (i < lineas_.size()) lineas_.erase(lineas_.begin() + static_cast<long>(i));
}

std::string TListaTextos::Names(size_t i) const {
  if (i >= lineas_.size()) return {};
  // Only the first "=" splits the line, so "a=b=c" has name "a" and value "b=c"; a line with no
  // "=" gives an empty name and an empty value.
  size_t p = lineas_[i].find('=');
  return p == std::string::npos ? std::string() : lineas_[i].substr(0, p);
}

std::string TListaTextos::ValueFromIndex(size_t i) const {
  if (i >= lineas_.size()) return {};
  size_t p = lineas_[i].find('=');
  return p == std::string::npos ? std::string() : lineas_[i].substr(p + 1);
}

// A line without "=" never matches, even when its whole text equals `nombre`; with repeated names
// only the first line is found.
int TListaTextos::IndexOfName(std::string_view nombre) const {
  for (size_t i = 0; i < lineas_.size(); ++i) {
    const std::string& l = lineas_[i];
    size_t p = l.find('=');
    if (p != std::string::npos && IgualesSinCaso(std::string_view(l).substr(0, p), nombre))
      return static_cast<int>(i);
  }
  return -1;
}

std::string TListaTextos::Values(std::string_view nombre) const {
  int i = IndexOfName(nombre);
  return i < 0 ? std::string() : ValueFromIndex(static_cast<size_t>(i));
}

// With repeated names only the first matching line is replaced or removed, and later ones stay;
// the new line takes the caller's spelling of the name.
void TListaTextos::SetValue(std::string_view nombre, std::string_view valor) {
  int i = IndexOfName(nombre);
  if (valor.empty()) {
    if (i >= 0) Delete(static_cast<size_t>(i));
    return;
  }
  std::string linea(nombre);
  linea += '=';
  linea += valor;
  if (i >= 0)
    lineas_[static_cast<size_t>(i)] = std::move(linea);
  else
    lineas_.push_back(std::move(linea));
}

int TListaTextos::IndexOf(std::string_view linea) const {
  for (size_t i = 0; i < lineas_.size(); ++i)
    if (IgualesSinCaso(lineas_[i], linea)) return static_cast<int>(i);
  return -1;
}

std::string TListaTextos::Text() const {
  std::string r;
  size_t n = 0;
  // Reserves the exact final size: each line's length plus 2 for its CR LF.
  for (const auto& l : lineas_) n += l.size() + 2;
  r.reserve(n);
  for (const auto& l : lineas_) {
    r += l;
    r += "\r\n";
  }
  return r;
}

void TListaTextos::SetText(std::string_view texto) {
  lineas_.clear();
  size_t i = 0;
  // A final break adds no empty line, but two breaks in a row do: "a\n\nb" and "a\n\rb" both give
  // "a", "", "b", because only CR followed by LF is read as one break.
  while (i < texto.size()) {
    size_t j = i;
    while (j < texto.size() && texto[j] != '\r' && texto[j] != '\n') ++j;
    lineas_.emplace_back(texto.substr(i, j - i));
    if (j < texto.size() && texto[j] == '\r') ++j;
    if (j < texto.size() && texto[j] == '\n') ++j;
    i = j;
  }
}

bool TListaTextos::LoadFromFile(const std::string& ruta) {
  std::string s;
  // When the file cannot be read, the list keeps its old lines.
  if (!LeeFichero(ruta, s)) return false;
  SetText(s);
  return true;
}

bool TListaTextos::SaveToFile(const std::string& ruta) const {
  return EscribeFicheroAtomico(ruta, Text());
}

}  // namespace vw
