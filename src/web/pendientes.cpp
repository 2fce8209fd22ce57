// The work of units not yet part of this program. Each answers with a clear
// message on the error page until its unit defines it (and removes it here).
#include <stdexcept>

#include "web/oxcomun.h"

namespace vw {

namespace {
// Every member below calls this, and the exception reaches the request handler's catch, which
// shows the message on the error page.
[[noreturn]] void NoDisponible(const char* que) {
  throw std::runtime_error(std::string("Función no disponible todavía en este portal: ") + que);
}
}  // namespace

// The arguments are ignored; only the name of the missing work goes into the message.
void TDMVORNAWEB::HazInforme(int, int, const std::string&, char) { NoDisponible("informe de resultados"); }
void TDMVORNAWEB::HazLote(int, char) { NoDisponible("lote de informes"); }
void TDMVORNAWEB::HazPDF(int, int, const std::string&) { NoDisponible("documento adjunto"); }
// Because NoDisponible never returns, the members with a return type need no return statement.
std::string TDMVORNAWEB::Evoluciona(const std::string&, int) { NoDisponible("evolución de resultados"); }
bool TDMVORNAWEB::CargaPaciente(TListaTextos&) { NoDisponible("ficha del paciente"); }
bool TDMVORNAWEB::ActualizaCita() { NoDisponible("grabación de solicitudes"); }
void TDMVORNAWEB::CargaCita() { NoDisponible("solicitud de análisis"); }
void TDMVORNAWEB::HazHojaCita() { NoDisponible("hoja de citación"); }
std::string TDMVORNAWEB::ActualizaUSR() { NoDisponible("grabación de usuarios"); }
std::string TDMVORNAWEB::ActualizaGRUPO() { NoDisponible("grabación de grupos"); }
std::string TDMVORNAWEB::HazRegistro() { NoDisponible("registro de pacientes"); }
std::string TDMVORNAWEB::HazNuevaClave() { NoDisponible("nueva contraseña de paciente"); }
std::string TDMVORNAWEB::HazEntradaWEB() { NoDisponible("acceso de pacientes"); }
std::string TDMVORNAWEB::HazConfirmaDNI() { NoDisponible("confirmación de registro"); }
std::string TDMVORNAWEB::AccionInformeWeb() { NoDisponible("informe desde la lista del paciente"); }
std::string TDMVORNAWEB::AccionPaciente() { NoDisponible("lista de análisis del paciente"); }
std::string TDMVORNAWEB::AccionUno() { NoDisponible("informe por número de historia"); }
// This one also throws at once, just like the ones above.
void TDMVORNAWEB::AccionPeticionPDF() { NoDisponible("documento de la solicitud"); }

}  // namespace vw
