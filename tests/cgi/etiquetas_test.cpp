// The tags of the page templates on the web data module of this process,
// over a private copy of the test site: the field tag and its date format,
// buttons and form controls by request fields and user type, the choosers
// read from the database, the menu by rights, the debug table, the header and
// catalogue pieces, the list tags not built yet, and bad input everywhere.
#include <gtest/gtest.h>

#include "core/plataforma.h"
#include "core/reloj.h"
#include "portal.h"
#include "web/log.h"
#include "web/oxcomun.h"

using namespace vw;

namespace {

// Each test gets a private site, with the program path, the log file and the clock all pointing at
// it.
class Etiquetas : public ::testing::Test {
 protected:
  void SetUp() override {
    sitio_ = std::make_unique<portal::Sitio>(dir_);
    // The debug table later shows the template folder as this site's cgi-bin/, taken from this
    // path.
    FijaRutaPrograma(dir_.Ruta() + "cgi-bin/vornaweb");
    RegLOG().SetFichero(dir_.Ruta() + "cgi-bin/LOG/vornaweb");
    // Fixes the clock at 14/12/2026 10:00 for every test.
    FijaReloj(ComponeInstante(2026, 12, 14, 10, 0, 0));
  }
  // Releases the fixed clock so later tests run on the real one.
  void TearDown() override { LiberaReloj(); }
  // A started module with these request fields and user type.
  std::unique_ptr<TDMVORNAWEB> Modulo(std::initializer_list<std::pair<const char*, std::string>> campos = {},
                                      int tipo = TU_ADMIN) {
    auto dm = std::make_unique<TDMVORNAWEB>();
    dm->Inicializa(true);
    for (const auto& [n, v] : campos) dm->CamposWeb.SetValue(n, v);
    dm->USRWEB.Tipo = tipo;
    return dm;
  }
  // Expands every tag of the template through the module's page producer.
  std::string Pinta(TDMVORNAWEB& dm, const std::string& plantilla) {
    return dm.PageProducer.ContentFromString(plantilla);
  }
  vwtest::DirTemporal dir_;
  std::unique_ptr<portal::Sitio> sitio_;
};

TEST_F(Etiquetas, NamesInAnyCaseUnknownOnesGiveNothing) {
  auto dm = Modulo({{"PID", "123"}});
  dm->USRWEB.Codigo = "DRAGARCIA";
  // Tag names match in any case. An unknown tag gives nothing, even with arguments. <#_pid> reads
  // the request field PID.
  EXPECT_EQ(Pinta(*dm, "<#usr>|<#USR>|<#Usr>|<#NOTATAG>|<#notatag x=1>|<#_pid>|<#_Pid>"),
            "DRAGARCIA|DRAGARCIA|DRAGARCIA|||123|123");
  // Lists whose builders are not part of the program yet.
  EXPECT_EQ(Pinta(*dm, "<#DIR><#LISTAPET><#LISTAPETLT><#CITAS><#CITACION DESPLAZA=10><#LISTACAT><#LISTACAT2>"
                       "<#LISTACATM><#GRUPOSLIS><#USRLIS>"),
            "");
}

// Each case shows one rule. Format E turns dd/mm/yyyy into yyyymmdd, so "05/03/1970" becomes
// "19700305". Text that is no date gives "Error de Fecha". A sub-name is looked up in the field's
// name=value lines in any case, and "S" shows as "checked". A missing sub-name falls back to the
// field of that name, whose "si" also shows as "checked".
TEST_F(Etiquetas, FieldTagWithSubNameAndDateFormat) {
  struct Caso {
    const char* nombre;
    const char* plantilla;
    const char* esperado;
  } casos[] = {
      {"plain field", "<#_FNAC>", "05/03/1970"},
      {"date format E", "<#_FNAC :E>", "19700305"},
      {"format letter in lower case", "<#_fnac :e>", "19700305"},
      {"a text that is no date", "<#_NOMBRE :E>", "Error de Fecha"},
      {"missing field as a date", "<#_NADA :E>", "Error de Fecha"},
      {"other format letters leave the text", "<#_FNAC :X>", "05/03/1970"},
      {"sub-name of name=value lines", "<#_PARAMETROS demosl>", "DEMO0,DEMO1"},
      {"S reads as checked", "<#_PARAMETROS CONSULTA>", "checked"},
      {"missing sub-name falls back to the field", "<#_PARAMETROS MONITOR>", "checked"},
      {"escaped value", "<#_NOMBRE>", "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"},
  };
  auto dm = Modulo({{"FNAC", "05/03/1970"},
                    {"NOMBRE", "<script>alert(\"x\")</script>"},
                    {"PARAMETROS", "CONSULTA=S\r\nDEMOSL=DEMO0,DEMO1"},
                    {"MONITOR", "si"}});
  for (const auto& c : casos) EXPECT_EQ(Pinta(*dm, c.plantilla), c.esperado) << c.nombre;
}

// The cases show these results. ESTADO selects P by default, and DIAS that is not a number becomes
// 1. NCOLS gives 2 without a numeric argument and 11 for 9. MODO becomes CREAR when there is no
// code, even if MODIFICAR was sent, and a given "crear" is kept as sent. ACTIVACION shows nothing
// for web users or -1, activate for 1000, and deactivate for 2 or 5.
TEST_F(Etiquetas, ButtonsAndControlsFollowTheRequestAndTheUserType) {
  struct Caso {
    const char* nombre;
    std::initializer_list<std::pair<const char*, std::string>> campos;
    int tipo;
    const char* plantilla;
    const char* esperado;
  } casos[] = {
      {"not printed by default", {}, TU_ADMIN, "<#ESTADO>",
       "<select name=\"ESTADO\"><option value=\"P\" selected>No Impresos</option><option value=\"T\" >Todos</option>"
       "</select>"},
      {"all", {{"ESTADO", "T"}}, TU_ADMIN, "<#ESTADO>",
       "<select name=\"ESTADO\"><option value=\"P\" >No Impresos</option><option value=\"T\" selected>Todos</option>"
       "</select>"},
      {"days not a number", {{"DIAS", "x"}}, TU_ADMIN, "<#DIAS>",
       "<input type=\"text\" class=\"numero\" name=\"DIAS\" maxlength=\"2\" size=\"3\" value=\"1\">"},
      {"days", {{"DIAS", "7"}}, TU_ADMIN, "<#DIAS>",
       "<input type=\"text\" class=\"numero\" name=\"DIAS\" maxlength=\"2\" size=\"3\" value=\"7\">"},
      {"new search only after one", {{"CONSULTA", "N"}}, TU_ADMIN, "<#BOTONCONSULTA>", ""},
      {"new search", {{"CONSULTA", "S"}}, TU_ADMIN, "<#BOTONCONSULTA>",
       "<input type=\"image\" src=\"../public/images/consulta.gif\" border=\"0\" alt=\"Nueva Consulta\" "
       "onclick=\"return consulta()\">"},
      {"menu button", {}, TU_WEB, "<#BOTONMENU>",
       "<input type=\"image\" src=\"../public/images/salir.gif\"    border=\"0\" alt=\"Menú Principal\" "
       "onclick=\"return menu()\">"},
      {"exit button", {}, TU_GRUPO, "<#BOTONSALIR>",
       "<input type=\"image\" src=\"../public/images/salir.gif\"    border=\"0\" alt=\"Salir\" onclick=\"salir()\">"},
      {"restricted user: the installation's texts", {}, TU_RESTRINGIDO, "<#BOTONMENU>|<#BOTONSALIR>",
       "<a href=\"#\">Menú</a>|Fin"},
      {"columns without a number", {}, TU_ADMIN, "<#NCOLS>|<#NCOLS x>|<#NCOLS 9>", "2|2|11"},
      {"delete only when modifying", {{"MODO", "CREAR"}}, TU_ADMIN, "<#BORRAR>", ""},
      {"delete", {{"MODO", "MODIFICAR"}}, TU_ADMIN, "<#BORRAR>",
       "<input type=\"image\" name=\"BORRAR\" src=\"../public/images/borrar.gif\" alt=\"Eliminar\" "
       "onclick=\"return eliminar()\">"},
      {"mode without a code", {{"MODO", "MODIFICAR"}}, TU_ADMIN, "<#MODO>|<#LCODIGO>", "CREAR|"},
      {"mode with a code", {{"CODIGO", "DR1"}}, TU_ADMIN, "<#MODO>|<#LCODIGO>", "MODIFICAR|readonly"},
      {"creating keeps the code open", {{"CODIGO", "DR1"}, {"MODO", "crear"}}, TU_ADMIN, "<#MODO>|<#LCODIGO>",
       "crear|"},
      {"activation: nothing for a web user", {{"INTENTOS", "1000"}}, TU_WEB, "<#ACTIVACION>", ""},
      {"activation: locked user", {{"INTENTOS", "1000"}}, TU_ADMIN, "<#ACTIVACION>",
       "<input type=\"image\" src=\"../public/images/activar.gif\"    name=\"ACTIVAR\"    alt=\"Activar Usuario\">"},
      {"activation: at the limit", {{"INTENTOS", "5"}}, TU_GRUPO, "<#ACTIVACION>",
       "<input type=\"image\" src=\"../public/images/desactivar.gif\" name=\"DESACTIVAR\" alt=\"Desactivar Usuario\">"},
      {"activation: 2 attempts", {{"INTENTOS", "2"}}, TU_ADMIN, "<#ACTIVACION>",
       "<input type=\"image\" src=\"../public/images/desactivar.gif\" name=\"DESACTIVAR\" alt=\"Desactivar Usuario\">"},
      {"activation: no number", {{"INTENTOS", "-1"}}, TU_ADMIN, "<#ACTIVACION>", ""},
  };
  // Replaces the whole ini of this site copy with only the [ACCESO] texts that restricted users
  // see.
  vwtest::Escribe(dir_.Ruta() + "cgi-bin/vornaweb.ini", "[ACCESO]\r\nMENU=<a href=\"#\">Menú</a>\r\nSALIR=Fin\r\n");
  for (const auto& c : casos) {
    auto dm = Modulo(c.campos, c.tipo);
    // DemosL is set the same way for every case.
    dm->USRWEB.DemosL = "DEMO0,DEMO2";
    EXPECT_EQ(Pinta(*dm, c.plantilla), c.esperado) << c.nombre;
  }
}

TEST_F(Etiquetas, TheCsvButtonLinksTheListingsOwnFile) {
  auto dm = Modulo();
  // With no CSV file the button renders as nothing.
  EXPECT_EQ(Pinta(*dm, "<#BOTONCSV>"), "");
  dm->FicheroCSV = "20261214100000_00112233445566778899aabbccddeeff.csv";
  EXPECT_EQ(Pinta(*dm, "<#BOTONCSV>"),
            " <a href=\"./pdf/20261214100000_00112233445566778899aabbccddeeff.csv\" border=0>"
            "<img src=\"../public/images/csv.gif\"></a>");
  dm->FicheroCSV = "20261214100000_0011";  // a name given without its extension
  // A name without an extension gets ".csv" added.
  EXPECT_NE(Pinta(*dm, "<#BOTONCSV>").find("./pdf/20261214100000_0011.csv\""), std::string::npos);
}

TEST_F(Etiquetas, ChoosersReadFromTheDatabase) {
  sitio_->Ejecuta("INSERT INTO SCANDEF (CODIGO,DESCRIPCION) VALUES ('RUT','Hoja de rutina'),('VOL','Volante <script>'),"
                  "('MIC','Microbiología')");
  // The group is sent in lower case and still selects CS01. The list opens with an empty option.
  auto admin = Modulo({{"GRUPO", "cs01"}});
  std::string g = Pinta(*admin, "<#CAMPOGRUPO>");
  EXPECT_EQ(g.substr(0, 42), "<select name=\"GRUPO\">\r\n<option></option>\r\n");
  EXPECT_NE(g.find("<option value=\"CS01\" selected>Centro de Salud Las Acacias</option> \r\n"), std::string::npos);
  EXPECT_NE(g.find("<option value=\"LAB\" >Laboratorio</option> \r\n"), std::string::npos);
  EXPECT_EQ(g.substr(g.size() - 11), "\r\n</select>");

  auto web = Modulo({}, TU_WEB);
  web->USRWEB.Grupo = "CS01";
  web->USRWEB.DescGrupo = "Centro de Salud Las Acacias";
  // A web user sees only its group's description, with the code in a hidden field.
  EXPECT_EQ(Pinta(*web, "<#CAMPOGRUPO>"), "Centro de Salud Las Acacias<input type=\"hidden\" name=\"GRUPO\" value=\"CS01\">");
  auto cuenta = Modulo({{"GRUPO", "HUNMIN"}}, TU_GRUPO);
  // For a group account the description is read from the database.
  EXPECT_EQ(Pinta(*cuenta, "<#CAMPOGRUPO>"),
            "Hospital Universitario del Norte - Medicina Interna<input type=\"hidden\" name=\"GRUPO\" value=\"HUNMIN\">");

  auto pide = Modulo({{"PARAMETROS", "MODELO1=VOL\r\nMODELO2=RUT"}}, TU_WEB);
  pide->USRWEB.Modelo = {"RUT", "VOL", "MIC"};
  // With Modelo RUT, VOL, MIC, the list shows RUT, selected, and MIC. VOL does not appear.
  EXPECT_EQ(Pinta(*pide, "<#FORMULARIOS>"),
            "<select name=\"FORMULARIO\">\r\n<option value=\"RUT\" selected>Hoja de rutina</option>"
            "<option value=\"MIC\">Microbiología</option>\r\n</select>\r\n");
  // Emptying the third entry drops MIC from the list.
  pide->USRWEB.Modelo[2].clear();
  EXPECT_EQ(Pinta(*pide, "<#FORMULARIOS>"),
            "<select name=\"FORMULARIO\">\r\n<option value=\"RUT\" selected>Hoja de rutina</option>\r\n</select>\r\n");
  // The options come in code order, MIC, RUT and VOL, whatever order they were inserted in. The
  // value of MODELO1 in PARAMETROS is selected, and descriptions are escaped.
  EXPECT_EQ(Pinta(*pide, "<#MODELO MODELO1>"),
            "<select name=\"MODELO1\">\r\n<option></option>\r\n"
            "<option value=\"MIC\" >Microbiología</option> \r\n"
            "<option value=\"RUT\" >Hoja de rutina</option> \r\n"
            "<option value=\"VOL\" selected>Volante &lt;script&gt;</option> \r\n\r\n</select>");

  // The samples come from the site's database in code order, with an empty option selected first.
  std::string m = Pinta(*pide, "<#MUESTRAS>");
  EXPECT_EQ(m,
            "<select name=\"MUESTRA\">\r\n<option selected></option>\r\n"
            "<option value=\"CIT\">Plasma citratado</option> \r\n"
            "<option value=\"HEC\">Heces</option> \r\n"
            "<option value=\"ORI\">Orina</option> \r\n"
            "<option value=\"SAN\">Sangre total (EDTA)</option> \r\n"
            "<option value=\"SUE\">Suero</option> \r\n\r\n</select>");
}

TEST_F(Etiquetas, FiltersOfTheGroupFormAndOfTheUser) {
  // Each FILTROn value holds a display part and a condition, separated by a backslash.
  auto dm = Modulo({{"PARAMETROS", "CONSULTA=S\r\nFILTRO0=Urgentes=DEMO3=\"U\"\\DEMO3='U'\r\nFILTRO1=Centro <1>=DEMO0=\"C1\"\\"
                                   "DEMO0='C1'\r\nMONITOR=S"}});
  // Only the part before the backslash is listed, escaped, one line per filter ending in CRLF.
  EXPECT_EQ(Pinta(*dm, "<#FILTROSCFG>"), "Urgentes=DEMO3=&quot;U&quot;\r\nCentro &lt;1&gt;=DEMO0=&quot;C1&quot;\r\n");
  dm->CamposWeb.SetValue("FILTROS", "Mios=DEMO2=\"X\"\r\n</textarea><script>");
  // Once FILTROS is set in the request, its lines are listed in place of the PARAMETROS ones.
  EXPECT_EQ(Pinta(*dm, "<#FILTROSCFG>"), "Mios=DEMO2=&quot;X&quot;\r\n&lt;/textarea&gt;&lt;script&gt;\r\n");

  // The entries are separated by two backslashes, and each is a name, '=', then a condition.
  dm->USRWEB.Filtros = "Urgentes=DEMO3='U'\\\\Centro \"1\"=DEMO0='C1'";
  dm->CamposWeb.SetValue("FILTRO", "demo0='c1'");
  // The option values are the escaped conditions, with ' written as &#39;. FILTRO matches
  // "DEMO0='C1'" in any case, so that option is selected.
  EXPECT_EQ(Pinta(*dm, "<#FILTROS>"),
            "<B>Fitros </B><select name=\"FILTRO\"><option value=\"DEMO3=&#39;U&#39;\" >Urgentes</option>"
            "<option value=\"DEMO0=&#39;C1&#39;\" selected>Centro &quot;1&quot;</option></select>");
  dm->USRWEB.Filtros.clear();
  // With no filters the tag renders as nothing.
  EXPECT_EQ(Pinta(*dm, "<#FILTROS>"), "");
}

TEST_F(Etiquetas, MenuRowsByRightsAndType) {
  auto dm = Modulo();
  TUSRWEB& u = dm->USRWEB;
  u.Consulta = u.Estado = u.Monitor = u.Catalogo = true;
  // This admin, with four rights, gets entries 1, 2, 3, 5, 6 and 7, but neither 4 nor 8.
  EXPECT_EQ(Pinta(*dm, "<#MENU>"),
            "<tr><td><input type=\"image\" src=\"../public/images/consultabig.gif\"   alt=\"Consulta de Resultados\"        "
            "onclick=\"return check(1)\"></td><td class=\"letramenu\">Consulta de Resultados</td></tr>\r\n"
            "<tr><td><input type=\"image\" src=\"../public/images/estadobig.gif\"     alt=\"Estado de Análisis\"            "
            "onclick=\"return check(2)\"></td><td class=\"letramenu\">Descarga de Informes</td></tr>\r\n"
            "<tr><td><input type=\"image\" src=\"../public/images/monitorbig.gif\"    alt=\"Monitorización de Resultados\"  "
            "onclick=\"return check(3)\"></td><td class=\"letramenu\">Monitorización de Resultados</td></tr>\r\n"
            "<tr><td><input type=\"image\" src=\"../public/images/labobig.gif\"       alt=\"Catálogo de Laboratorio\"       "
            "onclick=\"return check(5)\"></td><td class=\"letramenu\">Catálogo del Laboratorio</td></tr>\r\n"
            "<tr><td><input type=\"image\" src=\"../public/images/centrosbig.gif\"    alt=\"Configuración Centros\"         "
            "onclick=\"return check(6)\"></td><td class=\"letramenu\">Grupos</td></tr>\r\n"
            "<tr><td><input type=\"image\" src=\"../public/images/usrbig.gif\"        alt=\"Configuración de Usuarios\"     "
            "                       onclick=\"return check(7)\"></td><td class=\"letramenu\">Usuarios</td></tr>\r\n");

  struct Caso {
    const char* nombre;
    int tipo;
    bool consulta, estado, monitor, pide, catalogo;
    const char* directo;
    const char* entradas;
  } casos[] = {
      {"web user", TU_WEB, true, true, true, false, true, "", "1,2,3,5,8"},
      {"group account", TU_GRUPO, true, true, false, false, false, "", "1,2,7"},
      {"requests and a direct entry", TU_WEB, false, false, false, true, false, "ficheros", "4,0,8"},
      {"directory user without rights", TU_DIRECTORIO, false, false, false, false, false, "", ""},
      {"restricted user", TU_RESTRINGIDO, true, false, false, false, true, "", "1,5"},
  };
  for (const auto& c : casos) {
    auto m = Modulo({}, c.tipo);
    TUSRWEB& v = m->USRWEB;
    v.Consulta = c.consulta, v.Estado = c.estado, v.Monitor = c.monitor, v.Peticiones = c.pide;
    v.Catalogo = c.catalogo, v.Directo = c.directo;
    std::string menu = Pinta(*m, "<#MENU>"), entradas;
    // Takes the number between each "check(" and the next ')'. For "check(5)", the number starts 6
    // characters after the match.
    for (size_t p = menu.find("check("); p != std::string::npos; p = menu.find("check(", p + 1))
      entradas += (entradas.empty() ? "" : ",") + menu.substr(p + 6, menu.find(')', p) - p - 6);
    EXPECT_EQ(entradas, c.entradas) << c.nombre;
  }
  auto web = Modulo({}, TU_WEB);
  // A web user without rights still gets the password change, and nothing else.
  EXPECT_EQ(Pinta(*web, "<#MENU>"),
            "<tr><td><input type=\"image\" src=\"../public/images/usrbig.gif\"        alt=\"Cambio de Contraseña\"     "
            "                       onclick=\"return check(8)\"></td><td class=\"letramenu\">Cambio de Contraseña</td></tr>\r\n");
}

TEST_F(Etiquetas, MenuRowsPassThroughTheWordingSubstitutions) {
  // Each line of sac.txt is an original wording, '=', and the wording that replaces it. The menu
  // applies them to both the alt texts and the cell texts.
  vwtest::Escribe(dir_.Ruta() + "cgi-bin/sac.txt", "Usuarios=Users\r\nGrupos=Groups\r\nConsulta de Resultados=Results\r\n");
  auto dm = Modulo();
  dm->USRWEB.Consulta = true;
  std::string menu = Pinta(*dm, "<#MENU>");
  EXPECT_NE(menu.find("alt=\"Results\""), std::string::npos);
  EXPECT_NE(menu.find(">Groups</td>"), std::string::npos);
  EXPECT_NE(menu.find(">Users</td>"), std::string::npos);
}

TEST_F(Etiquetas, DebugTableEscapesEverythingAndBlanksPasswords) {
  // The request holds hostile markup in a value and in a field name, and several fields whose
  // names look like passwords.
  auto dm = Modulo({{"ACCION", "NOEXISTE"},
                    {"NOMBRE", "<script>alert('x')</script>"},
                    {"PWD", "secreta"},
                    {"pass", "secreta"},
                    {"XCLAVE1", "secreta"},
                    {"XCLAVE2", "secreta"},
                    {"Clave", "secreta"},
                    {"CAMPO\"<b>", "\"><img src=x onerror=alert(1)>"}});
  dm->Accion = "NOEXISTE";
  dm->USRWEB.SesionID = "20261214100000_<i>";
  dm->USRWEB.Codigo = "ADMIN";
  std::string t = Pinta(*dm, "<#DEBUG>");
  EXPECT_EQ(t.rfind("<TABLE class=\"debug\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\r\n", 0), 0u);
  EXPECT_NE(t.find("<tr><td>VERSION</td><td>VornaWeb - Resultados de Laboratorio "), std::string::npos);
  EXPECT_NE(t.find("<tr><td>ACCION</td><td>NOEXISTE</td></tr>\r\n"), std::string::npos);
  EXPECT_NE(t.find("<tr><td>Plantilla</td><td>" + dir_.Ruta() + "cgi-bin/</td></tr>"), std::string::npos);
  EXPECT_NE(t.find("<tr><td>Página Principal</td><td>/cgi-bin/vornaweb</td></tr>"), std::string::npos);
  EXPECT_NE(t.find("<tr><td>NOMBRE</td><td>&lt;script&gt;alert('x')&lt;/script&gt;</td></tr>"), std::string::npos);
  EXPECT_NE(t.find("<tr><td>CAMPO&quot;&lt;b&gt;</td><td>&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</td></tr>"),
            std::string::npos);
  // Each password-like field is shown with an empty value, whatever the case of its name.
  for (const char* clave : {"PWD", "pass", "XCLAVE1", "XCLAVE2", "Clave"})
    EXPECT_NE(t.find(std::string("<tr><td>") + clave + "</td><td></td></tr>"), std::string::npos) << clave;
  EXPECT_EQ(t.find("secreta"), std::string::npos);
  EXPECT_EQ(t.find("<script"), std::string::npos);
  EXPECT_EQ(t.find("<img"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 10), "</table>\r\n");
  // Not while a report is being made.
  dm->EtapaInforme = false;
  EXPECT_EQ(Pinta(*dm, "<#DEBUG>"), "");
}

TEST_F(Etiquetas, HeaderAndCatalogueBodyRenderWithTheSameTags) {
  // The header piece includes <#CABECERA> itself.
  vwtest::Escribe(dir_.Ruta() + "cgi-bin/cabecera.htm", "[<#USR>|<#_CLASE>]<#CABECERA>");
  sitio_->Ejecuta("DELETE FROM CONSTS WHERE BLOQUE IN ('CAT.PRU','CAT.PER')");
  sitio_->Ejecuta("INSERT INTO CONSTS (BLOQUE,ITEMS,LIBRE) VALUES ('CAT.PRU','WEB','Muestra: [MUESTRA] <#CUERPOCAT>'),"
                  "('CAT.PER','WEB','Perfil [DESCRIPCION :E] [descripcion]')");
  // CLASE "1" renders the CAT.PRU row and CLASE "#" renders the CAT.PER row.
  auto dm = Modulo({{"MUESTRA", "SUE<i>"}, {"CLASE", "1"}, {"DESCRIPCION", "Perfil <b>"}});
  dm->USRWEB.Codigo = "DR1";
  // A piece that names itself stops nesting instead of running for ever.
  EXPECT_EQ(Pinta(*dm, "<#CABECERA>"), "[DR1|1][DR1|1][DR1|1][DR1|1]");
  // [MUESTRA] is filled from the request in upper case and is not escaped. The nesting again stops
  // after four copies.
  EXPECT_EQ(Pinta(*dm, "<#CUERPOCAT>"), "Muestra: SUE<I> Muestra: SUE<I> Muestra: SUE<I> Muestra: SUE<I> ");
  dm->CamposWeb.SetValue("CLASE", "#");
  // [DESCRIPCION :E] applies the date format, and [descripcion] in lower case still finds the
  // field.
  EXPECT_EQ(Pinta(*dm, "<#CUERPOCAT>"), "Perfil Error de Fecha Perfil <B>");
  sitio_->Ejecuta("DELETE FROM CONSTS WHERE BLOQUE='CAT.PER'");
  EXPECT_EQ(Pinta(*dm, "<#CUERPOCAT>"), "");
  BorraFichero(dir_.Ruta() + "cgi-bin/cabecera.htm");
  // When the header file is missing the tag throws std::runtime_error.
  EXPECT_THROW(Pinta(*dm, "<#CABECERA>"), std::runtime_error);
}

TEST_F(Etiquetas, NoticePageOwnerLineAndGroupConditions) {
  vwtest::Escribe(dir_.Ruta() + "cgi-bin/aviso.htm", "<p><#AVISO></p><#PROPIETARIO>");
  auto dm = Modulo();
  dm->TextoAviso = "No hay informes <completos>";
  dm->EnviaAviso();
  // The notice text is escaped, and <#PROPIETARIO> gives the owner line.
  EXPECT_EQ(dm->HTMLRespuesta, "<p>No hay informes &lt;completos&gt;</p>© VornaWeb · Servicio de resultados en línea");

  std::string condicion = "DEMO0=\"CS01\" & demo3=\"U\"", mensaje;
  // CheckCond rewrites the condition in place. Double quotes become single quotes, & becomes AND,
  // names are put in upper case, and the whole is wrapped in parentheses.
  EXPECT_TRUE(dm->CheckCond(condicion, mensaje)) << mensaje;
  EXPECT_EQ(condicion, "(DEMO0='CS01' AND DEMO3='U')");
  std::string mala = "DEMO0=\"CS01\" & NOMBRE=\"X\"";
  EXPECT_FALSE(dm->CheckCond(mala, mensaje));
  // A condition that is refused returns false, with a message that starts with "Condición o
  // Filtro: ".
  EXPECT_NE(mensaje.find("Condición o Filtro: "), std::string::npos);
  // After the checks the formula is left of the logical type.
  EXPECT_EQ(dm->FLA.Tipo, TTipoFormula::tfLogica);
}

}  // namespace
