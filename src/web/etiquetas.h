// The tags of the page templates, spread over units by concern. Each unit
// adds its tags to the one table that the tag event looks names up in (names
// in upper case); a tag not in the table gives nothing.
#pragma once
#include <string>
#include <unordered_map>

#include "core/listatextos.h"

namespace vw {

class TDMVORNAWEB;
class TPageProducer;

// One tag: the data module, the producer that met it and its parameters; the
// result replaces the tag.
using TEtiqueta = std::string (*)(TDMVORNAWEB& dm, TPageProducer& emisor, const TListaTextos& parametros);
using TTablaEtiquetas = std::unordered_map<std::string, TEtiqueta>;

// The user record, the request and the installation (web/etiquetas.cpp).
void EtiquetasUsuario(TTablaEtiquetas& tabla);
// Buttons and form controls (web/etiquetas_formularios.cpp).
void EtiquetasFormularios(TTablaEtiquetas& tabla);
// Page pieces: header, catalogue body, main menu, debug table, owner line
// (web/etiquetas_pagina.cpp).
void EtiquetasPagina(TTablaEtiquetas& tabla);
// Lists built by other units (web/etiquetas_listas.cpp).
void EtiquetasListas(TTablaEtiquetas& tabla);

// The product caption (tags "VERSION" and "DEBUG").
std::string TituloProducto();

// The field tag: "_" and a field name, with an optional sub-name or ":" and a
// format letter ("E": the value as a date integer).
std::string EtiquetaCampo(TDMVORNAWEB& dm, const std::string& campo, const TListaTextos& parametros);

}  // namespace vw
