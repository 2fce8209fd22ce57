// The tag event of the page producers: the tags of the user record and of
// the request. Every value from the request, the session or the database is
// written escaped.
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
  if (nombre.size() != prefijo.size() + 1) return -1;
  char c = nombre.back();
  return c >= '0' && c <= '0' + maximo ? c - '0' : -1;
}
}  // namespace

void TDMVORNAWEB::PageProducerHTMLTag(TPageProducer&, const std::string& nombre, const TListaTextos&,
                                      std::string& reemplazo) {
  const std::string t = MayusculasAnsi(nombre);
  if (EtiquetaListados(*this, t, reemplazo)) return;
  const TUSRWEB& u = USRWEB;
  if (t == "SESIONID")
    reemplazo = TrataHTML(u.SesionID);
  else if (t == "ACCIONID")
    reemplazo = TrataHTML(u.AccionID);
  else if (t == "USR")
    reemplazo = TrataHTML(u.Codigo);
  else if (t == "GRUPO")
    reemplazo = TrataHTML(u.Grupo);
  else if (t == "DESCUSR")
    reemplazo = TrataHTML(u.Descripcion);
  else if (t == "DESCGRP")
    reemplazo = TrataHTML(u.DescGrupo);
  else if (t == "HORA")
    reemplazo = TrataHTML(u.UltimoAcceso);
  else if (t == "ERROR")
    reemplazo = TrataHTML(TextoError);
  else if (t == "AVISO")
    reemplazo = TrataHTML(TextoAviso);
  else if (t == "CONSULTA")
    reemplazo = TrataHTML(CamposWeb.Values("CONSULTA"));
  else if (t == "LABO")
    reemplazo = Nucleus ? TrataHTML(Nucleus->Labo_Nombre) : std::string();
  else if (t == "DIREXE")
    reemplazo = TrataHTML(DirPrograma);
  else if (t == "LOGINPAG")
    reemplazo = TrataHTML(Ajustes.Principal);
  else if (t == "DIRPDF")
    reemplazo = PrefijoPDF;
  else if (t == "VERSION")
    reemplazo = cambiaidioma(kTitulo);
  else if (t.rfind("DEMO", 0) == 0) {
    int i = Indice(t, "DEMO", 9);
    if (i >= 0) reemplazo = TrataHTML(Ajustes.Demos[static_cast<size_t>(i)]);
  } else if (t.rfind("EXTRA", 0) == 0) {
    int i = Indice(t, "EXTRA", 4);
    if (i >= 0 && Nucleus) reemplazo = TrataHTML(Nucleus->EXTRA[i]);
  }
}

}  // namespace vw
