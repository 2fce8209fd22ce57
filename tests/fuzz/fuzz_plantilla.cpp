// Page templates over arbitrary bytes: the producer never crashes, reads
// outside its input or loops, and text without tags comes out unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "web/productor.h"

using namespace vw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s(reinterpret_cast<const char*>(data), size);
  TPageProducer p;
  p.OnHTMLTag = [&](TPageProducer&, const std::string& nombre, const TListaTextos& param, std::string& r) {
    if (nombre.empty()) __builtin_trap();
    r = param.Values("X");
  };
  std::string r = p.ContentFromString(s);
  if (s.find("<#") == std::string_view::npos && r != s) __builtin_trap();
  ParametrosEtiqueta(s);
  return 0;
}
