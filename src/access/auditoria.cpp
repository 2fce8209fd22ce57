// Audit rows: LOPD1 for every log-in attempt, LOPD2 for every report handed
// out. A row that cannot be written is logged and never stops the request.
#include "core/consulta.h"
#include "core/fechas.h"
#include "core/nucleus.h"
#include "core/reloj.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

// Writes one LOPD1 row with the current instant, the CodigoPersona held in USRWEB at the time of
// the call, the terminal and the status. Any std::exception from the insert is only logged, so the
// caller carries on as if it had been written.
void TDMVORNAWEB::LOPD1(const std::string& ip, int status) {
  try {
    Tnucleus& n = Nucleo();
    n.EjecutaQuery("INSERT INTO LOPD1 (CUANDO,QUIEN,TERMINAL,STATUS) VALUES (:CUANDO,:QUIEN,:TERMINAL,:STATUS)",
                   {TParametro::Texto("CUANDO", n.FechaSQL(Ahora())), TParametro::Texto("QUIEN", USRWEB.CodigoPersona),
                    TParametro::Texto("TERMINAL", ip), TParametro::Entero("STATUS", status)});
  } catch (const std::exception& e) {
    RegLOG().RegistraFMT("Error (%s) registrando (%s) - (%s) en LOPD1", e.what(), USRWEB.CodigoPersona.c_str(),
                         ip.c_str());
  }
}

// The instant is taken before the try so that, on failure, the logged message shows the same time
// the row would have carried. MODULO is always 'W'. The message names USRWEB.Codigo rather than
// CodigoPersona.
void TDMVORNAWEB::LOPD2(int sid, int fecha) {
  const double ahora = Ahora();
  try {
    Tnucleus& n = Nucleo();
    n.EjecutaQuery("INSERT INTO LOPD2 (CUANDO,QUIEN,FECHA,SID,MODULO) VALUES (:CUANDO,:QUIEN,:FECHA,:SID,'W')",
                   {TParametro::Texto("CUANDO", n.FechaSQL(ahora)), TParametro::Texto("QUIEN", USRWEB.CodigoPersona),
                    TParametro::Entero("FECHA", fecha), TParametro::Entero("SID", sid)});
  } catch (const std::exception& e) {
    RegLOG().RegistraFMT("Error (%s) registrando auditoría (%s %s %d - %s)", e.what(), USRWEB.Codigo.c_str(),
                         InstanteToSTRFH(ahora).c_str(), sid, FechaToStr(fecha).c_str());
  }
}

}  // namespace vw
