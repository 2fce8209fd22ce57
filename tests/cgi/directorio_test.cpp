// Log-in against the private directory server of the test run (VW_TEST_LDAP),
// on a private site copy whose LOGON row points to it.
#include <gtest/gtest.h>

#include "portal.h"

using portal::Pagina;
using portal::Sitio;

namespace {

// Every test is skipped when VW_TEST_LDAP does not name a server.
class Directorio : public ::testing::Test {
 protected:
  void SetUp() override {
    servidor_ = vwtest::Entorno("VW_TEST_LDAP");
    if (servidor_.empty()) GTEST_SKIP() << "VW_TEST_LDAP no está definido (scripts/test arranca slapd)";
    // The site is built only after the check, so a skipped test never touches it.
    sitio_ = std::make_unique<Sitio>(dir_);
    Apunta(servidor_);
  }
  // Rewrites the LOGON row as CRLF-separated name=value lines: ldap=1, the DN template, the server
  // and any extra lines. Tests call it again to point at another server or to add options.
  void Apunta(const std::string& servidor, const std::string& extra = "") {
    // The default template has %s where the user's code goes.
    std::string dn = vwtest::Entorno("VW_TEST_LDAP_DN", "uid=%s,ou=people,dc=vornaweb,dc=test");
    sitio_->Ejecuta("UPDATE CONSTS SET LIBRE='ldap=1\r\nldap-dn=" + dn + "\r\nldap-srv=" + servidor + "\r\n" + extra +
                    "' WHERE BLOQUE='LOGON' AND ITEMS='*'");
  }
  std::string Tipo(const Pagina& p) {
    return portal::Entre(vwtest::Lee(sitio_->Dir() + "sesion/" + p.sesion + ".AUTH"), "TUSR=", "\r\n");
  }
  // Reads the text between id="grupo"> and the next '<' in the page.
  std::string Grupo(const Pagina& p) { return portal::Entre(p.cuerpo, "id=\"grupo\">", "<"); }
  vwtest::DirTemporal dir_;
  std::unique_ptr<Sitio> sitio_;
  std::string servidor_;
};

TEST_F(Directorio, DirectoryOnlyUserGetsTypeThreeAndOneIdentityRow) {
  Sitio& s = *sitio_;
  // The code is given in lower case, and the session reports it in upper case.
  Pagina p = s.Entra("ldapsolo", "solo-ldap", "127.0.6.1");
  ASSERT_TRUE(p.Menu()) << p.error;
  EXPECT_EQ(p.usuario, "LDAPSOLO");
  EXPECT_EQ(Tipo(p), "3");
  EXPECT_EQ(Grupo(p), "LDAP");
  // The first log-in through the directory adds one IDUSR row marked WEB.
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM CONSTS WHERE BLOQUE='IDUSR' AND ITEMS='LDAPSOLO' AND VALORT='WEB'"), "1");
  EXPECT_EQ(s.Dato("SELECT QUIEN FROM LOPD1 WHERE TERMINAL='127.0.6.1'"), "LDAPSOLO");
  ASSERT_TRUE(s.Entra("LDAPSOLO", "solo-ldap").Menu());
  // A second log-in does not add a second identity row.
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM CONSTS WHERE BLOQUE='IDUSR' AND ITEMS='LDAPSOLO'"), "1");
  // The session goes on as that user.
  Pagina m = s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}}, "127.0.6.1");
  EXPECT_TRUE(m.Menu()) << m.error;
  EXPECT_EQ(m.usuario, "LDAPSOLO");

  EXPECT_EQ(s.Entra("LDAPSOLO", "mala").error, "Acceso no válido: (LDAPSOLO)   Usuario y/o contraseña incorrectos");
  EXPECT_EQ(s.Entra("LDAPSOLO", "").error, "Acceso no válido: (LDAPSOLO)   Usuario y/o contraseña incorrectos");
  // An empty password and the code "*" are both refused with the ordinary message.
  EXPECT_EQ(s.Entra("*", "solo-ldap").error, "Acceso no válido: (*)   Usuario y/o contraseña incorrectos");
}

TEST_F(Directorio, UserInBothPlacesIsTheDirectorysWithItsPasswordAndTheWebsWithTheOther) {
  Sitio& s = *sitio_;
  Pagina d = s.Entra("DRLDAP", "directorio");
  ASSERT_TRUE(d.Menu()) << d.error;
  // With the directory password the user gets type 3 and its group CS01.
  EXPECT_EQ(Tipo(d), "3");
  EXPECT_EQ(Grupo(d), "CS01");
  Pagina w = s.Entra("DRLDAP", "web-ldap");
  ASSERT_TRUE(w.Menu()) << w.error;
  // With the web password the same code gets type 0.
  EXPECT_EQ(Tipo(w), "0");
  // The administrator never asks the directory.
  Pagina a = s.Entra("ADMIN", "admin");
  ASSERT_TRUE(a.Menu());
  EXPECT_EQ(Tipo(a), "1");
}

TEST_F(Directorio, WithTheDirectoryDownTheWebUserCheckDecides) {
  Sitio& s = *sitio_;
  // Nothing listens on port 1, so the directory cannot be reached.
  Apunta("127.0.0.1:1");
  Pagina w = s.Entra("DRLDAP", "web-ldap");
  ASSERT_TRUE(w.Menu()) << w.error;
  EXPECT_EQ(Tipo(w), "0");
  // The directory password fails without the directory, and the directory-only user is refused
  // with the ordinary message.
  EXPECT_TRUE(s.Entra("DRLDAP", "directorio").Indice());
  EXPECT_EQ(s.Entra("LDAPSOLO", "solo-ldap").error,
            "Acceso no válido: (LDAPSOLO)   Usuario y/o contraseña incorrectos");
}

TEST_F(Directorio, RequiredTlsIsNeverDroppedForAPlainBind) {
  Sitio& s = *sitio_;
  Apunta(servidor_, "ldap-tls=S\r\n");  // this server offers no TLS
  // TLS is required and the server offers none, so the log-in is refused.
  EXPECT_TRUE(s.Entra("LDAPSOLO", "solo-ldap").Indice());
  Apunta(servidor_, "ldap-tls=N\r\n");
  EXPECT_TRUE(s.Entra("LDAPSOLO", "solo-ldap").Menu());
}

}  // namespace
