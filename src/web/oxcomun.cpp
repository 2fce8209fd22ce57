// The web data module: creation, destruction, wording substitutions.
#include "web/oxcomun.h"

#include <stdexcept>

#include "core/nucleus.h"
#include "core/texto.h"

namespace vw {

TDMVORNAWEB* DMVORNAWEB = nullptr;

TDMVORNAWEB::TDMVORNAWEB() {
  USRWEB.Limpia();
  auto etiqueta = [this](TPageProducer& emisor, const std::string& nombre, const TListaTextos& parametros,
                         std::string& reemplazo) { PageProducerHTMLTag(emisor, nombre, parametros, reemplazo); };
  PageProducer.OnHTMLTag = etiqueta;
  PPCabeza.OnHTMLTag = etiqueta;
  LlenaAcciones();
}

TDMVORNAWEB::~TDMVORNAWEB() {
  if (DMVORNAWEB == this) DMVORNAWEB = nullptr;
}

std::string TDMVORNAWEB::cambiaidioma(std::string_view texto) const {
  std::string r(texto);
  if (!Traduccion) return r;
  for (const std::string& linea : Traduccion->Lineas()) {
    size_t p = linea.find('=');
    if (p == std::string::npos || p == 0) continue;
    r = CambiaCadena(std::string_view(linea).substr(p + 1), r, std::string_view(linea).substr(0, p));
  }
  return r;
}

Tnucleus& TDMVORNAWEB::Nucleo() {
  if (!Nucleus) throw std::runtime_error("No hay conexión con la base de datos");
  return *Nucleus;
}

}  // namespace vw
