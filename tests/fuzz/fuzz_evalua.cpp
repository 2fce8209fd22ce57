// Result evaluation over arbitrary range texts and values: no crash, no read
// outside the input, and answers of the documented shapes.
// Input: one byte for the sex code, one for the group, the value up to the
// first LF, the age up to the next LF, and the rest as the reference text
// (also used as option, translation and column lists).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/evalua.h"
#include "core/evalua_columnas.h"
#include "core/evalua_rango.h"
#include "core/evalua_referencia.h"
#include "core/listatextos.h"

using namespace vw;

namespace {
std::string_view Corta(std::string_view& s) {
  size_t p = s.find('\n');
  std::string_view r = s.substr(0, p);
  s = p == std::string_view::npos ? std::string_view() : s.substr(p + 1);
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string sexo(1, static_cast<char>(data[0]));
  int grupo = data[1] % 4;
  std::string_view resto(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string_view valor = Corta(resto);
  std::string_view edad = Corta(resto);
  std::string_view referencia = resto;

  char f = EsPato(sexo, edad, valor, grupo, referencia);
  if (!f || !std::strchr("-NHLIP<>", f)) __builtin_trap();
  if ((f == '-') != (valor.empty() || valor == "-")) __builtin_trap();

  TListaTextos lista;
  lista.SetText(referencia);
  std::string i = Interpreta(sexo, edad, valor, grupo, &lista, referencia);
  if (valor.empty() && !i.empty()) __builtin_trap();
  InterpretaComenta(sexo, edad, valor, grupo, &lista, referencia);

  std::string t = TextoPato(sexo, edad, referencia, grupo, &lista, &lista);
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) __builtin_trap();
  if (!RangoCompacto().empty() && RangoCompacto().find(':') == std::string::npos) __builtin_trap();
  TextoPato("X", "", referencia, 0, nullptr, nullptr);

  TFormatoImpresion c = HazFormatoImpresion(lista, &lista, valor, edad);
  if (c.columnas < 0 || c.fila.compare(c.fila.size() - 5, 5, "</TR>") != 0) __builtin_trap();

  RecorreLineas(referencia, [&](std::string_view linea) {
    ComprobaRango(valor, linea);
    ComprobaRangoI(valor, linea);
    ComprobaSexoEdad(sexo, edad, linea);
  });
  try {
    QuebradoToFloat(valor);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
