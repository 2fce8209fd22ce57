// The page tags of the analysis listings, called first by the tag handler.
#include "listings/etiquetas_listados.h"

#include "listings/listado.h"
#include "listings/monitor.h"
#include "web/oxcomun.h"

namespace vw {

bool EtiquetaListados(TDMVORNAWEB& dm, const std::string& etiqueta, std::string& reemplazo) {
  if (etiqueta == "LISTA") {
    if (ModoListado(dm) == 'A')
      HazListado2(dm, reemplazo);
    else
      HazListado(dm, reemplazo);
  } else if (etiqueta == "INFORMES") {
    ListaUltimos(dm, reemplazo);
  } else if (etiqueta == "MONITOR") {
    HazMonitor(dm, reemplazo);
  } else if (etiqueta == "LISTAESTADO") {
    ListaEstado(dm, reemplazo);
  } else {
    return false;
  }
  return true;
}

}  // namespace vw
