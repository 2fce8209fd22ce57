// The log-in and session paths on a site whose database is the private
// PostgreSQL server of the test run (VW_TEST_PG); skipped without it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "access/sesion.h"
#include "portal.h"

using portal::Pagina;
using portal::Sitio;

namespace {

// Skipped unless VW_TEST_PG is set. The site is built by make-site with the postgres engine in a
// temporary directory.
TEST(PostgreSQL, LogInSessionsLockingAndAudit) {
  const std::string pg = vwtest::Entorno("VW_TEST_PG");
  if (pg.empty()) GTEST_SKIP() << "VW_TEST_PG no está definido (scripts/test arranca PostgreSQL)";
  vwtest::DirTemporal dir;
  Sitio s(dir, {"--engine", "postgres", "--pg", pg});
  const std::string ip = "127.0.8.1";

  // With the clock fixed at 10:00, the request at 10:05 keeps the session. The one at 10:30 is
  // refused with the 25-minute timeout message.
  Pagina p = s.Entra("DRAGARCIA", "GARCIA", ip, "20261214100000");
  ASSERT_TRUE(p.Menu()) << p.error;
  EXPECT_TRUE(vw::IdSesionValido(p.sesion));
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM LOPD1 WHERE TERMINAL='" + ip + "' AND STATUS=4 AND QUIEN='000000002'"), "1");
  Pagina m = s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}}, ip, "20261214100500");
  EXPECT_TRUE(m.Menu()) << m.error;
  EXPECT_EQ(s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}}, ip, "20261214103000").error,
            "Acceso no válido: (DRAGARCIA)   Tiempo de conexión excedido (25 min)");

  EXPECT_EQ(s.Entra("BLOQUEADO", "bloqueado", ip).error,
            "Acceso no válido: (BLOQUEADO)   Número máximo de intentos excedido");
  EXPECT_EQ(s.Entra("DESACTIVADO", "desactivado", ip).error, "Acceso no válido: (DESACTIVADO)   Usuario desactivado");
  EXPECT_TRUE(s.Entra("CS01", "acacias", ip).Menu());

  // Parallel guesses all count.
  std::vector<std::thread> hilos;
  // Eight threads each send a wrong password from another address. INTENTOS must reach exactly 8,
  // so no increment is lost. After that even the right password is refused.
  for (int i = 0; i < 8; ++i) hilos.emplace_back([&] { s.Entra("DRRUIZ", "mala", "127.0.8.2"); });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(s.Dato("SELECT INTENTOS FROM WEBUSR WHERE CODIGO='DRRUIZ'"), "8");
  EXPECT_EQ(s.Entra("DRRUIZ", "ruiz", ip).error, "Acceso no válido: (DRRUIZ)   Número máximo de intentos excedido");

  // The old digest is rewritten; rights are refused as on SQLite.
  ASSERT_TRUE(s.Entra("DRLEGADO", "legado", ip).Menu());
  // rfind at position 0 checks that the stored CLAVE now starts with "$scrypt$".
  EXPECT_EQ(s.Dato("SELECT CLAVE FROM WEBUSR WHERE CODIGO='DRLEGADO'").rfind("$scrypt$", 0), 0u);
  Pagina sin = s.Entra("DRSIN", "sinpermisos", ip, "20261214110000");
  EXPECT_EQ(s.Pide({{"ACCION", "MONITOR"}, {"SESIONID", sin.sesion}}, ip, "20261214110100").error,
            "No tiene permiso para esta operación (MONITOR)");
}

}  // namespace
