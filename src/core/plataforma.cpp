// Operating-system services on Linux, in the shape the rest of the program expects.
#include "core/plataforma.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "core/reloj.h"

namespace vw {
namespace {
// Set by FijaRutaPrograma; while it is non-empty, RutaPrograma returns it on every call instead of
// the resolved path.
std::string g_rutaFija;

// Builds a 256-entry table at compile time, indexed by byte value. Each byte first maps to itself;
// then ASCII lower case and the upper range shift down by 32, and four pairs are set by hand.
// TablaMinusculas is the reverse mapping.
constexpr std::array<unsigned char, 256> TablaMayusculas() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 'a'; i <= 'z'; ++i) t[i] = static_cast<unsigned char>(i - 32);
  for (int i = 0xE0; i <= 0xFE; ++i)
    if (i != 0xF7) t[i] = static_cast<unsigned char>(i - 32);
  t[0x9A] = 0x8A;  // š
  t[0x9C] = 0x8C;  // œ
  t[0x9E] = 0x8E;  // ž
  t[0xFF] = 0x9F;  // ÿ
  return t;
}
constexpr std::array<unsigned char, 256> TablaMinusculas() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 32);
  for (int i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t[i] = static_cast<unsigned char>(i + 32);
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  return t;
}
// Being constexpr, the tables need no start-up initialisation, and each lookup is one indexed
// read.
constexpr auto kMayus = TablaMayusculas();
constexpr auto kMinus = TablaMinusculas();
}  // namespace

std::string RutaPrograma() {
  if (!g_rutaFija.empty()) return g_rutaFija;
  // Resolved once, on the first call that finds no override, and cached for the process.
  static std::string ruta = [] {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from n. When n <= 0 the fixed
    // name is cached, and DirectorioPrograma then gives "".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("vornaweb");
  }();
  return ruta;
}

std::string DirectorioPrograma() { return ExtraeDirectorio(RutaPrograma()); }

void FijaRutaPrograma(const std::string& ruta) { g_rutaFija = ruta; }

// The slash is kept: "/a/b/c.txt" gives "/a/b/".
std::string ExtraeDirectorio(const std::string& ruta) {
  size_t p = ruta.rfind('/');
  return p == std::string::npos ? std::string() : ruta.substr(0, p + 1);
}

std::string ExtraeNombre(const std::string& ruta) {
  size_t p = ruta.rfind('/');
  return p == std::string::npos ? ruta : ruta.substr(p + 1);
}

std::string ConBarra(const std::string& dir) {
  // An empty path stays empty rather than becoming "/".
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}

bool ExisteFichero(const std::string& ruta) {
  struct stat st;
  return stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ExisteDirectorio(const std::string& ruta) {
  struct stat st;
  return stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreaDirectorio(const std::string& ruta) {
  // mkdir fails when the folder already exists; the type check turns that case into success, while
  // a plain file of that name still gives false.
  if (mkdir(ruta.c_str(), 0770) == 0) return true;
  return ExisteDirectorio(ruta);
}

bool BorraFichero(const std::string& ruta) { return unlink(ruta.c_str()) == 0; }

double FechaFichero(const std::string& ruta) {
  struct stat st;
  if (stat(ruta.c_str(), &st) != 0) return -1;
  return InstanteDesdeTime(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

bool LeeFichero(const std::string& ruta, std::string& contenido) {
  int fd = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Only regular files are read. The fstat size only reserves space, and the loop reads until end
  // of file.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  contenido.clear();
  contenido.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // On a failed read, contenido may already hold part of the file.
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    contenido.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool EscribeFicheroAtomico(const std::string& ruta, std::string_view contenido) {
  // The temporary is a hidden name in the same folder, so rename replaces the target in one step:
  // "/d/f.txt" becomes "/d/.f.txt.XXXXXX" before mkstemp fills in the suffix.
  std::string tmp = ExtraeDirectorio(ruta) + "." + ExtraeNombre(ruta) + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  // mkstemp creates the file with mode 0600; fchmod widens it before anything is written.
  fchmod(fd, 0660);
  const char* p = contenido.data();
  size_t resta = contenido.size();
  while (resta > 0) {
    ssize_t n = write(fd, p, resta);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure so the loop cannot spin; the partial temporary is
    // removed.
    if (n <= 0) {
      close(fd);
      unlink(tmp.c_str());
      return false;
    }
    p += n;
    resta -= static_cast<size_t>(n);
  }
  // close can report a delayed write error, so it is checked before rename. Either failure removes
  // the temporary and leaves the target untouched.
  if (close(fd) != 0 || rename(tmp.c_str(), ruta.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::string RutaReal(const std::string& ruta) {
  char buf[PATH_MAX];
  if (!realpath(ruta.c_str(), buf)) return {};
  return buf;
}

bool DentroDe(const std::string& ruta, const std::string& dir) {
  std::string r = RutaReal(ruta);
  std::string d = RutaReal(dir);
  if (r.empty() || d.empty()) return false;
  // The trailing slash stops "/data/x" from matching "/data/xy/f", and the strict size test
  // excludes the folder itself.
  d = ConBarra(d);
  return r.size() > d.size() && r.compare(0, d.size(), d) == 0;
}

// The byte goes through unsigned char so that values above 127 index the table rather than going
// negative.
char MayusculaAnsi(char c) { return static_cast<char>(kMayus[static_cast<unsigned char>(c)]); }
char MinusculaAnsi(char c) { return static_cast<char>(kMinus[static_cast<unsigned char>(c)]); }

std::string MayusculasAnsi(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MayusculaAnsi(c);
  return r;
}

std::string MinusculasAnsi(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MinusculaAnsi(c);
  return r;
}

bool IgualesSinCaso(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MayusculaAnsi(a[i]) != MayusculaAnsi(b[i])) return false;
  return true;
}

// An empty search text matches at desde while desde lies within the text. Example: ("Abcabc",
// "BC", 2) fails at 2 and 3 and returns 4.
size_t BuscaSinCaso(std::string_view texto, std::string_view buscado, size_t desde) {
  if (buscado.empty()) return desde <= texto.size() ? desde : std::string_view::npos;
  if (buscado.size() > texto.size()) return std::string_view::npos;
  for (size_t i = desde; i + buscado.size() <= texto.size(); ++i) {
    size_t j = 0;
    while (j < buscado.size() && MayusculaAnsi(texto[i + j]) == MayusculaAnsi(buscado[j])) ++j;
    if (j == buscado.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace vw
