// The patient of an analysis (PACIENTE) and the age that the analysis shows.
#include "core/analisis.h"
#include "core/listatextos.h"
#include "core/nucleus.h"
#include "core/texto.h"

namespace vw {

// E.g. 19800315 to 20040910: d is 240595, "24a"; 20230815 to 20240310: d is 9495, no year, month
// parts 310 < 815 give (310 + 1200 - 815) / 100 = 6, "6m"; 20240301 to 20240320 falls to the day
// count.
std::string EdadAnalisis(Fecha fnac, Fecha fecha) {
  if (fnac <= 0) return {};
  const long long d = static_cast<long long>(fecha) - fnac;
  if (d <= 0) return {};
  const long long anios = d / 10000;
  if (anios >= 1) return std::to_string(anios) + "a";
  // Month-and-day parts; a later day of the year in the birth date borrows a year.
  const int mdFecha = fecha % 10000, mdNacimiento = fnac % 10000;
  const int meses = (mdFecha + (mdFecha < mdNacimiento ? 1200 : 0) - mdNacimiento) / 100;
  if (meses >= 1) return std::to_string(meses) + "m";
  return std::to_string(DiasEntreFechas(fnac, fecha)) + "d";
}

double EdadAniosAnalisis(Fecha fnac, Fecha fecha) {
  if (fnac <= 0) return 0;
  // A difference of yyyymmdd numbers, not a calendar fraction: 240595 gives 24.0595.
  return (static_cast<double>(fecha) - fnac) / 10000.0;
}

// vigente false reads every version, highest baja first, so row 0 is the latest; the sex defaults
// to "X" and Extras 0 to 4 come from the EXTRA columns, 5 to 9 from the EXTRAS keys "0" to "4".
bool Tnucleus::LeePaciente(const std::string& pid, bool vigente) {
  Paciente = TPaciente{};
  const std::string sql = "select * from paciente where pid=:PID\n" +
                          (vigente ? "and baja=" + T3000 : std::string("order by baja desc"));
  TConsulta c = Consulta(sql, {TParametro::Texto("PID", pid)}, 1);
  const bool encontrado = !c.Vacia();
  Paciente.compac = c.Texto(0, "COMPAC");
  Paciente.xpid = c.Texto(0, "XPID");
  Paciente.pid = c.Texto(0, "PID");
  Paciente.fnac = c.Texto(0, "FNAC");
  Paciente.sexo = c.Texto(0, "SEXO");
  if (Paciente.sexo.empty()) Paciente.sexo = "X";
  Paciente.ape1 = c.Texto(0, "APE1");
  Paciente.ape2 = c.Texto(0, "APE2");
  Paciente.nombre = c.Texto(0, "NOMBRE");
  TListaTextos extras;
  extras.SetText(c.Texto(0, "EXTRAS"));
  for (int i = 0; i < 5; ++i) {
    Paciente.Extras[i] = c.Texto(0, "EXTRA" + std::to_string(i));
    Paciente.Extras[5 + i] = extras.Values(std::to_string(i));
  }
  return encontrado;
}

}  // namespace vw
