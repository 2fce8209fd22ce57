// The page tags of the analysis listings: "LISTA", "INFORMES", "MONITOR" and
// "LISTAESTADO".
#pragma once
#include <string>

namespace vw {

class TDMVORNAWEB;

// Fills `reemplazo` for a tag of the listings (name in capitals) and answers
// true; false for any other tag.
bool EtiquetaListados(TDMVORNAWEB& dm, const std::string& etiqueta, std::string& reemplazo);

}  // namespace vw
