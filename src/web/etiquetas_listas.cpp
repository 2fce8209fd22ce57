// Tags that insert whole lists made by the listing, form and administration
// units. A list whose builder is not part of this program yet gives nothing.
#include "web/etiquetas.h"
#include "web/oxcomun.h"

namespace vw {

namespace {
std::string Nada(TDMVORNAWEB&, TPageProducer&, const TListaTextos&) { return {}; }
}  // namespace

void EtiquetasListas(TTablaEtiquetas& t) {
  // "LISTA", "INFORMES", "MONITOR" and "LISTAESTADO" come with the listings.
  t["DIR"] = Nada;         // HazDirector: the documents directory
  t["LISTAPET"] = Nada;    // ListaPet: request mailbox by date
  t["LISTAPETLT"] = Nada;  // ListaPetLT: requests of a search
  t["CITAS"] = Nada;       // ListaCitas: a patient's requests
  t["CITACION"] = Nada;    // PintaHoja(DESPLAZA): the request sheet
  t["LISTACAT"] = Nada;    // HazCatalogo(1)
  t["LISTACAT2"] = Nada;   // HazCatalogo(0)
  t["LISTACATM"] = Nada;   // HazCatalogoM: microbiology tests
  t["GRUPOSLIS"] = Nada;   // ListaGrupos
  t["USRLIS"] = Nada;      // ListaUSR
}

}  // namespace vw
