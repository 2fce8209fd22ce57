// Folders and files of the installation.
#include "core/ficheros.h"

#include <dirent.h>
#include <sys/stat.h>

#include "core/listatextos.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"

namespace vw {

// The trim happens before ConBarra, so a path of only blanks is handled as an empty path.
std::string HazDirectorio(std::string_view ruta) { return ConBarra(std::string(Trim(ruta))); }

std::string DirectorioTemporal() {
  std::string dir = DirectorioPrograma() + "tmp/";
  // The folder is checked or made on every call; callers get "" instead of the path when
  // CreaDirectorio reports failure.
  if (!CreaDirectorio(dir)) return {};
  return dir;
}

namespace {
bool Coincide(std::string_view n, std::string_view m) {
  // Iterative glob with one back-tracking point for the last "*".
  size_t i = 0, j = 0, estrella = std::string_view::npos, marca = 0;
  // Example: "ABBC" against "a*c": 'a' matches, the '*' records j and i, 'c' fails against each
  // 'B' so marca advances and the star absorbs "BB", then 'c' matches 'C'.
  while (i < n.size()) {
    if (j < m.size() && (m[j] == '?' || MayusculaAnsi(m[j]) == MayusculaAnsi(n[i]))) {
      ++i;
      ++j;
    } else if (j < m.size() && m[j] == '*') {
      estrella = j++;
      marca = i;
    } else if (estrella != std::string_view::npos) {
      j = estrella + 1;
      i = ++marca;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j] == '*') ++j;
  return j == m.size();
}
}  // namespace

bool CoincideMascara(std::string_view nombre, std::string_view mascara) {
  if (mascara == "*.*" || mascara == "*") return true;
  // When the whole mask fails, a mask ending in ".*" is retried without it for names with no dot:
  // "LEEME" fails against "LEEME.*", because its '.' has nothing to match, but matches "LEEME".
  if (Coincide(nombre, mascara)) return true;
  // "name.*" also takes "name", as on the original platform.
  if (mascara.size() >= 2 && mascara.substr(mascara.size() - 2) == ".*" &&
      nombre.find('.') == std::string_view::npos)
    return Coincide(nombre, mascara.substr(0, mascara.size() - 2));
  return false;
}

void DirectorioT(std::string_view mascara, TListaTextos& lista, double minutos) {
  std::string ruta(mascara);
  std::string dir = ExtraeDirectorio(ruta);
  std::string patron = ExtraeNombre(ruta);
  // Instante counts days, so minutes are divided by the 1440 minutes in a day: 60 minutes puts the
  // limit one twenty-fourth of a day before now.
  double limite = Ahora() - minutos / 1440.0;
  // A mask without a folder lists the current directory; when the folder cannot be opened the list
  // is left as it was.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string_view nombre = e->d_name;
    if (nombre == "." || nombre == ".." || !CoincideMascara(nombre, patron)) continue;
    std::string completo = dir + std::string(nombre);
    struct stat st;
    // lstat does not follow links, so symbolic links and folders are skipped, along with entries
    // whose state cannot be read.
    if (lstat(completo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The modification time, with milliseconds, becomes an Instante so it can be compared with
    // limite.
    double fecha = InstanteDesdeTime(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
    if (fecha < limite) lista.Add(std::string(nombre));
  }
  closedir(d);
}

int BorraFicherosT(std::string_view mascara, double minutos) {
  TListaTextos lista;
  DirectorioT(mascara, lista, minutos);
  // The listed names carry no folder, so the mask's folder is put back before each delete.
  std::string dir = ExtraeDirectorio(std::string(mascara));
  int fallos = 0;
  for (const std::string& nombre : lista.Lineas())
    if (!BorraFichero(dir + nombre)) ++fallos;
  return fallos;
}

bool LimpiaACL(const std::string& fichero) { return chmod(fichero.c_str(), 0660) == 0; }

std::string CalculaVersion() {
#ifdef VW_VERSION
  // The build's version has up to four numbers; the missing ones are 0.
  std::string_view v = VW_VERSION;
  int partes[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && !v.empty(); ++i) {
    size_t p = v.find('.');
    partes[i] = StrToIntDef(v.substr(0, p), -1);
    if (partes[i] < 0) return {};
    v = p == std::string_view::npos ? std::string_view() : v.substr(p + 1);
  }
  return std::to_string(partes[0]) + "." + std::to_string(partes[1]) + "." + std::to_string(partes[2]) + "." +
         std::to_string(partes[3]);
#else
  return {};
#endif
}

}  // namespace vw
