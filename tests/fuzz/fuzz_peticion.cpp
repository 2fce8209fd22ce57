// Fuzz target: the CGI request reader over arbitrary query strings, content
// types and bodies.
#include <cstdint>
#include <string>

#include "web/peticion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  // Layout: method byte, then content type, query and body separated by NUL.
  if (s.empty()) return 0;
  const char* metodo = (s[0] & 1) ? "POST" : "GET";
  s.erase(0, 1);
  size_t a = s.find('\0');
  std::string tipo = s.substr(0, a);
  std::string resto = a == std::string::npos ? std::string() : s.substr(a + 1);
  size_t b = resto.find('\0');
  std::string query = resto.substr(0, b);
  std::string cuerpo = b == std::string::npos ? std::string() : resto.substr(b + 1);
  std::string largo = std::to_string(cuerpo.size());
  size_t pos = 0;
  vw::LeePeticion(
      [&](const char* n) -> std::string {
        std::string_view v(n);
        if (v == "REQUEST_METHOD") return metodo;
        if (v == "CONTENT_TYPE") return tipo;
        if (v == "QUERY_STRING") return query;
        if (v == "CONTENT_LENGTH") return largo;
        return {};
      },
      [&](char* buf, size_t n) {
        size_t k = std::min(n, cuerpo.size() - pos);
        std::copy_n(cuerpo.data() + pos, k, buf);
        pos += k;
        return k;
      });
  return 0;
}
