// Numbered temporary files. The counter row CONSTS SISTEMA/TEMPORAL is
// incremented and read in one statement, so two processes never get the same
// number, and the file is created exclusively, so a name that exists already
// (left by a counter that was reset, or by an engine that cannot do both at
// once) is never handed out twice.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "core/ficheros.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/texto.h"
#include "web/log.h"

namespace vw {
namespace {
constexpr long long kMaximoTemporal = 100000000;
constexpr int kIntentos = 1000;
}  // namespace

long long Tnucleus::SiguienteTemporal() {
  const std::string donde = " WHERE BLOQUE='SISTEMA' AND ITEMS='TEMPORAL'";
  for (int intento = 0; intento < 3; ++intento) {
    if (!sinReturning_) {
      try {
        TConsulta c = Consulta(
            "UPDATE CONSTS SET VALORN=CASE WHEN VALORN IS NULL OR VALORN<0 OR VALORN>=" +
                std::to_string(kMaximoTemporal) + " THEN 1 ELSE VALORN+1 END" + donde + " RETURNING VALORN",
            {}, 1);
        if (!c.Vacia()) return std::strtoll(c.Texto(0, 0).c_str(), nullptr, 10);
      } catch (const std::exception& e) {
        // An engine without UPDATE ... RETURNING: read, then increment.
        RegLOG().Registra(std::string("Contador temporal sin RETURNING: ") + e.what());
        sinReturning_ = true;
      }
    }
    if (sinReturning_) {
      std::string leido = LeeDato("SELECT VALORN FROM CONSTS" + donde);
      if (!leido.empty()) {
        long long v = std::strtoll(leido.c_str(), nullptr, 10);
        if (v > kMaximoTemporal || v < 0) {
          EjecutaQuery("UPDATE CONSTS SET VALORN=1" + donde);
          return 1;
        }
        EjecutaQuery("UPDATE CONSTS SET VALORN=VALORN+1" + donde);
        return v + 1;
      }
    }
    // No counter row yet: the first one made starts at 1. Another process may
    // make it at the same moment; the key refuses the second, which then
    // increments the row the first made.
    try {
      EjecutaQuery(
          "INSERT INTO CONSTS (BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN,LIBRE) VALUES "
          "('SISTEMA','TEMPORAL','Fichero Temporal','',1,null)");
      return 1;
    } catch (const std::exception&) {
    }
  }
  throw std::runtime_error("No se puede leer el contador de ficheros temporales");
}

std::string Tnucleus::FicheroTemporal() {
  std::string dir = DirectorioTemporal();
  if (dir.empty()) throw std::runtime_error("No se puede crear el directorio temporal");
  for (int intento = 0; intento < kIntentos; ++intento) {
    long long n = SiguienteTemporal();
    std::string nombre = Formatea("%s%.8d.tmp", {dir, n});
    int fd = open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (fd >= 0) {
      close(fd);
      return nombre;
    }
    if (errno != EEXIST) throw std::runtime_error("No se puede crear el fichero temporal " + nombre);
  }
  throw std::runtime_error("No queda ningún nombre libre para ficheros temporales");
}

}  // namespace vw
