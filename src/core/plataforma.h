// The small layer that stands for the operating-system services the program
// relies on: its own location, files and folders, file sharing through locks,
// and Windows-1252 letter case. Paths use "/" everywhere.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vw {

// Full real path of the running executable ("/usr/lib/cgi-bin/vornaweb").
std::string RutaPrograma();
// Folder of the running executable, ending in "/".
std::string DirectorioPrograma();
// For tests: make the two above answer as if the program stood at this path.
void FijaRutaPrograma(const std::string& ruta);

// Folder part of a path, ending in "/" ("" when the path has none).
std::string ExtraeDirectorio(const std::string& ruta);
// File-name part of a path.
std::string ExtraeNombre(const std::string& ruta);
// Path with a trailing "/" added where missing.
std::string ConBarra(const std::string& dir);

bool ExisteFichero(const std::string& ruta);
bool ExisteDirectorio(const std::string& ruta);
// Creates one folder level (mode 0770). True if it exists afterwards.
bool CreaDirectorio(const std::string& ruta);
bool BorraFichero(const std::string& ruta);
// Last-modified time as an instant (local time), or -1 when the file is missing.
double FechaFichero(const std::string& ruta);

// Reads a whole file. False when it cannot be read.
bool LeeFichero(const std::string& ruta, std::string& contenido);
// Writes a whole file under a temporary name beside it and renames it into
// place, so that no reader ever sees it half written. Mode 0660.
bool EscribeFicheroAtomico(const std::string& ruta, std::string_view contenido);

// Resolves a path to its real absolute form (symbolic links followed);
// empty when it does not exist.
std::string RutaReal(const std::string& ruta);
// True when `ruta` resolves to a file inside the folder `dir` (both resolved).
bool DentroDe(const std::string& ruta, const std::string& dir);

// Windows-1252 letter case.
char MayusculaAnsi(char c);
char MinusculaAnsi(char c);
std::string MayusculasAnsi(std::string_view s);
std::string MinusculasAnsi(std::string_view s);
// Case-insensitive comparison of Windows-1252 texts (as the original's
// AnsiCompareText for equality).
bool IgualesSinCaso(std::string_view a, std::string_view b);
// Case-insensitive search; npos when absent.
size_t BuscaSinCaso(std::string_view texto, std::string_view buscado, size_t desde = 0);

}  // namespace vw
