// LeeCampo: the display value of a request field for the field tags of the
// page templates, read from the request fields as they are.
#include "core/plataforma.h"
#include "core/texto.h"
#include "web/oxcomun.h"

namespace vw {

std::string TDMVORNAWEB::LeeCampo(const std::string& nombre, const std::string& subnombre) {
  if (subnombre.empty()) return TrataHTML(CamposWeb.Values(nombre));
  TListaTextos lineas;
  lineas.SetText(CamposWeb.Values(nombre));
  std::string valor = lineas.Values(subnombre);
  if (valor.empty()) valor = CamposWeb.Values(subnombre);
  std::string m = MayusculasAnsi(Trim(valor));
  if (m == "S" || m == "SI" || m == "SÍ") return "checked";
  return TrataHTML(valor);
}

}  // namespace vw
