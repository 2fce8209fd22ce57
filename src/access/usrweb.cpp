// The user record of the request.
#include "access/usrweb.h"

namespace vw {

void TUSRWEB::Limpia() {
  bool valida = Valida, conLogo = ConLogo;
  *this = TUSRWEB{};
  Valida = valida;
  ConLogo = conLogo;
}

}  // namespace vw
