// Fuzz target for scripts: the input is a script run against a host that
// answers a few names, lets four of them be written, and accepts messages and
// functions. Files go to a private temporary folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/plataforma.h"
#include "core/traductor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool iniciado = [] {
    std::string dir = "/tmp/vw_fuzz_traductor_" + std::to_string(getpid()) + "/";
    vw::CreaDirectorio(dir);
    vw::FijaRutaPrograma(dir + "vornaweb");
    return true;
  }();
  (void)iniciado;
  std::map<std::string, std::string> host = {
      {"FIRMA", "[$FIRMA]"}, {"FONDO", ""}, {"PFX", ""}, {"PFXPASSWORD", ""},
      {"demo3", "HOSP1"},    {"edad", "42"}, {"nombre", "Ana"}, {"valor", "<5"}};
  vw::xTraductor t;
  // Small bounds keep every run short; the bounds themselves are what is tested.
  t.MaxPasos = 200000;
  t.MaxMemoria = 1 << 20;
  t.OnDatos = [&](const std::string& nombre, bool escribir) -> std::string* {
    std::string n = vw::MayusculasAnsi(nombre);
    if (n == "FIRMA" || n == "FONDO" || n == "PFX" || n == "PFXPASSWORD") return &host[n];
    if (escribir) return nullptr;
    auto it = host.find(vw::MinusculasAnsi(nombre));
    return it == host.end() ? nullptr : &it->second;
  };
  t.OnMensaje = [](const std::string&) {};
  t.OnFuncion = [](const std::string&, const std::string& x) { return x.size() % 2 == 0; };
  std::string script(reinterpret_cast<const char*>(data), size);
  bool ok = t.Traduce(script);
  if (ok != (t.PosicionError() == 0)) __builtin_trap();
  if (!ok && t.Mensaje().empty()) __builtin_trap();
  return 0;
}
