// The web data module: creation, destruction, wording substitutions and the
// check of group conditions.
#include "web/oxcomun.h"

#include <stdexcept>

#include "core/nucleus.h"
#include "core/texto.h"

namespace vw {

// The destructor clears this pointer only when it points to the module being destroyed.
TDMVORNAWEB* DMVORNAWEB = nullptr;

TDMVORNAWEB::TDMVORNAWEB() {
  USRWEB.Limpia();
  // Both producers share one tag handler, so tags inside headers and catalogue bodies resolve the
  // same way as page tags.
  auto etiqueta = [this](TPageProducer& emisor, const std::string& nombre, const TListaTextos& parametros,
                         std::string& reemplazo) { PageProducerHTMLTag(emisor, nombre, parametros, reemplazo); };
  PageProducer.OnHTMLTag = etiqueta;
  PPCabeza.OnHTMLTag = etiqueta;
  FLA.Tipo = TTipoFormula::tfLogica;
  FLA.Formato = TTipoFormato::tfNativo;
  FLA.OnVariable = [this](TFormula& emisor, const std::string& nombre, bool& existe) {
    return FLAVariable(emisor, nombre, existe);
  };
  LlenaAcciones();
}

TDMVORNAWEB::~TDMVORNAWEB() {
  if (DMVORNAWEB == this) DMVORNAWEB = nullptr;
}

// A line "A=B" replaces each B with A, one line at a time in file order, so later lines see the
// results of earlier ones. Lines with no "=" or a leading "=" are skipped.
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

std::string TDMVORNAWEB::FLAVariable(TFormula& emisor, const std::string& nombre, bool& existe) {
  return VariableDemografica(emisor, nombre, existe);
}

bool TDMVORNAWEB::CheckCond(std::string& condicion, std::string& mensaje) {
  Tnucleus& n = Nucleo();
  return CompruebaCondicion(FLA, condicion, mensaje, n.T3000, [&n](const std::string& sql) { n.Consulta(sql, {}, 1); });
}

// With no session, this raises runtime_error instead of returning null, so CheckCond and CuerpoCat
// stop before any query.
Tnucleus& TDMVORNAWEB::Nucleo() {
  if (!Nucleus) throw std::runtime_error("No hay conexión con la base de datos");
  return *Nucleus;
}

}  // namespace vw
