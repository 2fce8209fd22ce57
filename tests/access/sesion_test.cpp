// Session ids, the session file's lines, and the pure helpers of the log-in.
#include "access/sesion.h"

#include <gtest/gtest.h>

#include "access/login.h"
#include "access/usrweb.h"
#include "core/reloj.h"
#include "support/util.h"

using namespace vw;

TEST(Sesion, NewIdsHaveTheTimeAndRandomDigits) {
  // An id is the 14-digit time, "_" and 32 random characters, 47 in all; two calls at the same
  // instant still differ, and MascaraSesion gives the date part.
  double t = ComponeInstante(2026, 12, 14, 9, 30, 15);
  std::string a = NuevoIdSesion(t), b = NuevoIdSesion(t);
  EXPECT_EQ(a.substr(0, 15), "20261214093015_");
  EXPECT_EQ(a.size(), 47u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(IdSesionValido(a));
  EXPECT_EQ(MascaraSesion(a), "20261214");
}

TEST(Sesion, OnlyWellFormedIdsNameAFile) {
  // Valid ids are 14 digits, "_" and 32 lowercase hex digits, or exactly "XSID"; anything else,
  // including path text, is refused.
  const std::string bueno = "20261214093015_0123456789abcdef0123456789abcdef";
  struct Caso {
    const char* nombre;
    std::string id;
    bool valido;
  } casos[] = {
      {"well formed", bueno, true},
      {"anonymous", "XSID", true},
      {"old form with the user code", "20261214093015_DR1", false},
      {"climbs out", "../../cgi-bin/vornaweb", false},
      {"upper-case hex", "20261214093015_0123456789ABCDEF0123456789ABCDEF", false},
      {"one digit short", bueno.substr(0, 46), false},
      {"letter in the time", "2026121409301X_0123456789abcdef0123456789abcdef", false},
      {"slash in the random part", "20261214093015_0123456789abcdef0123456789abcde/", false},
      {"empty", "", false},
      {"xsid in lower case", "xsid", false},
  };
  for (const auto& c : casos) EXPECT_EQ(IdSesionValido(c.id), c.valido) << c.nombre;
}

TEST(Sesion, FileLinesInOrderWithoutEmptyKeysOrInjectedLines) {
  TUSRWEB u;
  u.Codigo = "DR1";
  u.Descripcion = "Dra. Uno\r\nTUSR=1";
  u.Tipo = TU_WEB;
  u.Impreso = true;
  u.VerInformes = false;
  u.Condicion = "DEMO0='X'";
  u.Grupo = "CS01";
  u.Modelo[1] = "VOL";
  u.Demo[3] = "U";
  u.Valida = true;
  // The fields are address, instant, action id and intranet flag; the action id carries a newline
  // on purpose.
  DatosSesion d{"10.0.0.1", ComponeInstante(2026, 12, 14, 9, 5, 1), "17\nGRUPO=OTRO", "1"};
  EXPECT_EQ(ComponeSesion(u, d).Text(),
            "USR=DR1\r\nDESCUSR=Dra. UnoTUSR=1\r\nIP=10.0.0.1\r\nFECHA=20261214\r\nHORA=90501\r\nTUSR=0\r\n"
            "ACCIONID=17GRUPO=OTRO\r\nINTRANET=1\r\nCITA=0\r\nIMPRESO=S\r\nVERINFORMES=I\r\n"
            "CONDICION=DEMO0='X'\r\nGRUPO=CS01\r\nMODELO2=VOL\r\nDEMO3=U\r\nVALIDA=S\r\n");
  // Without the intranet the condition, group and defaults stay out.
  d.intranet = "0";
  // With intranet "0", CONDICION and the group line are left out.
  std::string sin = ComponeSesion(u, d).Text();
  EXPECT_EQ(sin.find("CONDICION"), std::string::npos);
  EXPECT_EQ(sin.find("GRUPO=CS01"), std::string::npos);
  u.Paciente = "H123";
  // A patient code adds its own PACIENTE line.
  EXPECT_NE(ComponeSesion(u, d).Text().find("PACIENTE=H123\r\n"), std::string::npos);
}

TEST(Sesion, FilesAreReadTrimmedAndWrittenWhole) {
  vwtest::DirTemporal dir;
  TListaTextos l;
  // Trailing blanks are trimmed, and empty or blank lines are dropped on reading; a file that is
  // not there reads as false.
  l.SetText("USR=DR1   \r\nIP=1.2.3.4\r\n\r\n  \r\n");
  ASSERT_TRUE(EscribeFicheroSesion(dir.Ruta() + "s.AUTH", l));
  TListaTextos leido;
  ASSERT_TRUE(LeeFicheroSesion(dir.Ruta() + "s.AUTH", leido));
  EXPECT_EQ(leido.Text(), "USR=DR1\r\nIP=1.2.3.4\r\n");
  EXPECT_FALSE(LeeFicheroSesion(dir.Ruta() + "no.AUTH", leido));
}

TEST(UsuarioWeb, LimpiaKeepsOnlyValidatedAndLogo) {
  TUSRWEB u;
  u.Codigo = "X";
  u.Tipo = TU_ADMIN;
  u.Consulta = u.Repetido = true;
  u.VerInformes = false;
  u.Valida = false;
  u.ConLogo = true;
  u.Demo[9] = "z";
  // Limpia clears the code, type and flags, sets VerInformes back to true and keeps ConLogo.
  u.Limpia();
  EXPECT_EQ(u.Codigo, "");
  EXPECT_EQ(u.Tipo, TU_NADIE);
  EXPECT_FALSE(u.Consulta || u.Repetido);
  EXPECT_TRUE(u.VerInformes);
  EXPECT_FALSE(u.Valida);
  EXPECT_TRUE(u.ConLogo);
  EXPECT_EQ(u.Demo[9], "");
}

TEST(Login, DistinguishedNameValuesAreEscaped) {
  // Comma, plus and equals are escaped with a backslash, as are a leading and a trailing blank,
  // and control bytes become a backslash and two hex digits; "*", "(" and a "#" that is not first
  // stay as they are.
  EXPECT_EQ(EscapaDN("DR1"), "DR1");
  EXPECT_EQ(EscapaDN("a,b+c=d"), "a\\,b\\+c\\=d");
  EXPECT_EQ(EscapaDN("*)(uid=*"), "*)(uid\\=*");
  EXPECT_EQ(EscapaDN(" #x "), "\\ #x\\ ");
  EXPECT_EQ(EscapaDN(std::string("a\0b\n", 4)), "a\\00b\\0A");
}

TEST(Login, DirectoryServerAddress) {
  struct Caso {
    const char* srv;
    bool ok;
    const char* host;
    int puerto;
  } casos[] = {
      {"ldap.lab.local", true, "ldap.lab.local", 389},
      {"127.0.0.1:53389", true, "127.0.0.1", 53389},
      {" dir:636 ", true, "dir", 636},
      {"[::1]:3890", true, "::1", 3890},
      {"dir:0", false, "", 0},
      {"dir:x", false, "", 0},
      {"dir:70000", false, "", 0},
      {"", false, "", 0},
  };
  // Without a port the default 389 is used; blanks are trimmed and brackets are taken off an IPv6
  // host; port 0, a non-number, anything above 65535 or an empty address fail.
  for (const auto& c : casos) {
    std::string host;
    int puerto = 0;
    EXPECT_EQ(PartesServidor(c.srv, 389, host, puerto), c.ok) << c.srv;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.srv;
      EXPECT_EQ(puerto, c.puerto) << c.srv;
    }
  }
}

TEST(Login, UserConditionJoinsTheLaboratoryWideOneAndThePublicationTests) {
  struct Caso {
    const char* nombre;
    const char* sqlwhere;
    const char* extra;
    bool web, impresos;
    const char* esperado;
  } casos[] = {
      {"group only", "DEMO0='CS01'", "", false, false, "DEMO0='CS01'"},
      {"with the laboratory's", "DEMO0='CS01'", "AND SECCION<>'X'", false, false, "DEMO0='CS01' AND SECCION<>'X'"},
      {"laboratory's alone loses its AND", "", " and SECCION<>'X'", false, false, "SECCION<>'X'"},
      {"published for the web", "DEMO0='CS01'", "", true, false, "DEMO0='CS01' AND GLOBAL='W'"},
      {"printed only, nothing else", "", "", false, true, " GLOBAL<>'A'"},
      {"both tests", "", "", true, true, " GLOBAL='W' AND GLOBAL<>'A'"},
  };
  // The laboratory condition follows the group's after a space; when alone it loses its leading
  // AND in any case. The web test adds "=" 'W' and the printed test adds "<>" 'A', and without a
  // group condition the result begins with a space.
  for (const auto& c : casos)
    EXPECT_EQ(CondicionUsuario(c.sqlwhere, c.extra, "GLOBAL", c.web, c.impresos), c.esperado) << c.nombre;
}
