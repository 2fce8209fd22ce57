// The web data module: creation, initialisation and the request's dispatch.
#include "web/oxcomun.h"

#include <unistd.h>

#include "core/plataforma.h"
#include "web/log.h"

namespace vw {

TDMVORNAWEB* DMVORNAWEB = nullptr;

TDMVORNAWEB::TDMVORNAWEB() = default;

TDMVORNAWEB::~TDMVORNAWEB() {
  if (DMVORNAWEB == this) DMVORNAWEB = nullptr;
}

void TDMVORNAWEB::Inicializa(bool) {
  DirPrograma = DirectorioPrograma();
  if (chdir(DirPrograma.c_str()) == 0) RegLOG().Registra("Directorio actual: " + DirPrograma);
  DirPlantillas = DirPrograma;
  DirTemporal = DirPrograma + "tmp/";
  CreaDirectorio(DirTemporal);
  DirPDF = DirPrograma + "pdf/";
  RegLOG().Registra(DirPrograma);
  std::string arriba = DirPrograma.substr(0, DirPrograma.size() - 1);
  DirSesion = ExtraeDirectorio(arriba) + "sesion/";
  PrefijoPDF = "pdf/";
}

void TDMVORNAWEB::Procesa() {}

}  // namespace vw
