// The tag event of the page producers, and the tags of the user record, the
// request and the installation. Every value from the request, the session or
// the database is written escaped.
#include "web/etiquetas.h"

#include "core/fechas.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/texto.h"
#include "listings/etiquetas_listados.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// The product caption shown by the tag "VERSION".
const char* const kTitulo = "VornaWeb - Resultados de Laboratorio";

// n for "PREFIXn" with one digit 0 to `maximo`; -1 otherwise.
int Indice(const std::string& nombre, std::string_view prefijo, int maximo) {
  // Only one character may follow the prefix; the caller checks the prefix itself. Examples:
  // "DEMO7" with maximo 9 gives 7, "DEMO10" gives -1, and "EXTRA5" with maximo 4 gives -1.
  if (nombre.size() != prefijo.size() + 1) return -1;
  char c = nombre.back();
  return c >= '0' && c <= '0' + maximo ? c - '0' : -1;
}

const TTablaEtiquetas& Tabla() {
  // Built once on first use; function-local static initialisation is thread-safe in C++11. Units
  // register in this order, so a later unit's entry with the same name would replace an earlier
  // one.
  static const TTablaEtiquetas tabla = [] {
    TTablaEtiquetas t;
    EtiquetasUsuario(t);
    EtiquetasFormularios(t);
    EtiquetasPagina(t);
    EtiquetasListas(t);
    return t;
  }();
  return tabla;
}

using P = const TListaTextos&;
using E = TPageProducer&;

}  // namespace

std::string TituloProducto() { return kTitulo; }

void EtiquetasUsuario(TTablaEtiquetas& t) {
  t["SESIONID"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.SesionID); };
  t["ACCIONID"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.AccionID); };
  t["USR"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.Codigo); };
  t["GRUPO"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.Grupo); };
  t["DESCUSR"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.Descripcion); };
  t["DESCGRP"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.DescGrupo); };
  t["HORA"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.USRWEB.UltimoAcceso); };
  t["ERROR"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.TextoError); };
  t["AVISO"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.TextoAviso); };
  t["CONSULTA"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.CamposWeb.Values("CONSULTA")); };
  t["LABO"] = [](TDMVORNAWEB& dm, E, P) {
    return dm.Nucleus ? TrataHTML(dm.Nucleus->Labo_Nombre) : std::string();
  };
  t["DIREXE"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTML(dm.DirPrograma); };
  t["LOGINPAG"] = [](TDMVORNAWEB& dm, E, P) { return TrataHTMLAtributo(dm.Ajustes.Principal); };
  t["DIRPDF"] = [](TDMVORNAWEB& dm, E, P) { return dm.PrefijoPDF; };
  t["VERSION"] = [](TDMVORNAWEB& dm, E, P) { return dm.cambiaidioma(kTitulo); };
}

std::string EtiquetaCampo(TDMVORNAWEB& dm, const std::string& campo, const TListaTextos& parametros) {
  // A first parameter starting with ':' selects a format letter; any other value is an upper-cased
  // sub-name passed to LeeCampo. With format E, the value is parsed as a date and printed as an
  // integer, and a value that does not parse gives "Error de Fecha".
  std::string primero = parametros.Count() > 0 ? parametros[0] : std::string();
  char formato = 0;
  std::string subnombre;
  if (!primero.empty() && primero[0] == ':')
    formato = primero.size() > 1 ? MayusculaAnsi(primero[1]) : 0;
  else
    subnombre = MayusculasAnsi(primero);
  std::string texto = dm.LeeCampo(campo, subnombre);
  if (formato == 'E') {
    Fecha f = StrToFecha(texto);
    return f > 0 ? std::to_string(f) : std::string("Error de Fecha");
  }
  return texto;
}

void TDMVORNAWEB::PageProducerHTMLTag(TPageProducer& emisor, const std::string& nombre,
                                      const TListaTextos& parametros, std::string& reemplazo) {
  // Lookup order: listing tags first, then "_" field tags, then the table, then DEMO0..9 from the
  // settings and EXTRA0..4 from Nucleus. A name matching none leaves reemplazo as the caller
  // passed it.
  const std::string t = MayusculasAnsi(nombre);
  if (t.empty()) return;
  if (EtiquetaListados(*this, t, reemplazo)) return;
  if (t[0] == '_') {
    reemplazo = EtiquetaCampo(*this, t.substr(1), parametros);
    return;
  }
  const TTablaEtiquetas& tabla = Tabla();
  auto it = tabla.find(t);
  if (it != tabla.end()) {
    reemplazo = it->second(*this, emisor, parametros);
  } else if (t.rfind("DEMO", 0) == 0) {
    int i = Indice(t, "DEMO", 9);
    if (i >= 0) reemplazo = TrataHTML(Ajustes.Demos[static_cast<size_t>(i)]);
  } else if (t.rfind("EXTRA", 0) == 0) {
    int i = Indice(t, "EXTRA", 4);
    // EXTRA tags give nothing without a Nucleus.
    if (i >= 0 && Nucleus) reemplazo = TrataHTML(Nucleus->EXTRA[i]);
  }
}

}  // namespace vw
