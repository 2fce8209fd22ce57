// Phonetic keys over arbitrary bytes: never crash, and the results keep their
// documented shapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "listings/soundex.h"

using namespace vw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s(reinterpret_cast<const char*>(data), size);

  std::string clave = selector2(s);
  if (!clave.empty() && (clave.front() == ' ' || clave.back() == ' ')) __builtin_trap();
  if (clave.find("  ") != std::string::npos) __builtin_trap();
  // The key of a key is itself: the folding and the particles are settled.
  if (selector2(clave) != clave) __builtin_trap();
  if (selector(s) != clave.substr(0, 50)) __builtin_trap();

  std::string codigo = sndx(s);
  if (codigo.size() > 20) __builtin_trap();
  std::string patron = sndx2(s);
  if (patron.size() > 20 || (codigo.empty() != patron.empty())) __builtin_trap();
  return 0;
}
