// TUSRWEB: the user record of one request (who the visitor is, what the
// group lets them see and do), rebuilt from the session file or the log-in on
// every request and cleared by Limpia at its start.
#pragma once
#include <array>
#include <string>

namespace vw {

// User types.
enum TipoUsuario : int {
  TU_NADIE = -1,       // nobody
  TU_WEB = 0,          // web user
  TU_ADMIN = 1,        // the administrator "ADMIN"
  TU_GRUPO = 2,        // a group logged in as itself
  TU_DIRECTORIO = 3,   // a directory (LDAP) user
  TU_RESTRINGIDO = 4,  // a session with a condition or group, or anonymous
};

class TUSRWEB {
 public:
  std::string SesionID;       // session id
  std::string AccionID;       // form token of this request
  std::string Codigo;         // user code, upper case
  std::string Clave;          // password of the request
  std::string CodigoPersona;  // code written in audit rows
  std::string Grupo;
  std::string UltimoAcceso;   // "dd/mm/yyyy hh:nn"
  std::string Descripcion;
  std::string DescGrupo;
  int Tipo = TU_NADIE;
  std::string Filtros;        // name=SQL condition, joined by "\"
  std::string Condicion;
  std::array<std::string, 3> Modelo;  // request form models 1 to 3
  std::string DemosL;         // demographic columns of the listing
  bool Impreso = false;
  bool Consulta = false;
  bool Estado = false;
  bool Monitor = false;
  bool Peticiones = false;
  bool VerInformes = true;
  bool Catalogo = false;
  std::string Directo;
  bool Repetido = false;      // the request repeats the previous submission
  bool Propias = false;
  bool Valida = true;
  bool ConLogo = false;
  std::array<std::string, 10> Demo;  // default demographic values
  int Cita = 0;               // appointment in progress
  std::string Intranet;       // "1" for an intranet installation
  // History or identity number of a patient session; such a session may only
  // reach the patient's own pages.
  std::string Paciente;
  // A visitor without a session (the anonymous catalogue or "ANONIMO.").
  bool Anonimo = false;

  // Back to an empty record at the start of a request: strings empty, type -1,
  // may see reports, the other flags off; validated and with logo keep their value.
  void Limpia();

  bool EsPaciente() const { return !Paciente.empty(); }
};

}  // namespace vw
