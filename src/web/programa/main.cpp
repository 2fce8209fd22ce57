// Program start of the CGI executable: one request in, one answer out.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/reloj.h"
#include "web/log.h"
#include "web/oxweb.h"
#include "web/peticion.h"

#ifdef VW_TEST_HOOKS
// Test builds only: VORNAWEB_TEST_NOW="yyyymmddhhnnss" freezes the clock.
static void FijaRelojDePrueba() {
  const char* v = std::getenv("VORNAWEB_TEST_NOW");
  if (!v) return;
  std::string s(v);
  if (s.size() != 14 || s.find_first_not_of("0123456789") != std::string::npos) return;
  auto n = [&](size_t a, size_t l) { return std::stoi(s.substr(a, l)); };
  vw::FijaReloj(vw::ComponeInstante(n(0, 4), n(4, 2), n(6, 2), n(8, 2), n(10, 2), n(12, 2)));
}
#endif

static void Escribe(const std::string& s) {
  const char* p = s.data();
  size_t resta = s.size();
  while (resta > 0) {
    ssize_t n = write(1, p, resta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    resta -= static_cast<size_t>(n);
  }
}

int main() {
#ifdef VW_TEST_HOOKS
  FijaRelojDePrueba();
#endif
  vw::RespuestaCGI respuesta;
  try {
    vw::TWMVornaWeb modulo;
    vw::PeticionCGI peticion = vw::LeePeticion();
    bool handled = false;
    modulo.WebModule1WebActionItem1Action(&peticion, respuesta, handled);
  } catch (...) {
    // Nothing may stop the answer from going out.
    respuesta = vw::RespuestaCGI{};
  }
  Escribe(vw::SerializaRespuesta(respuesta));
  return 0;
}
