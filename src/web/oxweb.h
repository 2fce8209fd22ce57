// TWMVornaWeb: the web module, the outer shell of a request. It hands the
// request's fields to the web data module, lets it dispatch, and chooses the
// answer: an HTML page, or a PDF (as a rule through the wrapper page).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "web/oxcomun.h"
#include "web/peticion.h"

namespace vw {

struct RespuestaCGI {
  int estado = 200;
  std::string tipo;    // content type; empty when no content was set
  std::string cuerpo;  // bytes of the answer
};

class TWMVornaWeb {
 public:
  using Fabrica = std::function<std::unique_ptr<TDMVORNAWEB>()>;

  // `fabrica` makes the data module of each request (tests give a double).
  explicit TWMVornaWeb(Fabrica fabrica = {});

  void WebModuleCreate();
  // The "Defecto" action: handles every request path.
  void WebModule1WebActionItem1Action(const PeticionCGI* peticion, RespuestaCGI& respuesta,
                                      bool& handled);

 private:
  Fabrica fabrica_;
};

// Writes the answer in CGI form (status line, headers, body).
std::string SerializaRespuesta(const RespuestaCGI& r);

}  // namespace vw
