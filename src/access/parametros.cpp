// Group parameters: reading and writing the name=value lines of a group.
#include "access/parametros.h"

#include "core/plataforma.h"
#include "core/texto.h"

namespace vw {

void TParametrosGrupo::PonTexto(std::string_view texto) {
  // Replaces every previous line. Deleting from the end keeps the indexes not yet visited valid.
  lineas_.SetText(texto);
  // Blank lines carry nothing and would only grow the stored text.
  for (size_t i = lineas_.Count(); i-- > 0;)
    if (Trim(lineas_[i]).empty()) lineas_.Delete(i);
}

bool TParametrosGrupo::Activo(std::string_view clave) const {
  std::string v = Valor(clave);
  // Only an upper-case 'S' as the first character counts, so "Si" is on, while "s" and "" are off.
  return !v.empty() && v[0] == 'S';
}

bool TParametrosGrupo::PuedeVerInformes() const {
  std::string v = Valor("PETICIONES");
  // Reports are visible unless PETICIONES starts with 'I', including when it is empty.
  return v.empty() || v[0] != 'I';
}

// Reads FILTRO0 to FILTRO9, skipping gaps and keeping each number. The text before the first
// backslash splits at its first '='. For example, "Centro=C1\CENTRO='1'" gives nombre "Centro",
// condicion "C1" and sql "CENTRO='1'".
std::vector<FiltroGrupo> TParametrosGrupo::Filtros() const {
  std::vector<FiltroGrupo> r;
  for (int i = 0; i <= 9; ++i) {
    std::string v = Valor("FILTRO" + std::to_string(i));
    if (v.empty()) continue;
    FiltroGrupo f;
    f.numero = i;
    size_t barra = v.find('\\');
    std::string escrito = v.substr(0, barra);
    f.sql = barra == std::string::npos ? std::string() : v.substr(barra + 1);
    size_t igual = escrito.find('=');
    f.nombre = escrito.substr(0, igual);
    f.condicion = igual == std::string::npos ? std::string() : escrito.substr(igual + 1);
    r.push_back(std::move(f));
  }
  return r;
}

std::string TParametrosGrupo::FiltrosUsuario() const {
  std::string r;
  // Each filter becomes "name=sql", dropping its condicion, joined by backslashes: "A=x\B=y".
  for (const auto& f : Filtros()) r += "\\" + f.nombre + "=" + f.sql;
  if (!r.empty()) r.erase(0, 1);
  return r;
}

void TParametrosGrupo::PonFiltros(const std::vector<FiltroGrupo>& filtros) {
  // Removes every FILTRO key followed only by digits (at least one), in any case, so stale entries
  // cannot survive.
  for (size_t i = lineas_.Count(); i-- > 0;) {
    std::string n = lineas_.Names(i);
    if (n.size() > 6 && IgualesSinCaso(std::string_view(n).substr(0, 6), "FILTRO") &&
        n.find_first_not_of("0123456789", 6) == std::string::npos)
      lineas_.Delete(i);
  }
  // Renumbers from 0 in vector order, closing gaps. Filtros reads back only FILTRO0 to FILTRO9.
  int j = 0;
  for (const auto& f : filtros)
    Pon("FILTRO" + std::to_string(j++), f.nombre + "=" + f.condicion + "\\" + f.sql);
}

// Returns the text after '=' in the first backslash-separated entry, for example "A=x\B=y" → "x".
// It returns "" when that entry has no '='.
std::string PrimerFiltro(std::string_view filtrosUsuario) {
  std::string_view primero = filtrosUsuario.substr(0, filtrosUsuario.find('\\'));
  size_t igual = primero.find('=');
  return igual == std::string_view::npos ? std::string() : std::string(primero.substr(igual + 1));
}

// Each comma field must be exactly "DEMO" plus one digit, case-sensitively. "DEMO1,DEMO3" passes,
// while "DEMO10" and "demo1" fail. An empty text is valid.
bool DemosLValido(std::string_view demosl) {
  if (demosl.empty()) return true;
  int n = NCampos(demosl, ',');
  for (int i = 1; i <= n; ++i) {
    std::string e = ExtraeCampo(demosl, i, ',');
    if (e.size() != 5 || e.compare(0, 4, "DEMO") != 0 || e[4] < '0' || e[4] > '9')
      return false;
  }
  return true;
}

}  // namespace vw
