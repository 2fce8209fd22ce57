// TParametrosGrupo: the group parameters (the PARAMETROS text of a web group),
// name=value lines holding the group's rights and restrictions. The one reader
// and writer of that format: log-in, the listings and the group form share it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/listatextos.h"

namespace vw {

// One named filter of a group: "FILTROn=name=condition\SQL".
struct FiltroGrupo {
  int numero = 0;         // n of "FILTROn"
  std::string nombre;     // text before the first "="
  std::string condicion;  // the condition as the administrator wrote it
  std::string sql;        // the condition in SQL (after the first "\")
};

class TParametrosGrupo {
 public:
  TParametrosGrupo() = default;
  explicit TParametrosGrupo(std::string_view texto) { PonTexto(texto); }

  void PonTexto(std::string_view texto);
  // The lines joined with CR LF, as stored.
  std::string Texto() const { return lineas_.Text(); }
  const TListaTextos& Lineas() const { return lineas_; }

  // Value of a key (case ignored); empty when missing.
  std::string Valor(std::string_view clave) const { return lineas_.Values(clave); }
  // A switch: on when its value begins with "S".
  bool Activo(std::string_view clave) const;
  // Sets a key; an empty value removes it.
  void Pon(std::string_view clave, std::string_view valor) { lineas_.SetValue(clave, valor); }

  // "PETICIONES" begins with "S": may place requests.
  bool PuedePedir() const { return Activo("PETICIONES"); }
  // Reports may be seen unless "PETICIONES" begins with "I".
  bool PuedeVerInformes() const;

  // The non-empty filters FILTRO0 to FILTRO9, in order.
  std::vector<FiltroGrupo> Filtros() const;
  // The user's filter list: "name=SQL" of each filter joined by "\".
  std::string FiltrosUsuario() const;
  // Removes every FILTROn key and writes one per entry, numbered from 0, as
  // "name=condition\SQL".
  void PonFiltros(const std::vector<FiltroGrupo>& filtros);

 private:
  TListaTextos lineas_;
};

// The condition of the first entry of a user's filter list ("name=SQL\..."):
// the text after its first "=", empty without one.
std::string PrimerFiltro(std::string_view filtrosUsuario);

// True when every comma-separated entry of a DEMOSL value is DEMO0 to DEMO9
// (an empty value is valid).
bool DemosLValido(std::string_view demosl);

}  // namespace vw
