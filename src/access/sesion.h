// Session ids and session files: a visitor's log-in lives between requests
// as "<session folder><id>.AUTH", name=value lines. Also the anonymous
// visitor's file "ANONIMO." beside them.
#pragma once
#include <string>
#include <string_view>

#include "core/listatextos.h"

namespace vw {

class TUSRWEB;

// A new session id: the instant as "YYYYmmddhhnnss", "_", 32 hexadecimal
// digits from the system's random generator. Raises when no random bytes can
// be had.
std::string NuevoIdSesion(double instante);
// True for an id of that shape, or "XSID". Any other id names no file.
bool IdSesionValido(std::string_view id);
// An id as it may appear in the log: its first 8 characters.
std::string MascaraSesion(std::string_view id);
// A new form token, 0 to 999 in decimal.
std::string NuevoTokenFormulario();

// Reads a session file, trailing blanks of each line and empty trailing lines
// dropped. False when it cannot be read.
bool LeeFicheroSesion(const std::string& ruta, TListaTextos& lineas);
// Writes a session file under a temporary name and renames it into place.
bool EscribeFicheroSesion(const std::string& ruta, const TListaTextos& lineas);

// What goes into a session file besides the user record.
struct DatosSesion {
  std::string ip;
  double instante = 0;
  std::string accionID;  // the request's form token
  std::string intranet;  // the request's "INTRANET"
};
// The lines of a session file for the record, in their fixed order; keys
// with an empty value are left out.
TListaTextos ComponeSesion(const TUSRWEB& u, const DatosSesion& d);

}  // namespace vw
