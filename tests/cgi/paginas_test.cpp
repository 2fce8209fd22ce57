// The demo site's templates rendered by the program itself: the menu of each
// kind of user, the user form's activation button, the catalogue body, the
// debug table of an unknown action with markup in the request, every page of
// the dispatch table present, and templates that are broken or binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "portal.h"

using portal::Pagina;
using portal::Sitio;

namespace {

// The check(n) numbers of the menu page, in order.
std::string Entradas(const Pagina& p) {
  // Renders the demo site's pages through the real program and checks their HTML. It covers the
  // menu entries each kind of user gets, the user form's activation button and the catalogue body
  // filled from a test's fields. It also checks the escaped debug table of an unknown action, the
  // presence and encoding of each listed template and image, and that malformed templates still
  // render. Entradas extracts the numbers of every check(...) call on a page so that a menu can be
  // compared as a comma-separated list.
  std::string r;
  // Each search resumes one past the previous match, so every call is found, in page order.
  for (size_t i = p.cuerpo.find("check("); i != std::string::npos; i = p.cuerpo.find("check(", i + 1)) {
    // Takes the text between check( and the next ')'. For check(6), that is the single character
    // starting six places after the match.
    std::string n = p.cuerpo.substr(i + 6, p.cuerpo.find(')', i) - i - 6);
    if (n.empty() || n == "n") continue;  // the page's own script
    // Numbers are joined with commas and no spaces, giving lists such as 1,2,3,5,8.
    r += (r.empty() ? "" : ",") + n;
  }
  return r;
}

bool Contiene(const Pagina& p, const std::string& texto) { return p.cuerpo.find(texto) != std::string::npos; }

TEST(Paginas, MenuOfEachKindOfUser) {
  Sitio s;
  struct Caso {
    const char* usuario;
    const char* clave;
    const char* entradas;
  } casos[] = {
      {"ADMIN", "admin", "1,2,3,4,5,6,7"},      // the administrator ends with groups and users
      {"DRAGARCIA", "garcia", "1,2,3,5,8"},     // a web user ends with the password change
      {"CS01", "acacias", "1,2,3,5,7"},         // a group account manages its users
      {"DRPETIC", "peticion", "1,4,8"},         // may request
      {"DRSIN", "sinpermisos", "8"},            // no rights: only the password
  };
  int n = 0;
  for (const auto& c : casos) {
    // Each user logs in from an address of its own, numbered from 1.
    std::string ip = "127.0.8." + std::to_string(++n);
    Pagina p = s.Entra(c.usuario, c.clave, ip);
    ASSERT_TRUE(p.Menu()) << c.usuario << ": " << p.error;
    EXPECT_EQ(Entradas(p), c.entradas) << c.usuario;
    EXPECT_EQ(p.usuario, c.usuario);
    // The same menu on a later request of the session.
    Pagina m = s.Pide({{"ACCION", "MENU"}, {"SESIONID", p.sesion}, {"ACCIONID", p.accionid}}, ip);
    EXPECT_EQ(Entradas(m), c.entradas) << c.usuario;
  }
  Pagina admin = s.Entra("ADMIN", "admin", "127.0.8.9");
  // Checks the exact markup after the groups entry, with CRLF line ends and the next row's user
  // image.
  EXPECT_TRUE(Contiene(admin, "onclick=\"return check(6)\"></td><td class=\"letramenu\">Grupos</td></tr>\r\n"
                              "<tr><td><input type=\"image\" src=\"../public/images/usrbig.gif\""));
  Pagina web = s.Entra("DRAGARCIA", "garcia", "127.0.8.10");
  EXPECT_TRUE(Contiene(web, "onclick=\"return check(8)\"></td><td class=\"letramenu\">Cambio de Contraseña</td>"));
}

TEST(Paginas, ActivationButtonOfTheUserForm) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // 1000 failed attempts is past the limit and 2 is below it. The first form must therefore offer
  // ACTIVAR and the second DESACTIVAR.
  s.Ejecuta("UPDATE WEBUSR SET INTENTOS=1000 WHERE CODIGO='DRRUIZ'");
  s.Ejecuta("UPDATE WEBUSR SET INTENTOS=2 WHERE CODIGO='ENFACACIAS'");
  Pagina a = s.Entra("ADMIN", "admin");
  ASSERT_TRUE(a.Menu()) << a.error;
  Pagina bloqueado = s.Pide({{"ACCION", "USR"}, {"SESIONID", a.sesion}, {"CODIGO", "drruiz"}});
  EXPECT_EQ(bloqueado.clase, "usuario") << bloqueado.error;
  EXPECT_TRUE(Contiene(bloqueado, "name=\"ACTIVAR\""));
  EXPECT_FALSE(Contiene(bloqueado, "name=\"DESACTIVAR\""));
  // An existing user's code field is read-only and shown in upper case.
  EXPECT_TRUE(Contiene(bloqueado, "value=\"DRRUIZ\" maxlength=\"25\" readonly"));
  EXPECT_TRUE(Contiene(bloqueado, "<option value=\"HUNMIN\" selected>"));
  Pagina activo = s.Pide({{"ACCION", "USR"}, {"SESIONID", a.sesion}, {"CODIGO", "ENFACACIAS"}});
  EXPECT_TRUE(Contiene(activo, "name=\"DESACTIVAR\""));
  EXPECT_FALSE(Contiene(activo, "name=\"ACTIVAR\""));
  // A web user sees its own record without the button and cannot change its group.
  Pagina w = s.Entra("DRAGARCIA", "garcia", "127.0.8.20");
  Pagina propio = s.Pide({{"ACCION", "USR"}, {"SESIONID", w.sesion}}, "127.0.8.20");
  EXPECT_EQ(propio.clase, "usuario") << propio.error;
  EXPECT_FALSE(Contiene(propio, "ACTIVAR\""));
  // For a web user, the group is shown as text with a hidden field, so the form offers no other
  // group.
  EXPECT_TRUE(Contiene(propio, "Centro de Salud Las Acacias<input type=\"hidden\" name=\"GRUPO\" value=\"CS01\">"));
}

TEST(Paginas, CatalogueBodyShowsTheTestsFields) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  // The catalogue body template is replaced by one with three placeholders.
  s.Ejecuta("DELETE FROM CONSTS WHERE BLOQUE IN ('CAT.PRU','CAT.PER')");
  s.Ejecuta("INSERT INTO CONSTS (BLOQUE,ITEMS,LIBRE) VALUES ('CAT.PRU','WEB',"
            "'<p id=\"cuerpo\">Muestra: [MUESTRA] - [PREPARACION] - [NADA]</p>')");
  Pagina a = s.Entra("DRAGARCIA", "garcia");
  Pagina p = s.Pide({{"ACCION", "CATALOGO"}, {"SESIONID", a.sesion}, {"CODIGO", "GLU"}});
  EXPECT_EQ(p.clase, "catalogo") << p.error;
  // Known placeholders take the test's sample and preparation, and the unknown [NADA] becomes
  // empty.
  EXPECT_EQ(portal::Entre(p.cuerpo, "<p id=\"cuerpo\">", "</p>"), "Muestra: SUE - Ayuno de 8 horas - ");
  EXPECT_TRUE(Contiene(p, "<h1>Glucosa</h1>"));
}

TEST(Paginas, DebugTableShowsTheRequestEscaped) {
  Sitio s;
  Pagina a = s.Entra("DRRUIZ", "ruiz", "127.0.8.30");
  ASSERT_TRUE(a.Menu()) << a.error;
  // Field names and values carry markup, and two fields hold passwords.
  Pagina k = s.Pide({{"ACCION", "NOEXISTE"},
                     {"SESIONID", a.sesion},
                     {"NOTA", "<script>alert(\"x\")</script>"},
                     {"OTRO'\"><b>", "'><img src=x onerror=alert(1)>"},
                     {"PWD", "ruiz"},
                     {"XCLAVE1", "nueva"}},
                    "127.0.8.30");
  ASSERT_EQ(k.clase, "kesto");
  std::string tabla = portal::Entre(k.cuerpo, "<TABLE class=\"debug\"", "</table>");
  ASSERT_FALSE(tabla.empty());
  EXPECT_NE(tabla.find("<tr><td>NOTA</td><td>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;</td></tr>"),
            std::string::npos);
  EXPECT_NE(tabla.find("<tr><td>OTRO'&quot;&gt;&lt;b&gt;</td><td>'&gt;&lt;img src=x onerror=alert(1)&gt;</td></tr>"),
            std::string::npos);
  // Password fields are listed with empty values.
  EXPECT_NE(tabla.find("<tr><td>PWD</td><td></td></tr>"), std::string::npos);
  EXPECT_NE(tabla.find("<tr><td>XCLAVE1</td><td></td></tr>"), std::string::npos);
  EXPECT_NE(tabla.find("<tr><td>ACCION</td><td>NOEXISTE</td></tr>"), std::string::npos);
  // None of the raw markup, nor the password value, appears anywhere in the page.
  EXPECT_EQ(k.cuerpo.find("<script>alert"), std::string::npos);
  EXPECT_EQ(k.cuerpo.find("<img src=x"), std::string::npos);
  EXPECT_EQ(k.cuerpo.find("ruiz</td>"), std::string::npos);
}

TEST(Paginas, EveryTemplateOfTheSiteIsThereAndDeclaresItsCharacterSet) {
  Sitio s;
  const char* plantillas[] = {
      "index.htm", "MENU.HTM", "CONSULTA.HTM", "LISTA.HTM", "LISTA2.HTM", "ESTADO.HTM", "PETICIONL.HTM",
      "PETICIONC.HTM", "PETICIONLT.HTM", "HISTORIA.HTM", "PETICION.HTM", "HOJACITA.HTM", "CATALOGOL.HTM",
      "CATALOGO.HTM", "MONITOR.HTM", "USR.HTM", "GRUPO.HTM", "USRLIS.HTM", "GRUPOLIS.HTM", "HOJACITA2.HTM",
      "CATALOGOL2.HTM", "CATALOGO2.HTM", "CATALOGOM.HTM", "DIR.HTM", "cabecera.htm", "error.htm", "error1.htm",
      "errorno.htm", "kesto.htm", "aviso.htm", "leeficheropdf.html", "PdfNoexiste.html", "NoDNI.htm",
      "NoCodigoAcceso.htm", "EnvioDNI.htm", "NoCoincideDNI.htm", "Mas30DNI.htm", "ActivadoDNI.htm",
      "NoRegistrado.htm", "NoDNIClave.htm", "NoDNIActivado.htm", "DNILista.htm", "NuevaClaveNoDni.htm",
      "NuevaClaveNoEmail.htm"};
  for (const char* p : plantillas) {
    std::string texto = vwtest::Lee(s.Dir() + "cgi-bin/" + p);
    ASSERT_FALSE(texto.empty()) << p;
    // cabecera.htm is exempt from the character-set check.
    if (std::string(p) != "cabecera.htm") {
      EXPECT_NE(texto.find("charset=\"windows-1252\""), std::string::npos) << p;
    }
    // 0xC3 is the lead byte of UTF-8 accented Latin letters, so finding it means a page is not in
    // windows-1252.
    EXPECT_EQ(texto.find("\xC3"), std::string::npos) << p << ": UTF-8 left in a page";
  }
  for (const char* imagen : {"consultabig.gif", "estadobig.gif", "monitorbig.gif", "peticionesbig.gif",
                             "labobig.gif", "centrosbig.gif", "usrbig.gif", "salir.gif", "consulta.gif", "csv.gif",
                             "borrar.gif", "activar.gif", "desactivar.gif", "rojo.gif", "azul.gif", "verde.gif",
                             "naranja.gif", "pdf.gif", "pdf2.gif", "Anterior.png", "Siguiente.png"}) {
    std::string datos = vwtest::Lee(s.Dir() + "public/images/" + imagen);
    // Each image must start with the GIF89a signature or with byte 0x89 followed by PNG.
    EXPECT_TRUE(datos.rfind("GIF89a", 0) == 0 || datos.rfind("\x89PNG", 0) == 0) << imagen;
  }
}

TEST(Paginas, BrokenAndBinaryTemplatesRenderWithoutCrashing) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  std::string binario;
  // Builds 70000 bytes of varying values, starting with a zero byte at i = 0.
  for (int i = 0; i < 70000; ++i) binario += static_cast<char>((i * 131 + i / 7) & 0xFF);
  struct Caso {
    const char* nombre;
    std::string plantilla;
  } casos[] = {
      {"open tag at the end", "<body class=\"menu\"><#USR> y <#USR"},
      {"tag of 10 kB", "<body class=\"menu\"><#USR " + std::string(10240, 'x') + "><#_" + std::string(10240, 'Y') + ">"},
      {"open quote in a tag", "<body class=\"menu\"><#MODELO \"" + std::string(5000, 'q')},
      {"binary file", "<body class=\"menu\">" + binario},
  };
  Pagina a = s.Entra("ADMIN", "admin");
  ASSERT_TRUE(a.Menu());
  for (const auto& c : casos) {
    // Each case overwrites MENU.HTM in the private copy, then asks for the menu again with the
    // same session.
    vwtest::Escribe(s.Dir() + "cgi-bin/MENU.HTM", c.plantilla);
    Pagina p = s.Pide({{"ACCION", "MENU"}, {"SESIONID", a.sesion}});
    EXPECT_EQ(p.clase, "menu") << c.nombre;
    // The class still reads menu, and at least the 19 characters of the opening body tag, <body
    // class="menu">, are output.
    EXPECT_GE(p.cuerpo.size(), 19u) << c.nombre;
  }
}

}  // namespace
