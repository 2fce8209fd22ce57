// The dispatcher through the real program: the tidy-up by age, the entry
// page, history-number normalisation, the anonymous catalogue and the
// replacement of the paging marks. Each test runs on a private site copy.
#include <gtest/gtest.h>
#include <sys/time.h>

#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "portal.h"

using portal::Pagina;
using portal::Sitio;

namespace {

// Sets a file's last change to `minutos` minutes before 14/12/2026 10:00.
void Envejece(const std::string& ruta, double minutos) {
  // Writes a byte so that the file exists before its times are set.
  vwtest::Escribe(ruta, "x");
  // The instant is counted in days, so minutes are divided by 1440. For example, 4 minutes is
  // 4/1440, about 0.00278 of a day, before 10:00.
  std::time_t t = vw::TimeDesdeInstante(vw::ComponeInstante(2026, 12, 14, 10, 0, 0) - minutos / 1440.0);
  // The access time and the modification time are both set to t.
  timeval tv[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimes(ruta.c_str(), tv), 0);
}

// The log file is named after the day of the month. The clock the tests pass is on the 14th, so
// the name is VORNAWEB_14.LOG.
std::string LogDelDia(const Sitio& s) { return vwtest::Lee(s.Dir() + "cgi-bin/LOG/VORNAWEB_14.LOG"); }

// The cases show where each cut falls. Files in pdf are cut between 2 and 4 minutes old, and files
// in tmp between 5 and 7. Session files are cut between 11 and 13 hours. The .txt file in pdf
// survives 60 minutes, and the file ANONIMO. survives 13 hours.
TEST(Despacho, EveryRequestTidiesTheSharedFoldersByAge) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  const std::string c = s.Dir() + "cgi-bin/";
  struct Caso {
    std::string fichero;
    double minutos;
    bool queda;
  } casos[] = {
      {c + "pdf/viejo.pdf", 4, false},   {c + "pdf/nuevo.pdf", 2, true},
      {c + "pdf/lista.csv", 4, false},   {c + "pdf/otro.txt", 60, true},
      {c + "tmp/00000001.tmp", 7, false}, {c + "tmp/00000002.tmp", 5, true},
      {c + "tmp/grafico", 7, false},
      {s.Dir() + "sesion/11h.AUTH", 11 * 60, true}, {s.Dir() + "sesion/13h.AUTH", 13 * 60, false},
      {s.Dir() + "sesion/ANONIMO.", 13 * 60, true},
  };
  for (const auto& k : casos) Envejece(k.fichero, k.minutos);
  // The request is stamped at the same instant Envejece measures from, so every age above is
  // exact.
  EXPECT_TRUE(s.Pide({}, "127.0.5.1", "20261214100000").Indice());
  for (const auto& k : casos) EXPECT_EQ(vw::ExisteFichero(k.fichero), k.queda) << k.fichero;
}

TEST(Despacho, EntryPageAndUnknownActions) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // No action and no request: the entry page, without any session check.
  Pagina p = s.Pide({{"SESIONID", "basura"}}, "127.0.5.2", "20261214100000");
  EXPECT_TRUE(p.Indice());
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(LogDelDia(s).find("Procesa Acceso no válido"), std::string::npos);
  // An unknown action without a session: the entry page with the refusal.
  Pagina q = s.Pide({{"ACCION", "NOEXISTE"}, {"SESIONID", "20261214100000_0123456789abcdef0123456789abcdef"}},
                    "127.0.5.2", "20261214100000");
  EXPECT_TRUE(q.Indice());
  EXPECT_EQ(q.error, "Acceso no válido: ()   Sesión no registrada");
  // Without a session id it is a log-in without user.
  EXPECT_EQ(s.Pide({{"ACCION", "NOEXISTE"}}, "127.0.5.2").error,
            "Acceso no válido: ()   Usuario y/o contraseña incorrectos");
  EXPECT_NE(LogDelDia(s).find("Procesa Acceso no válido"), std::string::npos);
}

TEST(Despacho, HistoryNumbersOfUsersMarkedInSwsLoseTheirLetter) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // sws.ini marks DRAGARCIA with SI. SAP=NO is only another line in the file.
  vwtest::Escribe(s.Dir() + "cgi-bin/sws.ini", "SAP=NO\r\nDRAGARCIA=SI\r\n");
  Pagina p = s.Entra("DRAGARCIA", "garcia", "127.0.5.3", "20261214100000");
  ASSERT_TRUE(p.Menu());
  // Each request gets its own stamp, one second later than the last, starting at 10:00:10
  // ("20261214100010").
  int segundo = 10;
  auto Pide = [&](const std::string& pid) {
    return s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}, {"PID", pid}}, "127.0.5.3",
                  "202612141000" + std::to_string(segundo++));
  };
  // The cases show a trailing letter dropped together with the leading zeros: "000123X" becomes
  // "123" and "0000z" becomes "0". A letter inside the number, as in "12A4X", leaves the number
  // unchanged. The log line "despues:" shows the number after this change.
  for (const auto& [pid, resultado] : std::vector<std::pair<std::string, std::string>>{
           {"000123X", "123"}, {"12A4X", "12A4X"}, {"0000z", "0"}, {"123", "123"}}) {
    EXPECT_TRUE(Pide(pid).Menu());
    EXPECT_NE(LogDelDia(s).find("despues:" + resultado + "\r\n"), std::string::npos) << pid;
  }
  EXPECT_TRUE(Pide("X").Menu());
  // "X" alone becomes empty.
  EXPECT_NE(LogDelDia(s).find("despues:\r\n"), std::string::npos);
  // Another user keeps its numbers; without sws.ini the request fails.
  Pagina r = s.Entra("DRRUIZ", "ruiz", "127.0.5.3", "20261214100100");
  EXPECT_TRUE(s.Pide({{"ACCION", "MENU"}, {"SESIONID", r.sesion}, {"PID", "77A"}}, "127.0.5.3", "20261214100101").Menu());
  // DRRUIZ is not listed in sws.ini, so "77A" keeps its letter.
  EXPECT_NE(LogDelDia(s).find("despues:77A\r\n"), std::string::npos);
  vw::BorraFichero(s.Dir() + "cgi-bin/sws.ini");
  // Once sws.ini is gone, even a request for an unlisted user fails with the error page.
  Pagina e = s.Pide({{"ACCION", "MENU"}, {"SESIONID", r.sesion}, {"PID", "77A"}}, "127.0.5.3", "20261214100102");
  EXPECT_EQ(e.clase, "error");
  EXPECT_EQ(e.error, "No se puede leer el fichero sws.ini");
}

TEST(Despacho, AnonymousCatalogueFollowsItsSetting) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  vwtest::Escribe(s.Dir() + "cgi-bin/CATALOGOL.HTM", "<body class=\"catalogo\"><p id=\"usuario\"><#USR></p></body>");
  Pagina p = s.Pide({{"ACCION", "CATALOGOL"}, {"SESIONID", "cualquiera"}}, "127.0.5.4");
  EXPECT_EQ(p.clase, "catalogo") << p.error;
  // An anonymous visitor is shown as the user AUTO.
  EXPECT_NE(p.cuerpo.find(">AUTO<"), std::string::npos);
  // Anonymous visitors reach nothing else.
  EXPECT_TRUE(s.Pide({{"ACCION", "MONITOR"}, {"SESIONID", "cualquiera"}}, "127.0.5.4").Indice());

  // Neither "No" nor a lower-case "si" lets the visitor in. Both give the entry page with the
  // unregistered-session refusal.
  for (const char* valor : {"No", "si"}) {
    std::string ini = vwtest::Lee(s.Dir() + "cgi-bin/vornaweb.ini");
    size_t i = ini.find("CATALOGO=");
    // Replaces the CATALOGO= line up to, but not including, its '\n', and adds back the '\r' so
    // the line still ends in CRLF. The ini must already hold a CATALOGO= line.
    ini.replace(i, ini.find('\n', i) - i, std::string("CATALOGO=") + valor + "\r");
    vwtest::Escribe(s.Dir() + "cgi-bin/vornaweb.ini", ini);
    Pagina q = s.Pide({{"ACCION", "CATALOGOL"}, {"SESIONID", "cualquiera"}}, "127.0.5.4");
    EXPECT_TRUE(q.Indice()) << valor;
    EXPECT_EQ(q.error, "Acceso no válido: ()   Sesión no registrada") << valor;
  }
}

TEST(Despacho, AnonymousRightsAreNeverTooOldOnAnExactSecond) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // The installation's rights for visitors without a session.
  vwtest::Escribe(s.Dir() + "sesion/ANONIMO.", "TUSR=4\r\nIMPRESO=S\r\n");
  vwtest::Escribe(s.Dir() + "cgi-bin/CATALOGOL.HTM", "<body class=\"catalogo\"><p id=\"usuario\"><#USR></p></body>");
  // The test clock stands on a whole second, where the stamped age reads 0.
  Pagina p = s.Pide({{"ACCION", "CATALOGOL"}, {"SESIONID", "cualquiera"}}, "127.0.5.9", "20261214100000");
  EXPECT_EQ(p.clase, "catalogo") << p.error;
}

TEST(Despacho, OnlyTheFirstPagingMarksAreReplaced) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // The template has two [ANT] marks, two [SIG] marks and one lower-case [ant].
  vwtest::Escribe(s.Dir() + "cgi-bin/MENU.HTM", "<body class=\"menu\">a[ANT]b[ANT]c[SIG]d[SIG][ant]</body>");
  Pagina p = s.Entra("DRAGARCIA", "garcia", "127.0.5.5");
  // Only the first [ANT] and the first [SIG] are removed, with nothing put in their place, so
  // "a[ANT]b[ANT]" becomes "ab[ANT]". The lower-case mark is left as it is.
  EXPECT_EQ(p.cuerpo, "<body class=\"menu\">ab[ANT]cd[SIG][ant]</body>");
}

TEST(Despacho, RequestValuesNeverAddKeysToTheSessionFile) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // INTRANET and ACCIONID carry line breaks followed by key=value text.
  Pagina p = s.Pide({{"ACCION", "ACCESO"}, {"USR", "DRAGARCIA"}, {"PWD", "garcia"},
                     {"INTRANET", "0\r\nGRUPO=HUNMIN\r\nCONDICION=1=1"}, {"ACCIONID", "5\nTUSR=1"}},
                    "127.0.5.6", "20261214100000");
  ASSERT_TRUE(p.Menu());
  std::string f = vwtest::Lee(s.Dir() + "sesion/" + p.sesion + ".AUTH");
  EXPECT_EQ(f.find("\r\nGRUPO="), std::string::npos) << f;
  EXPECT_EQ(f.find("\r\nCONDICION="), std::string::npos) << f;
  EXPECT_EQ(f.find("\r\nTUSR=1"), std::string::npos) << f;
  Pagina m = s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}}, "127.0.5.6", "20261214100100");
  ASSERT_TRUE(m.Menu());
  // The menu shows the account's own group, CS01, not the HUNMIN carried in the request.
  EXPECT_NE(m.cuerpo.find("id=\"grupo\">CS01<"), std::string::npos);
}

}  // namespace
