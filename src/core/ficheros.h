// Folders and files of the installation: path tidying, the one temporary
// folder, listing and deleting files by mask and age, file permissions, and
// the program's version.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

// The path trimmed, with a trailing "/" (an empty path stays empty).
std::string HazDirectorio(std::string_view ruta);
// The installation's temporary folder, DirectorioPrograma() + "tmp/", made
// when missing; "" when it cannot be made.
std::string DirectorioTemporal();
// True when a file name matches a mask as the original platform matched them:
// "*" any run, "?" one character, letter case ignored, "*.*" every name, and
// a mask ending in ".*" also matches names without an extension.
bool CoincideMascara(std::string_view nombre, std::string_view mascara);
// Fills `lista` with the names (without folder) of the regular files that
// match the mask ("folder/pattern") and were last written more than `minutos`
// minutes before now (the program's clock).
void DirectorioT(std::string_view mascara, TListaTextos& lista, double minutos);
// Deletes those files; returns how many could not be deleted.
int BorraFicherosT(std::string_view mascara, double minutos);
// Makes a file readable and writable by the program's user and group only
// (mode 0660); true on success.
bool LimpiaACL(const std::string& fichero);
// The program's version as "major.minor.release.build"; "" when the build
// gave none.
std::string CalculaVersion();

}  // namespace vw
