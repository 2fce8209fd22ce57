// The listing's readers of outside text (the request's demographic
// condition, PRUEBAS texts, history-number formats from the database, line
// fields, column lists) and its writers of CSV cells and script strings, over
// arbitrary bytes: never crash, and their results keep their shapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "listings/listado.h"
#include "listings/monitor.h"

using namespace vw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s(reinterpret_cast<const char*>(data), size);

  std::string columna, valor;
  if (LeeCondDemos(s, columna, valor)) {
    if (columna.size() != 5 || columna.rfind("DEMO", 0) != 0) __builtin_trap();
    if (valor.size() + 8 != s.size()) __builtin_trap();
  }
  for (const std::string& e : EntradasPruebas(s))
    if (e.empty() || e.find('\\') != std::string::npos) __builtin_trap();
  std::string plano = QuitaHtml(s);
  if (plano.find('\\') != std::string::npos || plano.find('+') != std::string::npos) __builtin_trap();
  HazPruebas2(s);
  for (const ColumnaListado& c : ColumnasDeTexto(s))
    if (c.indice < 0 || c.indice > 14) __builtin_trap();

  std::string linea = CampoLinea(s, true);
  if (linea.find('|') != std::string::npos || linea.find('^') != std::string::npos) __builtin_trap();
  if (CamposLinea(s).empty()) __builtin_trap();

  std::string celda = CeldaCSV(s);
  if (celda.size() < 2 || celda.front() != '"' || celda.back() != '"') __builtin_trap();
  const char c1 = celda.size() > 2 ? celda[1] : '\0';
  if (c1 == '=' || c1 == '+' || c1 == '-' || c1 == '@') __builtin_trap();
  for (unsigned char c : TextoJS(s))
    if (c == '\'' || c == '"' || c == '<' || c == '>' || c == '&' || c >= 0x80) __builtin_trap();

  // First line a history number, the rest its formats.
  size_t fin = s.find('\n');
  std::string pid(s.substr(0, fin));
  auto lista = ListaPID(pid, fin == std::string_view::npos ? std::string_view() : s.substr(fin + 1));
  if (lista.empty() || lista[0] != pid) __builtin_trap();

  Ventana v = VentanaListado(static_cast<long>(size), size ? static_cast<long>(data[0]) * 7 - 300 : 0, 20);
  if (size > 0 && (v.primero < 0 || v.ultimo >= static_cast<long>(size) || v.ultimo - v.primero >= 20))
    __builtin_trap();
  return 0;
}
