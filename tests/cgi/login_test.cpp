// Log-in, sessions and their refusals through the real program.
#include <gtest/gtest.h>

#include <thread>

#include "access/sesion.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "portal.h"

using portal::Pagina;
using portal::Sitio;

namespace {

// Drives the whole program through portal::Sitio. Entra logs in, and Pide sends form fields with a
// client address and a clock reading. Both return a Pagina whose Menu() and Indice() tell whether
// the menu or the entry page came back. The tests follow one session through later requests, check
// each refusal and its exact message, count the audit rows a log-in writes, and check which
// actions each kind of user may reach. Sessions are .AUTH files under the site directory, so some
// tests write such files by hand to reach states a log-in never produces.
const char* const kT0 = "20261214100000";

std::string Sesion(const Sitio& s, const std::string& id) { return s.Dir() + "sesion/" + id + ".AUTH"; }

TEST(Acceso, DemoUserLogsInAndFollowsItsSession) {
  Sitio s;
  const std::string ip = "127.0.1.1";
  Pagina p = s.Entra("dragarcia", "GARCIA", ip, kT0);  // code and password in any case
  ASSERT_TRUE(p.Menu()) << p.cuerpo;
  EXPECT_EQ(p.usuario, "DRAGARCIA");
  // The id begins with the log-in instant and an underscore, so its first 15 characters are the 14
  // digits of kT0 followed by '_'.
  EXPECT_EQ(p.sesion.substr(0, 15), std::string(kT0) + "_");
  EXPECT_TRUE(vw::IdSesionValido(p.sesion));
  // A successful log-in leaves its session on disk. The unknown-session case in the next test
  // shows that an id without such a file is refused.
  EXPECT_TRUE(vw::ExisteFichero(Sesion(s, p.sesion)));
  EXPECT_EQ(p.accionid, "");  // no token after a fresh log-in

  // Five minutes after the log-in lies inside the time limit. The next test shows 14 minutes
  // passing and 16 refused.
  Pagina m = s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}}, ip, "20261214100500");
  ASSERT_TRUE(m.Menu()) << m.error;
  EXPECT_EQ(m.usuario, "DRAGARCIA");
  EXPECT_EQ(m.sesion, p.sesion);
  // StrToIntDef turns a missing or non-numeric token into -1, so the range check fails for it
  // instead of throwing.
  int token = vw::StrToIntDef(m.accionid, -1);
  EXPECT_TRUE(token >= 0 && token <= 999) << m.accionid;

  // The action name is matched in any case. An unknown action gives the kesto page rather than a
  // refusal or the entry page.
  EXPECT_TRUE(s.Pide({{"ACCION", "menuesp"}, {"SESIONID", p.sesion}}, ip, "20261214100600").Menu());
  EXPECT_EQ(s.Pide({{"ACCION", "NOEXISTE"}, {"SESIONID", p.sesion}}, ip, "20261214100700").clase, "kesto");
  // The listing is reached (its page belongs to the site).
  Pagina l = s.Pide({{"ACCION", "LISTA"}, {"SESIONID", p.sesion}}, ip, "20261214100800");
  // Only the absence of the rights message and of the entry page is checked, not what the listing
  // holds.
  EXPECT_EQ(l.error.find("No tiene permiso"), std::string::npos) << l.error;
  EXPECT_FALSE(l.Indice());

  // ACCESO ignores the session it carries and logs in anew.
  Pagina a = s.Pide({{"ACCION", "ACCESO"}, {"SESIONID", p.sesion}, {"USR", "DRAGARCIA"}, {"PWD", "otra"}}, ip,
                    "20261214100900");
  // A bad password on ACCESO returns the entry page even though the session it carried was still
  // valid.
  EXPECT_TRUE(a.Indice());
  // The message puts the user code in brackets, then three spaces, then the reason. Every refusal
  // below relies on that layout.
  EXPECT_EQ(a.error, "Acceso no válido: (DRAGARCIA)   Usuario y/o contraseña incorrectos");
}

// Each case must land on the entry page with its exact message. None of the cases may renew or
// remove the session in id, which the checks after the loop confirm.
TEST(Acceso, EachRefusalShowsItsMessageOnTheEntryPage) {
  Sitio s;
  const std::string ip = "127.0.1.2";
  Pagina p = s.Entra("DRAGARCIA", "garcia", ip, kT0);
  ASSERT_TRUE(p.Menu());
  const std::string id = p.sesion;
  // Hand-made session files for what a log-in never writes.
  auto aMano = [&](const std::string& fecha, const std::string& hora) {
    // A fresh id from the real clock gives a well-formed file name, so the refusal comes from what
    // the file holds and not from the id.
    std::string otro = vw::NuevoIdSesion(vw::Ahora());
    // The file holds CRLF-separated KEY=VALUE lines, the same layout the renewal check below
    // searches for HORA in.
    vwtest::Escribe(Sesion(s, otro), "USR=DRAGARCIA\r\nIP=" + ip + "\r\nFECHA=" + fecha + "\r\nHORA=" + hora +
                                         "\r\nTUSR=0\r\nVERINFORMES=S\r\n");
    return otro;
  };
  // A date with dashes must be rejected as a bad format before any age is worked out.
  const std::string fechaGuiones = aMano("2026-12-14", "100000");
  // A date one day ahead gives an age of minus 1440 minutes (24 × 60), which is still refused as
  // time exceeded.
  const std::string delFuturo = aMano("20261215", "100000");

  struct Caso {
    const char* nombre;
    portal::Campos campos;
    // ip and ahora let a case change the client address or the clock. error is the exact text
    // expected on the entry page.
    std::string ip, ahora, error;
  } casos[] = {
      {"wrong password", {{"ACCION", "ACCESO"}, {"USR", "DRRUIZ"}, {"PWD", "mala"}}, ip, kT0,
       "Acceso no válido: (DRRUIZ)   Usuario y/o contraseña incorrectos"},
      {"unknown user", {{"ACCION", "ACCESO"}, {"USR", "NADIE"}, {"PWD", "x"}}, ip, kT0,
       "Acceso no válido: (NADIE)   Usuario y/o contraseña incorrectos"},
      {"locked account", {{"ACCION", "ACCESO"}, {"USR", "BLOQUEADO"}, {"PWD", "bloqueado"}}, ip, kT0,
       "Acceso no válido: (BLOQUEADO)   Número máximo de intentos excedido"},
      {"deactivated account", {{"ACCION", "ACCESO"}, {"USR", "DESACTIVADO"}, {"PWD", "desactivado"}}, ip, kT0,
       "Acceso no válido: (DESACTIVADO)   Usuario desactivado"},
      {"expired session", {{"ACCION", "MENU"}, {"SESIONID", id}}, ip, "20261214101600",
       "Acceso no válido: (DRAGARCIA)   Tiempo de conexión excedido (16 min)"},
      {"another address", {{"ACCION", "MENU"}, {"SESIONID", id}}, "127.0.1.99", "20261214100100",
       "Acceso no válido: ()   IP (127.0.1.99) no coincide con la esperada (127.0.1.2)"},
      {"unknown session", {{"ACCION", "MENU"}, {"SESIONID", vw::NuevoIdSesion(vw::Ahora())}}, ip, kT0,
       "Acceso no válido: ()   Sesión no registrada"},
      {"forged id", {{"ACCION", "MENU"}, {"SESIONID", "../sesion/" + id}}, ip, kT0,
       "Acceso no válido: ()   Sesión no registrada"},
      {"old id form", {{"ACCION", "MENU"}, {"SESIONID", "20261214100000_DRAGARCIA"}}, ip, kT0,
       "Acceso no válido: ()   Sesión no registrada"},
      {"date with dashes", {{"ACCION", "MENU"}, {"SESIONID", fechaGuiones}}, ip, kT0,
       "Acceso no válido: ()   Formato de fecha u hora incorrecto: 2026-12-14 100000"},
      {"session from the future", {{"ACCION", "MENU"}, {"SESIONID", delFuturo}}, ip, kT0,
       "Acceso no válido: (DRAGARCIA)   Tiempo de conexión excedido (-1440 min)"},
      {"markup in the user code", {{"ACCION", "ACCESO"}, {"USR", "<b onclick=x>'"}, {"PWD", "1' OR '1'='1"}}, ip, kT0,
       "Acceso no válido: (&lt;B ONCLICK=X&gt;')   Usuario y/o contraseña incorrectos"},
  };
  // The bracketed user code is empty when no session user was accepted, as with an unknown id or a
  // wrong address. When the code comes from the form, it is upper-cased and HTML-escaped, as the
  // markup case shows.
  for (const auto& c : casos) {
    Pagina r = s.Pide(c.campos, c.ip, c.ahora);
    EXPECT_TRUE(r.Indice()) << c.nombre;
    EXPECT_EQ(r.error, c.error) << c.nombre;
  }
  // 14 minutes after its last use the session still lives, and is renewed.
  Pagina v = s.Pide({{"ACCION", "MENU"}, {"SESIONID", id}}, ip, "20261214101400");
  // Every case above was refused or used other sessions, so the last use of id is still the
  // log-in. Passing 14 minutes after it means the limit lies between 14 and 16 minutes.
  EXPECT_TRUE(v.Menu()) << v.error;
  // Renewal rewrites HORA in the session file to the time of the request.
  EXPECT_NE(vwtest::Lee(Sesion(s, id)).find("HORA=101400\r\n"), std::string::npos);
  // A refused request leaves the session file as it was.
  EXPECT_TRUE(s.Pide({{"ACCION", "MENU"}, {"SESIONID", id}}, "127.0.1.98", "20261214101500").Indice());
  // HORA still reads 101400, so the request refused for its address did not rewrite the file.
  EXPECT_NE(vwtest::Lee(Sesion(s, id)).find("HORA=101400\r\n"), std::string::npos);
}

// Rows in LOPD1 are counted by client address, so each log-in here uses an address of its own to
// keep the counts apart.
TEST(Acceso, OneLogInWritesOneAuditRow) {
  Sitio s;
  ASSERT_TRUE(s.Entra("DRAGARCIA", "garcia", "127.0.3.1").Menu());
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM LOPD1 WHERE TERMINAL='127.0.3.1'"), "1");
  EXPECT_EQ(s.Dato("SELECT STATUS FROM LOPD1 WHERE TERMINAL='127.0.3.1'"), "4");
  // QUIEN holds the user's person code, the same value the module test expects CargaUSR to load
  // for this user.
  EXPECT_EQ(s.Dato("SELECT QUIEN FROM LOPD1 WHERE TERMINAL='127.0.3.1'"), "000000002");
  ASSERT_TRUE(s.Entra("DRAGARCIA", "mal", "127.0.3.2").Indice());
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM LOPD1 WHERE TERMINAL='127.0.3.2'"), "1");
  EXPECT_EQ(s.Dato("SELECT STATUS FROM LOPD1 WHERE TERMINAL='127.0.3.2'"), "3");
  // A failed log-in leaves no person code. COALESCE folds NULL and the empty string into one
  // expected value.
  EXPECT_EQ(s.Dato("SELECT COALESCE(QUIEN,'') FROM LOPD1 WHERE TERMINAL='127.0.3.2'"), "");
  // Following a session writes no further log-in row.
  Pagina p = s.Entra("DRRUIZ", "ruiz", "127.0.3.3");
  ASSERT_TRUE(p.Menu());
  // The later MENU request of the session must add no LOPD1 row, so the count for this address
  // stays at one.
  s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}}, "127.0.3.3");
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM LOPD1 WHERE TERMINAL='127.0.3.3'"), "1");
}

TEST(Derechos, AdministratorHasEveryRightAndAMissingRightRefuses) {
  Sitio s;
  const std::string ip = "127.0.4.1";
  // Builds the exact refusal text, with the action's name in brackets.
  auto Rechazo = [](const std::string& accion) { return "No tiene permiso para esta operación (" + accion + ")"; };
  // Logs a user in and returns its session id. All four users share one address, yet each gets a
  // separate session.
  auto Entra = [&](const char* u, const char* c) {
    Pagina p = s.Entra(u, c, ip);
    EXPECT_TRUE(p.Menu()) << u << ": " << p.error;
    return p.sesion;
  };
  const std::string admin = Entra("ADMIN", "admin"), sin = Entra("DRSIN", "sinpermisos"),
                    pide = Entra("DRPETIC", "peticion"), centro = Entra("CS01", "acacias");
  // CODIGO is always sent. It is empty unless a case names a record to read.
  auto Pide = [&](const std::string& sesion, const std::string& accion, const std::string& codigo = "") {
    return s.Pide({{"ACCION", accion}, {"SESIONID", sesion}, {"CODIGO", codigo}}, ip);
  };
  // Every listed action must pass for the administrator and be refused, with its exact message,
  // for the user without rights.
  for (const char* a : {"LISTA", "LISTANOMBRE", "PETICIONLT", "ESTADO", "MONITOR", "HISTORIA", "PETICION",
                        "PETICIONV", "PETICIONL", "PETICIONC", "HOJACITAV", "CATALOGOL", "CATALOGO", "MASPRUEBAS",
                        "AYUDAPRUEBAS", "MASMICRO", "INFORME", "INFORMEC", "PDF", "EVOLUCION"}) {
    Pagina r = Pide(admin, a);
    EXPECT_EQ(r.error.find("No tiene permiso"), std::string::npos) << a << ": " << r.error;
    EXPECT_EQ(Pide(sin, a).error, Rechazo(a)) << a;
  }
  struct Caso {
    const char* nombre;
    std::string sesion, accion, codigo;
    bool permitido;
  } casos[] = {
      {"requests without status", pide, "ESTADO", "", false},
      {"requests without monitor", pide, "MONITOR", "", false},
      {"requests without catalogue", pide, "CATALOGOL", "", false},
      {"requests allowed", pide, "PETICIONL", "", true},
      {"query allows listing", pide, "LISTA", "", true},
      {"reports allowed when requests are", pide, "INFORME", "", true},
      {"web user reads its own record", sin, "USR", "ADMIN", true},
      {"web user never reads groups", sin, "GRUPO", "CS01", false},
      {"group reads its users", centro, "USR", "DRAGARCIA", true},
      {"group never reads another group's user", centro, "USR", "DRRUIZ", false},
      {"group never reads the administrator", centro, "USR", "ADMIN", false},
      {"group never reads groups", centro, "GRUPO", "CS01", false},
      {"administrator reads any group", admin, "GRUPO", "HUNMIN", true},
      {"administrator reads any user", admin, "USR", "DRRUIZ", true},
  };
  // Allowed cases check only that no rights message appears. Refused cases need the exact refusal
  // text.
  for (const auto& c : casos) {
    Pagina r = Pide(c.sesion, c.accion, c.codigo);
    if (c.permitido)
      EXPECT_EQ(r.error.find("No tiene permiso"), std::string::npos) << c.nombre << ": " << r.error;
    else
      EXPECT_EQ(r.error, Rechazo(c.accion)) << c.nombre;
  }
  // The log file's name ends with the current day of the month, taken from vw::Ahora() as the
  // requests here pass no clock reading.
  std::string log = vwtest::Lee(s.Dir() + "cgi-bin/LOG/VORNAWEB_" +
                                std::to_string(vw::DescomponeInstante(vw::Ahora()).dia) + ".LOG");
  EXPECT_NE(log.find("Acción ESTADO rechazada para DRPETIC"), std::string::npos);
}

TEST(Derechos, PatientSessionReachesOnlyThePatientsPages) {
  Sitio s;
  const std::string ip = "127.0.4.2";
  // Written by hand with TUSR=-1 and a PACIENTE line, the same lines GrabaUso writes for a patient
  // in the module test.
  const std::string id = vw::NuevoIdSesion(vw::Ahora());
  vwtest::Escribe(Sesion(s, id), "USR=H000123\r\nDESCUSR=H000123\r\nIP=" + ip +
                                     "\r\nFECHA=20261214\r\nHORA=100000\r\nTUSR=-1\r\nIMPRESO=S\r\n"
                                     "VERINFORMES=S\r\nVALIDA=S\r\nCONLOGO=S\r\nPACIENTE=H000123\r\n");
  // Each request one second after the previous one renews the session.
  int segundo = 10;
  // Each call returns the same minute with seconds 10, 11 and so on. The seconds stay two digits
  // for the seven calls made here.
  auto Ahora = [&] { return "202612141001" + std::to_string(segundo++); };
  // Every one of these actions is refused for a patient, the menu included.
  for (const char* a : {"MENU", "USR", "CONSULTA", "MONITOR", "CATALOGOL", "INFORMEC"})
    EXPECT_EQ(s.Pide({{"ACCION", a}, {"SESIONID", id}}, ip, Ahora()).error,
              "No tiene permiso para esta operación (" + std::string(a) + ")")
        << a;
  // The listing is the page a patient may reach. It passes the rights check and does not fall back
  // to the entry page.
  Pagina l = s.Pide({{"ACCION", "LISTA"}, {"SESIONID", id}}, ip, Ahora());
  EXPECT_EQ(l.error.find("No tiene permiso"), std::string::npos) << l.error;
  EXPECT_FALSE(l.Indice());
}

}  // namespace
