// The credentials file reader and the access-code reader on arbitrary bytes:
// a file that is not a sound credentials file raises, never crashes; the
// scrambling always undoes itself.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "access/esconde.h"
#include "core/plataforma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  static const std::string fichero = [] {
    char plantilla[] = "/tmp/fuzz_credenciales.XXXXXX";
    int fd = mkstemp(plantilla);
    if (fd >= 0) close(fd);
    return std::string(plantilla);
  }();
  // As found on disk, and as it would be once the outer layer is undone.
  for (int capa = 0; capa < 2; ++capa) {
    std::string contenido = bytes;
    if (capa) vw::HtodoCifra(vw::ClaveFichero(), contenido, false);
    vw::EscribeFicheroAtomico(fichero, contenido);
    try {
      vw::Leefichero(fichero, vw::ClaveCredenciales());
    } catch (const std::runtime_error&) {
    }
  }
  vw::DesCifra(vw::ClaveEnlace(), bytes);
  std::string clave = bytes.substr(0, 5);
  std::string d = bytes;
  vw::HtodoCifra(clave, d, false);
  vw::HtodoCifra(clave, d, true);
  if (d != bytes) std::abort();
  return 0;
}
