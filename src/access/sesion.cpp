// Sessions: ids, session files, and the session check of the web data module
// (CompruebaUSR, GrabaUso).
#include "access/sesion.h"

#include <openssl/rand.h>

#include <cmath>
#include <stdexcept>

#include "access/usrweb.h"
#include "core/fechas.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Lower-case hex digits, used both to write the random part of new ids and, through
// find_first_not_of in IdSesionValido, as the only characters accepted after the underscore, so an
// upper-case digit makes an id invalid.
const char* const kHex = "0123456789abcdef";

// True only for a non-empty run of ASCII digits; an empty text is false, so a blank FECHA or HORA
// fails the date check in CompruebaUSR.
bool Digitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Adds a line unless the value is empty. Line breaks and other control
// characters are dropped, so that no value (the request's "INTRANET" and
// "ACCIONID" among them) can add a key of its own to the file.
void Anade(TListaTextos& l, const char* clave, const std::string& valor) {
  std::string limpio;
  for (char c : valor)
    if (static_cast<unsigned char>(c) >= ' ') limpio += c;
  // A value made only of control characters ends up empty and writes no line, just like an empty
  // value.
  if (!limpio.empty()) l.Add(std::string(clave) + "=" + limpio);
}

}  // namespace

// 14 date digits, "_" and 2 digits per byte for 16 bytes give 47 characters, the exact length
// IdSesionValido demands; each byte is written high half first, so the byte 0xA7 becomes "a7".
std::string NuevoIdSesion(double instante) {
  unsigned char azar[16];
  // RAND_bytes reports success with 1; any other result throws, so no id is built from bytes it
  // did not fill.
  if (RAND_bytes(azar, sizeof azar) != 1)
    throw std::runtime_error("No se puede generar un identificador de sesión");
  std::string id = FormateaInstante("yyyymmddhhnnss", instante) + "_";
  for (unsigned char b : azar) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

bool IdSesionValido(std::string_view id) {
  // "XSID" marks the anonymous visitor; it passes here, but CompruebaUSR never opens a file under
  // that name.
  if (id == "XSID") return true;
  // Digits at 0 to 13 and "_" at 14 are checked only as characters; the digits are not checked as
  // a real date or time.
  if (id.size() != 47 || id[14] != '_' || !Digitos(id.substr(0, 14))) return false;
  // Only digits, "_" and lower-case hex can pass, and these are all that reach the file names
  // built from an id in CompruebaUSR.
  return id.substr(15).find_first_not_of(kHex) == std::string_view::npos;
}

// For a valid id these are the yyyymmdd digits of its date, so no random digit is written to the
// log; a shorter text is returned whole.
std::string MascaraSesion(std::string_view id) { return std::string(id.substr(0, 8)); }

std::string NuevoTokenFormulario() {
  unsigned char b[2] = {0, 0};
  RAND_bytes(b, sizeof b);
  // Two bytes give 0 to 65535 and the remainder keeps 0 to 999, e.g. 0x12 0x34 is 4660 and gives
  // "660"; there is no zero padding, so a token may be "7".
  return std::to_string(((b[0] << 8) | b[1]) % 1000);
}

bool LeeFicheroSesion(const std::string& ruta, TListaTextos& lineas) {
  if (!lineas.LoadFromFile(ruta)) return false;
  // The per-line trimming lets the reader compare flag values such as "S" or "I" exactly.
  TrimStrings(lineas);
  return true;
}

bool EscribeFicheroSesion(const std::string& ruta, const TListaTextos& lineas) {
  // The file at ruta is replaced by one rename instead of being written in place.
  return EscribeFicheroAtomico(ruta, lineas.Text());
}

// Every key written here is read back by name in CompruebaUSR; changing a key on one side needs
// the same change on the other.
TListaTextos ComponeSesion(const TUSRWEB& u, const DatosSesion& d) {
  TListaTextos l;
  Anade(l, "USR", u.Codigo);
  Anade(l, "DESCUSR", u.Descripcion);
  Anade(l, "IP", d.ip);
  // FECHA and HORA are plain decimal integers; CompruebaUSR rejects any that are not 1 to 9 digits
  // and rebuilds the instant with FechaToInstante plus HoraToInstante.
  Anade(l, "FECHA", std::to_string(InstanteToFecha(d.instante)));
  Anade(l, "HORA", std::to_string(InstanteToHora(d.instante)));
  Anade(l, "TUSR", std::to_string(u.Tipo));
  Anade(l, "ACCIONID", d.accionID);
  Anade(l, "INTRANET", d.intranet);
  Anade(l, "CITA", std::to_string(u.Cita));
  // Flags are written only when they are on; an absent key reads back as empty, which the reader
  // takes as off.
  if (u.Impreso) Anade(l, "IMPRESO", "S");
  // VERINFORMES is always written; the reader tests only for "I", so a file without the key still
  // lets reports be seen.
  Anade(l, "VERINFORMES", u.VerInformes ? "S" : "I");
  // Condition, group, models, DEMOSL, PROPIAS and demos go only into intranet sessions; otherwise
  // they read back empty and the user does not become TU_RESTRINGIDO through them.
  if (d.intranet == "1") {
    Anade(l, "CONDICION", u.Condicion);
    Anade(l, "GRUPO", u.Grupo);
    Anade(l, "DEMOSL", u.DemosL);
    for (int i = 0; i < 3; ++i) Anade(l, ("MODELO" + std::to_string(i + 1)).c_str(), u.Modelo[i]);
    if (u.Propias) Anade(l, "PROPIAS", "S");
    for (int i = 0; i < 10; ++i) Anade(l, ("DEMO" + std::to_string(i)).c_str(), u.Demo[i]);
  }
  if (u.Valida) Anade(l, "VALIDA", "S");
  if (u.ConLogo) Anade(l, "CONLOGO", "S");
  // PACIENTE is written whatever the intranet value, so a patient session stays a patient session
  // on every renewal.
  Anade(l, "PACIENTE", u.Paciente);
  return l;
}

// States: 0 accepted, 1 no session, 2 other IP, 3 too old, 4 bad date or any exception while
// loading, 9 anonymous catalogue, and the log-in checks' own codes; true only for 0 and 9, and
// mensaje gets the text of the state.
bool TDMVORNAWEB::CompruebaUSR(const std::string& clave, const std::string& ip, std::string& mensaje) {
  TUSRWEB& u = USRWEB;
  TListaTextos ses;
  int estado;
  // Stays 0 unless the stored date parsed; it is used only in the state 3 message.
  double transcurrido = 0;
  const double ahora = Ahora();

  // An action other than "ACCESO" together with a session id takes path A; "ACCESO" or an empty id
  // always goes to the log-in of path B.
  if (Accion != "ACCESO" && !u.SesionID.empty()) {
    // A. An existing session.
    estado = 0;
    bool cargado = false;
    // An invalid id is only logged by its mask; no file is read for it, and control falls through
    // to the anonymous file.
    if (!IdSesionValido(u.SesionID))
      RegLOG().Registra("Identificador de sesión no válido: " + MascaraSesion(u.SesionID));
    else if (u.SesionID != "XSID" && LeeFicheroSesion(DirSesion + u.SesionID + ".AUTH", ses)) {
      cargado = true;
      // TUSR missing or not a number gives -1, TU_NADIE.
      u.Tipo = StrToIntDef(ses.Values("TUSR"), -1);
      u.VerInformes = ses.Values("VERINFORMES") != "I";
      u.Valida = ses.Values("VALIDA") == "S";
      u.ConLogo = ses.Values("CONLOGO") == "S";
    }
    // The anonymous file is stamped with now and the request's IP, so the IP test below passes and
    // Anonimo skips the age test; the id becomes "XSID", so section C never writes it.
    if (!cargado && LeeFicheroSesion(DirSesion + "ANONIMO.", ses)) {
      cargado = true;
      u.Tipo = StrToIntDef(ses.Values("TUSR"), -1);
      ses.SetValue("FECHA", std::to_string(InstanteToFecha(ahora)));
      ses.SetValue("HORA", std::to_string(InstanteToHora(ahora)));
      ses.SetValue("IP", ip);
      u.SesionID = "XSID";
      u.Anonimo = true;
    }
    if (!cargado) {
      estado = 1;
      // Case-insensitive prefix test, e.g. "catalogo2" qualifies; state 9 returns true but sets a
      // message and writes no session file.
      if (MayusculasAnsi(Accion).rfind("CATALOGO", 0) == 0 && Ajustes.CatalogoAnonimo) {
        estado = 9;
        u.Tipo = TU_RESTRINGIDO;
        u.Codigo = "AUTO";
        u.Condicion = "PID<>\"\"";
        u.Anonimo = true;
      }
    }
    if (estado == 0) {
      // The IPs are compared exactly as text.
      if (ses.Values("IP") != ip) {
        estado = 2;
      } else {
        try {
          std::string f = ses.Values("FECHA"), h = ses.Values("HORA");
          // Checked before stoi so that stoi meets only digits, and 9 digits at most keep the
          // value inside an int.
          if (!Digitos(f) || !Digitos(h) || f.size() > 9 || h.size() > 9)
            throw std::runtime_error("fecha u hora");
          // Instants count in days: with Tiempo 30 the limit is 30/1440, about 0.0208, so a
          // session last renewed 45 minutes ago (0.03125) gets state 3 with "(45 min)".
          double ultimo = FechaToInstante(std::stoi(f)) + HoraToInstante(std::stoi(h));
          transcurrido = ahora - ultimo;
          // The anonymous rights were stamped with this very moment (to the
          // second): their age is no age, and on an exact second it would
          // read as 0, a session from the future.
          if (!u.Anonimo && !(transcurrido > 0 && transcurrido < Ajustes.Tiempo / 1440.0)) estado = 3;

          // A negative token in the request, e.g. "-1", is replaced by the one stored with the
          // session; when that is non-empty, Repetido below comes out true.
          std::string pedido = CamposWeb.Values("ACCIONID");
          if (StrToIntDef(pedido, 0) < 0) {
            pedido = ses.Values("ACCIONID");
            CamposWeb.SetValue("ACCIONID", pedido);
          }
          // The request repeats a submission when it brings the very token that was stored at the
          // last renewal.
          u.Repetido = !pedido.empty() && pedido == ses.Values("ACCIONID");
          // u.AccionID gets a fresh token, but section C stores the request's ACCIONID from
          // CamposWeb, not this one.
          u.AccionID = NuevoTokenFormulario();
          // The request's INTRANET wins; only when it is absent is the stored value copied in, so
          // section C writes it back.
          if (CamposWeb.Values("INTRANET").empty()) CamposWeb.SetValue("INTRANET", ses.Values("INTRANET"));
          u.Codigo = ses.Values("USR");
          u.Cita = StrToIntDef(ses.Values("CITA"), 0);
          u.Descripcion = ses.Values("DESCUSR");
          u.Condicion = ses.Values("CONDICION");
          u.Grupo = ses.Values("GRUPO");
          u.Impreso = PrimoChar(ses.Values("IMPRESO")) == 'S';
          u.DemosL = ses.Values("DEMOSL");
          for (int i = 0; i < 3; ++i) u.Modelo[i] = ses.Values("MODELO" + std::to_string(i + 1));
          u.Propias = PrimoChar(ses.Values("PROPIAS")) == 'S';
          for (int i = 0; i < 10; ++i) u.Demo[i] = ses.Values("DEMO" + std::to_string(i));
          u.Paciente = ses.Values("PACIENTE");
          // A stored condition or group always makes the user restricted, whatever TUSR said; the
          // fields above are loaded even when state 3 was already set.
          if (!u.Condicion.empty() || !u.Grupo.empty()) u.Tipo = TU_RESTRINGIDO;
          u.ConLogo = ses.Values("CONLOGO") == "S";
        } catch (const std::exception&) {
          estado = 4;
        }
      }
    }
  } else {
    // B. Log-in with the request's user code and password.
    estado = 5;
    TListaTextos logon;
    logon.SetText(Nucleo().LeeDato("SELECT LIBRE FROM CONSTS WHERE BLOQUE='LOGON' AND ITEMS='*'"));
    // The directory check is on when the LOGON block's "ldap" value is above 0, and it never
    // applies to "ADMIN".
    if (StrToIntDef(Trim(logon.Values("ldap")), 0) > 0 && u.Codigo != "ADMIN")
      estado = CheckLDAP(u.Codigo, clave, logon);
    // With the directory off, estado is still 5, so CheckUSR always runs; a failed directory check
    // also falls back to it.
    if (estado != 0) estado = CheckUSR(u.Codigo, clave, ip);
    // A user that exists but is locked or deactivated keeps that answer; only
    // an unknown user or a wrong password lets the group account be tried.
    if (estado == 5) estado = CheckGRP(u.Codigo, clave);
    if (estado == 0) CargaUSR();
    LOPD1(ip, estado == 0 ? 4 : 3);
    // Every log-in attempt, failed or not, gets a new id; only state 0 gets a file in section C.
    u.SesionID = NuevoIdSesion(ahora);
  }

  // C. Renew the session file.
  if (estado == 0 && u.SesionID != "XSID") {
    DatosSesion d{ip, ahora, CamposWeb.Values("ACCIONID"), CamposWeb.Values("INTRANET")};
    // A failed write is only logged; the request is still accepted.
    if (!EscribeFicheroSesion(DirSesion + u.SesionID + ".AUTH", ComponeSesion(u, d)))
      RegLOG().Registra("No se puede escribir la sesión " + MascaraSesion(u.SesionID));
  }

  // D. Result.
  switch (estado) {
    case 0: mensaje.clear(); break;
    case 1: mensaje = "Sesión no registrada"; break;
    case 2: mensaje = Formatea("IP (%s) no coincide con la esperada (%s)", {ip, ses.Values("IP")}); break;
    case 3:
      mensaje = Formatea("Tiempo de conexión excedido (%d min)",
                         {static_cast<long long>(std::llround(transcurrido * 1440.0))});
      break;
    case 4:
      mensaje = Formatea("Formato de fecha u hora incorrecto: %s %s", {ses.Values("FECHA"), ses.Values("HORA")});
      break;
    // Codes 6 and 7 can only come from path B's checks, since path A sets nothing but 0 to 4 and
    // 9.
    case 6: mensaje = "Número máximo de intentos excedido"; break;
    case 7: mensaje = "Usuario desactivado"; break;
    case 9: mensaje = "No tiene acceso a los informes"; break;
    // Covers 5, the unknown user or wrong password, and any other code.
    default: mensaje = "Usuario y/o contraseña incorrectos"; break;
  }
  return estado == 0 || estado == 9;
}

// Opens a new session for the patient pid with printed, validated and logo on; Tipo and the other
// fields go to the file as u holds them, and the client's address becomes the IP that later
// requests must match.
void TDMVORNAWEB::GrabaUso(const std::string& pid) {
  TUSRWEB& u = USRWEB;
  const double ahora = Ahora();
  u.SesionID = NuevoIdSesion(ahora);
  u.Codigo = pid;
  u.Descripcion = pid;
  u.Impreso = true;
  u.Valida = true;
  u.ConLogo = true;
  u.Paciente = pid;
  DatosSesion d{DireccionCliente, ahora, CamposWeb.Values("ACCIONID"), CamposWeb.Values("INTRANET")};
  if (!EscribeFicheroSesion(DirSesion + u.SesionID + ".AUTH", ComponeSesion(u, d)))
    RegLOG().Registra("No se puede escribir la sesión " + MascaraSesion(u.SesionID));
}

}  // namespace vw
