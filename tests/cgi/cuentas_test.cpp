// Attempt counting, locking, activation and password digests, each on a
// private copy of the test site (they change accounts).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/claves.h"
#include "core/texto.h"
#include "portal.h"

using portal::Pagina;
using portal::Sitio;

namespace {

// Returns the counter exactly as Sitio::Dato gives it back, as text, so tests compare it with
// strings such as "5". The code is placed between quotes in the query, so callers pass plain codes
// without quotes.
std::string Intentos(const Sitio& s, const std::string& codigo) {
  return s.Dato("SELECT INTENTOS FROM WEBUSR WHERE CODIGO='" + codigo + "'");
}

// Follows one user from tolerated failures, through the lock, to unlocking and deactivation. It
// then checks which account types may activate or deactivate which users.
TEST(Cuentas, LocksFromTheSixthFailureAndTheAdministratorUnlocks) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // The count starts from zero so that every later figure is exact, whatever value the site copy
  // was seeded with.
  s.Ejecuta("UPDATE WEBUSR SET INTENTOS=0 WHERE CODIGO='DRAGARCIA'");
  // The user form page, to read the message of a refused activation.
  vwtest::Escribe(dir.Ruta() + "cgi-bin/USR.HTM", "<body class=\"usr\"><p id=\"error\"><#ERROR></p></body>");
  // The same refusal text comes back for every wrong password, both before and after the lock.
  const std::string mal = "Acceso no válido: (DRAGARCIA)   Usuario y/o contraseña incorrectos";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Entra("DRAGARCIA", "x").error, mal);
  EXPECT_EQ(Intentos(s, "DRAGARCIA"), "5");
  EXPECT_TRUE(s.Entra("DRAGARCIA", "garcia").Menu());  // five failures are still tolerated
  // A successful log-in puts the counter back to 0.
  EXPECT_EQ(Intentos(s, "DRAGARCIA"), "0");
  // Six failures from 0 reach 6, one past the tolerated five, so the right password is refused
  // next.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Entra("DRAGARCIA", "x").error, mal);
  EXPECT_EQ(s.Entra("DRAGARCIA", "garcia").error,
            "Acceso no válido: (DRAGARCIA)   Número máximo de intentos excedido");
  EXPECT_EQ(s.Entra("DRAGARCIA", "x").error, mal);  // a wrong one keeps counting
  EXPECT_EQ(Intentos(s, "DRAGARCIA"), "7");

  // A group account may not touch another group's user; the administrator may.
  Pagina centro = s.Entra("HUNMIN", "x");
  // A wrong password for the group HUNMIN only gives back the entry page.
  EXPECT_TRUE(centro.Indice());
  Pagina cs01 = s.Entra("CS01", "acacias");
  ASSERT_TRUE(cs01.Menu());
  s.Pide({{"ACCION", "USRLIS"}, {"SESIONID", cs01.sesion}, {"CODIGO", "DRRUIZ"}, {"DESACTIVAR.X", "3"}});
  EXPECT_EQ(Intentos(s, "DRRUIZ"), "0");
  Pagina r = s.Pide({{"ACCION", "USRLIS"}, {"SESIONID", cs01.sesion}, {"CODIGO", "ADMIN"}, {"DESACTIVAR.X", "3"}});
  // The refusal names the acting account, CS01, and gives no reason after the spaces.
  EXPECT_EQ(r.error, "Acceso no válido: (CS01)   ");
  EXPECT_EQ(Intentos(s, "ADMIN"), "0");

  Pagina admin = s.Entra("ADMIN", "admin");
  ASSERT_TRUE(admin.Menu());
  // The code is sent in lower case and still reaches DRAGARCIA. Activating takes the counter from
  // 7 back to 0.
  s.Pide({{"ACCION", "USRLIS"}, {"SESIONID", admin.sesion}, {"CODIGO", "dragarcia"}, {"ACTIVAR.X", "5"}});
  EXPECT_EQ(Intentos(s, "DRAGARCIA"), "0");
  EXPECT_TRUE(s.Entra("DRAGARCIA", "garcia").Menu());
  s.Pide({{"ACCION", "USRLIS"}, {"SESIONID", admin.sesion}, {"CODIGO", "DRAGARCIA"}, {"DESACTIVAR.X", "5"}});
  // Deactivating stores 1000 in the counter. A log-in then gets "Usuario desactivado" rather than
  // the message about too many attempts.
  EXPECT_EQ(Intentos(s, "DRAGARCIA"), "1000");
  EXPECT_EQ(s.Entra("DRAGARCIA", "garcia").error, "Acceso no válido: (DRAGARCIA)   Usuario desactivado");
  // A group account activates its own users.
  s.Pide({{"ACCION", "USRLIS"}, {"SESIONID", cs01.sesion}, {"CODIGO", "DRAGARCIA"}, {"ACTIVAR.X", "1"}});
  EXPECT_EQ(Intentos(s, "DRAGARCIA"), "0");
  // A web user activates nobody, not even itself.
  Pagina propio = s.Entra("DRRUIZ", "ruiz");
  ASSERT_TRUE(propio.Menu());
  s.Pide({{"ACCION", "USRLIS"}, {"SESIONID", propio.sesion}, {"CODIGO", "BLOQUEADO"}, {"ACTIVAR.X", "1"}});
  // BLOQUEADO keeps the 6 it was seeded with, so the web user's request changed nothing.
  EXPECT_EQ(Intentos(s, "BLOQUEADO"), "6");
}

// Twelve threads each try a different wrong password for DRRUIZ at the same time.
TEST(Cuentas, ParallelGuessesAreAllCountedAndCannotOutrunTheLimit) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  s.Ejecuta("UPDATE WEBUSR SET INTENTOS=0 WHERE CODIGO='DRRUIZ'");
  const int n = 12;
  std::vector<std::thread> hilos;
  std::vector<std::string> errores(n);
  // Each thread writes only to its own slot of errores, so the threads need no lock between them.
  // The index i is captured by value, so the passwords run from "intento0" to "intento11".
  for (int i = 0; i < n; ++i)
    hilos.emplace_back([&, i] { errores[static_cast<size_t>(i)] = s.Entra("DRRUIZ", "intento" + std::to_string(i)).error; });
  // Every thread is joined before errores is read.
  for (auto& h : hilos) h.join();
  for (const auto& e : errores) EXPECT_EQ(e, "Acceso no válido: (DRRUIZ)   Usuario y/o contraseña incorrectos");
  // Exactly 12 shows that no increment was lost among the concurrent requests.
  EXPECT_EQ(Intentos(s, "DRRUIZ"), std::to_string(n));
  EXPECT_EQ(s.Entra("DRRUIZ", "ruiz").error, "Acceso no válido: (DRRUIZ)   Número máximo de intentos excedido");
  // LOPD1 gets one row for each of the 12 guesses and one for the refused right password, 13 in
  // all. The rows come from the default address that Entra uses.
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM LOPD1 WHERE TERMINAL='127.0.0.2' AND STATUS=3"), std::to_string(n + 1));
}

// A group account keeps its own counter in WEBGRUPOS and follows the same limits as a user.
TEST(Cuentas, GroupAccountCountsAndLocksItsOwnAttempts) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  s.Ejecuta("UPDATE WEBGRUPOS SET INTENTOS=0 WHERE CODIGO='CS01'");
  for (int i = 0; i < 6; ++i) s.Entra("CS01", "x");
  EXPECT_EQ(s.Dato("SELECT INTENTOS FROM WEBGRUPOS WHERE CODIGO='CS01'"), "6");
  EXPECT_EQ(s.Entra("CS01", "acacias").error, "Acceso no válido: (CS01)   Número máximo de intentos excedido");
  s.Ejecuta("UPDATE WEBGRUPOS SET INTENTOS=1000 WHERE CODIGO='CS01'");
  // Setting the counter to 1000 by hand gives the deactivated message, as it does for users.
  EXPECT_EQ(s.Entra("CS01", "acacias").error, "Acceso no válido: (CS01)   Usuario desactivado");
  s.Ejecuta("UPDATE WEBGRUPOS SET INTENTOS=2 WHERE CODIGO='CS01'");
  // The counter is set to 2, below the limit. The password is typed in upper case and is still
  // accepted.
  Pagina p = s.Entra("CS01", "ACACIAS");
  ASSERT_TRUE(p.Menu()) << p.error;
  EXPECT_EQ(p.usuario, "CS01");
  EXPECT_EQ(s.Dato("SELECT INTENTOS FROM WEBGRUPOS WHERE CODIGO='CS01'"), "0");
  // The session file of a group log-in records TUSR=2.
  EXPECT_NE(vwtest::Lee(s.Dir() + "sesion/" + p.sesion + ".AUTH").find("TUSR=2\r\n"), std::string::npos);
}

TEST(Cuentas, ACodeThatIsBothUserAndGroupIsTriedAsUserFirst) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // Adds a WEBUSR row that shares the code CS01 with the group. Its password is stored as the
  // digest that vw::Scramble makes from the code and the password.
  s.Ejecuta("INSERT INTO WEBUSR (CODIGO,ORDEN,CLAVE,GRUPO,DESCRIPCION,INTENTOS) VALUES ('CS01',400,'" +
            vw::Scramble("CS01", "usuario") + "','CS01','Usuario con código de grupo',0)");
  // Reads the TUSR value from the session file, taking the text between "TUSR=" and the next CRLF.
  auto Tipo = [&](const Pagina& p) {
    return portal::Entre(vwtest::Lee(s.Dir() + "sesion/" + p.sesion + ".AUTH"), "TUSR=", "\r\n");
  };
  Pagina u = s.Entra("CS01", "usuario");
  ASSERT_TRUE(u.Menu()) << u.error;
  // Type 0 is recorded when the user row matched.
  EXPECT_EQ(Tipo(u), "0");
  Pagina g = s.Entra("CS01", "acacias");  // wrong for the user, right for the group
  ASSERT_TRUE(g.Menu()) << g.error;
  // Type 2 is recorded when the group matched after the user check failed.
  EXPECT_EQ(Tipo(g), "2");
  // The user check that failed still counted one attempt against the WEBUSR row.
  EXPECT_EQ(Intentos(s, "CS01"), "1");
}

TEST(Cuentas, OldDigestIsRewrittenOnASuccessfulLogIn) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  const std::string antes = s.Dato("SELECT CLAVE FROM WEBUSR WHERE CODIGO='DRLEGADO'");
  // The stored digest of DRLEGADO is in the old 8-character form.
  ASSERT_EQ(antes.size(), 8u);
  EXPECT_TRUE(s.Entra("DRLEGADO", "x").Indice());
  // A failed log-in leaves the old digest untouched.
  EXPECT_EQ(s.Dato("SELECT CLAVE FROM WEBUSR WHERE CODIGO='DRLEGADO'"), antes);
  EXPECT_TRUE(s.Entra("DRLEGADO", "LEGADO").Menu());
  const std::string despues = s.Dato("SELECT CLAVE FROM WEBUSR WHERE CODIGO='DRLEGADO'");
  // After a successful log-in the digest starts with "$scrypt$".
  EXPECT_EQ(despues.rfind("$scrypt$", 0), 0u) << despues;
  // The password given in lower case still passes against the rewritten digest, just as the
  // upper-case one passed before.
  EXPECT_TRUE(s.Entra("DRLEGADO", "legado").Menu());
  EXPECT_TRUE(s.Entra("DRLEGADO", "otra").Indice());

  // The ini setting keeps the old form for columns that cannot hold the new one.
  std::string ini = vwtest::Lee(s.Dir() + "cgi-bin/vornaweb.ini");
  // Turns the CLAVELEGADA=S line of the site's ini into CLAVELEGADA=N, then puts the old digest
  // back.
  vwtest::Escribe(s.Dir() + "cgi-bin/vornaweb.ini", vw::CambiaCadena("CLAVELEGADA=S", ini, "CLAVELEGADA=N"));
  s.Ejecuta("UPDATE WEBUSR SET CLAVE='" + antes + "' WHERE CODIGO='DRLEGADO'");
  EXPECT_TRUE(s.Entra("DRLEGADO", "legado").Menu());
  // With the setting changed, a successful log-in leaves the 8-character digest as it was.
  EXPECT_EQ(s.Dato("SELECT CLAVE FROM WEBUSR WHERE CODIGO='DRLEGADO'"), antes);
}

}  // namespace
