// The real PDF readers that judge the writer's output in the tests
// (pdftotext, pdfinfo, pdffonts, pdfsig, qpdf --check), run as commands.
#pragma once
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace vwtest {

struct Salida {
  int codigo = -1;
  std::string texto;  // standard output and error together
};

// Runs a shell command and gathers what it writes.
inline Salida Ejecuta(const std::string& orden) {
  Salida s;
  FILE* f = popen((orden + " 2>&1").c_str(), "r");
  if (!f) return s;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) s.texto.append(buf.data(), n);
  int st = pclose(f);
  s.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

inline std::string Comillas(const std::string& ruta) { return "'" + ruta + "'"; }

// Text of a PDF as pdftotext gives it back (UTF-8).
inline std::string TextoPDF(const std::string& ruta, const std::string& opciones = {}) {
  return Ejecuta("pdftotext -enc UTF-8 " + opciones + " " + Comillas(ruta) + " -").texto;
}

// Windows-1252 to UTF-8, as pdftotext writes it; undefined codes give U+FFFD.
inline std::string Utf8(const std::string& ansi) {
  static const unsigned short k80[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string r;
  for (unsigned char c : ansi) {
    unsigned u = (c >= 0x80 && c < 0xA0) ? k80[c - 0x80] : c;
    if (u < 0x80) {
      r += static_cast<char>(u);
    } else if (u < 0x800) {
      r += static_cast<char>(0xC0 | (u >> 6));
      r += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      r += static_cast<char>(0xE0 | (u >> 12));
      r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return r;
}

}  // namespace vwtest
