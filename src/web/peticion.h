// Reading the CGI request: method, fields and remote address, with the body
// read under a size limit so that a bad request can neither exhaust memory
// nor leave the program waiting on its input.
#pragma once
#include <functional>
#include <string>

#include "core/listatextos.h"

namespace vw {

struct PeticionCGI {
  std::string metodo;    // "GET", "POST", ...
  TListaTextos campos;   // query fields (GET) or form fields (POST)
  std::string ip;        // REMOTE_ADDR
  std::string problema;  // why the fields could not be read, empty when fine
};

// Largest request body the program reads.
constexpr size_t kMaxCuerpo = 8u << 20;

using LectorEntorno = std::function<std::string(const char*)>;
using LectorEntrada = std::function<size_t(char*, size_t)>;

// Reads the request from the environment and standard input.
PeticionCGI LeePeticion();
// Same, from the given environment and input (tests and fuzzing).
PeticionCGI LeePeticion(const LectorEntorno& entorno, const LectorEntrada& entrada);

}  // namespace vw
