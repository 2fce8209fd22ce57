// Model conditions, template tokens, the value reader of conditions and the
// hexadecimal text of attached bytes over arbitrary bytes: none may crash,
// recurse without bound or read outside its input. The first line of the
// input becomes the analysis's demographic values, so that comparisons can match.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/analisis.h"
#include "core/listatextos.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "web/log.h"

using namespace vw;

namespace {

// A session without a database (its file does not exist): the loaded records
// are filled by hand.
Tnucleus& Sesion() {
  static Tnucleus* n = [] {
    const std::string dir = std::filesystem::temp_directory_path().string() + "/vw_fuzz_condicion/";
    std::filesystem::create_directories(dir);
    TListaTextos ini;
    ini.SetText("base=sqlite3://db=" + dir + "no-existe.db\nT3000='3000-01-01 00:00:00'\n");
    ini.SaveToFile(dir + "nucleus.ini");
    FijaRutaPrograma(dir + "vornaweb");
    RegLOG().SetFichero(dir + "VORNAWEB");
    return new Tnucleus();
  }();
  return *n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s(reinterpret_cast<const char*>(data), size);
  Tnucleus& n = Sesion();
  const size_t salto = s.find('\n');
  const std::string_view valor = salto == std::string_view::npos ? std::string_view() : s.substr(0, salto);
  const std::string condicion(salto == std::string_view::npos ? s : s.substr(salto + 1));
  for (int i = 0; i < 30; ++i) n.Adatos.Demos[i] = i % 3 == 0 ? std::string(valor) : "";
  n.Adatos.sid = std::to_string(valor.size() * 1000);
  n.Paciente.fnac = std::string(valor.substr(0, 8));
  n.Paciente.sexo = std::string(valor.substr(0, 1));

  n.MiraCondicion(condicion);
  n.MiraCondicion(std::string(s));
  const std::string token = n.DevuelveToken(condicion);
  if (token.size() == 1 && token[0] == '\0' && condicion == "pid") __builtin_trap();

  // The value reader always shortens the list.
  std::string lista(s);
  for (size_t vueltas = 0; !lista.empty(); ++vueltas) {
    const size_t antes = lista.size();
    SacaUno(lista);
    if (lista.size() >= antes && !lista.empty()) __builtin_trap();
    if (vueltas > size + 1) __builtin_trap();
  }

  // Two digits a byte, a line break every 40 bytes, the ends trimmed.
  size_t ini = 0, fin = s.size();
  while (ini < fin && static_cast<unsigned char>(s[ini]) <= ' ') ++ini;
  while (fin > ini && static_cast<unsigned char>(s[fin - 1]) <= ' ') --fin;
  const size_t bytes = fin - ini;
  const std::string hex = PasaBinario(s);
  if (hex.size() != 2 * bytes + (bytes ? 2 * ((bytes - 1) / 40) : 0)) __builtin_trap();

  if (size >= 8) {
    uint32_t a = 0, b = 0;
    for (size_t i = 0; i < 4; ++i) a = a * 256 + data[i], b = b * 256 + data[4 + i];
    EdadAnalisis(static_cast<int>(a), static_cast<int>(b));
    EdadAniosAnalisis(static_cast<int>(a), static_cast<int>(b));
  }
  return 0;
}
