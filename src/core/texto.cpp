// Text and markup helpers.
#include "core/texto.h"

#include "core/plataforma.h"

namespace vw {

namespace {
// Length of the allowed tag that opens at s[i] ('<'), 0 when it is not one.
size_t TagPermitido(std::string_view s, size_t i, std::string& tag) {
  size_t fin = s.find('>', i + 1);
  if (fin == std::string_view::npos || fin - (i + 1) > 5) return 0;
  std::string nombre = MayusculasAnsi(s.substr(i + 1, fin - i - 1));
  static const char* const kTags[] = {"B", "U", "I", "BR", "SUB", "SUP",
                                      "/B", "/U", "/I", "/BR", "/SUB", "/SUP"};
  for (const char* t : kTags)
    if (nombre == t) {
      tag = "<" + nombre + ">";
      return fin - i + 1;
    }
  return 0;
}
}  // namespace

std::string TrataHTML(std::string_view s) {
  std::string r;
  r.reserve(s.size() + s.size() / 8 + 8);
  bool anteriorControl = true;  // the first character counts as following one
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool control = c < 32;
    if (c == '\r') {
      r += "<BR>";
    } else if (control) {
      if (!anteriorControl) r += static_cast<char>(c);
    } else if (c == '"') {
      r += "&quot;";
    } else if (c == '&') {
      r += "&amp;";
    } else if (c == '>') {
      r += "&gt;";
    } else if (c == 160) {
      r += "&nbsp;";
    } else if (c == '<') {
      std::string tag;
      size_t n = TagPermitido(s, i, tag);
      if (n) {
        r += tag;
        i += n - 1;
      } else {
        r += "&lt;";
      }
    } else {
      r += static_cast<char>(c);
    }
    anteriorControl = control;
  }
  return r;
}

}  // namespace vw
