// Status letters of a result.
#include "core/analisis_estado.h"

#include "core/texto.h"

namespace vw {

namespace {
// The zero character never belongs to any set.
bool En(char c, std::string_view letras) { return c != '\0' && letras.find(c) != std::string_view::npos; }
}  // namespace

char EstadoLeido(std::string_view status) {
  std::string_view t = Trim(status);
  // E.g. "  V " gives 'V'; a blank status gives 'P', which EsPendiente counts as pending.
  return t.empty() ? 'P' : t.front();
}

char EstadoImpreso(char estado) {
  switch (estado) {
    case 'G': return 'H';
    case 'J': return 'h';
    case 'V': return 'I';
    case 'W': return 'Y';
    case 'v': return 'i';
    case 'w': return 'y';
    // Printed letters are not changed, so printing twice gives the same letter.
    default: return estado;
  }
}

bool EsPendiente(char estado) { return En(estado, "PdDFRr"); }
// The sets overlap: 'Y', for one, is validated, printed and provisional.
bool EsValidado(char estado) { return En(estado, "GHIJVWYhivwy"); }
bool EsImpreso(char estado) { return En(estado, "HIYhiy"); }
bool EsProvisional(char estado) { return En(estado, "JWYhwy"); }
bool EsNuevo(char estado) { return En(estado, "GJVWvw"); }

}  // namespace vw
