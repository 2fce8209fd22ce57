// The protected credentials file ("Vorna.cft") and the keyed byte scrambling
// it is made with, which also makes the report access codes carried in links.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vw {

// Database user name and password of the process, filled by Leeclaves.
extern std::string UsuarioBase;
extern std::string ClaveBase;

// Keys and default password: settings of the build (cmake/Claves.cmake).
const std::string& ClaveFichero();       // outer key of every protected file
const std::string& ClaveCredenciales();  // key named inside the credentials file
const std::string& ClaveEnlace();        // key of the report access codes
const std::string& ClaveBaseDefecto();   // password when the file gives none

// Name of the credentials file, looked for in the program's directory.
inline constexpr const char* kFicheroCredenciales = "Vorna.cft";

// Fills UsuarioBase and ClaveBase from the credentials file beside the
// program (or from `ruta` when given). Never raises: an error is logged with
// its message and the values stay as they were; then an empty user becomes
// "AUTO" and an empty password the default one.
void Leeclaves(const std::string& ruta = {});

// Payload of a protected file: unscrambles it with the outer key, checks the
// header "Ctf" + key and unscrambles the body with `clave`. Raises
// "¡No existe %s!", "¡%s no es un fichero cifra válido!" or "¡Clave no coincidente!".
std::string Leefichero(const std::string& ruta, const std::string& clave);

// The inverse of Leefichero: writes `contenido` protected with `clave`
// (atomically, mode 0660). Raises on a write failure or an unusable key.
void GrabaFichero(const std::string& ruta, const std::string& clave, std::string_view contenido);

// The file's bytes, unchanged. Raises "¡No existe %s!" when it cannot be read.
std::string StringFromFile(const std::string& ruta);

// Scrambles (atras false) or unscrambles (atras true) `datos` in place with
// `clave`. An empty key leaves the data unchanged (such keys are not to be used).
void HtodoCifra(std::string_view clave, std::string& datos, bool atras);

// Access code of two numbers: their decimal digits packed two to a byte,
// scrambled, written in upper-case hexadecimal.
std::string Cifra(std::string_view clave, int64_t numero1, int64_t numero2);
// The packed digits of a code made by Cifra (with its leading "0" when one
// was added); "" for a code of odd length or that is not hexadecimal.
std::string DesCifra(std::string_view clave, std::string_view codigo);

// Each byte as two upper-case hexadecimal digits, high half first.
std::string PasaHexadecimal(std::string_view datos);

}  // namespace vw
