// The web data module in this process, on a private copy of the test site:
// start-up settings, the rights loaded for each kind of user, the tags of the
// user and the request, the dispatcher's own work and the audit writers.
#include <gtest/gtest.h>

#include "access/sesion.h"
#include "core/claves.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "portal.h"
#include "web/log.h"
#include "web/oxcomun.h"

using namespace vw;

namespace {

// Runs the web data module TDMVORNAWEB inside the test process, against a private copy of the site
// in a temporary directory. SetUp builds the site, points the program path and the log into that
// copy, and freezes the clock; TearDown releases the clock. Nuevo returns an initialised module.
// Pide moves the clock one minute, fills the web fields plus a fixed client address and calls
// Procesa. Entra logs in through Pide and returns the session id. Because every Pide moves the
// clock, session ages and audit times depend on how many requests came before.
class Modulo : public ::testing::Test {
 protected:
  void SetUp() override {
    sitio_ = std::make_unique<portal::Sitio>(dir_);
    // The template, PDF and temporary folders are derived from this program path, as the start-up
    // test checks.
    FijaRutaPrograma(dir_.Ruta() + "cgi-bin/vornaweb");
    // Log file stem. The file actually written gets an upper-case name with the day of the month,
    // which the audit test reads back.
    RegLOG().SetFichero(dir_.Ruta() + "cgi-bin/LOG/vornaweb");
    // A frozen clock makes session ages and audit times predictable. TearDown must release it so
    // later tests see the real clock.
    FijaReloj(ComponeInstante(2026, 12, 14, 10, 0, 0));
  }
  void TearDown() override { LiberaReloj(); }
  std::unique_ptr<TDMVORNAWEB> Nuevo() {
    auto dm = std::make_unique<TDMVORNAWEB>();
    // Every module the fixture hands out is initialised here first, and the tests call Procesa,
    // CargaUSR and the writers only on such modules.
    dm->Inicializa(true);
    return dm;
  }
  // One request through Procesa, a minute after the previous one.
  std::unique_ptr<TDMVORNAWEB> Pide(std::initializer_list<std::pair<const char*, std::string>> campos) {
    // 1.0/1440 is one minute in days, so the first request of a test runs at 10:01, as the HORA
    // tag shows.
    AvanzaReloj(1.0 / 1440);
    auto dm = Nuevo();
    for (const auto& [n, v] : campos) dm->CamposWeb.SetValue(n, v);
    // The address is set after the caller's fields, so it overrides any IP a test passes.
    dm->CamposWeb.SetValue("IP", "127.0.7.1");
    dm->Procesa();
    return dm;
  }
  std::string Entra(const char* usr, const char* pwd) {
    auto dm = Pide({{"ACCION", "ACCESO"}, {"USR", usr}, {"PWD", pwd}});
    // A failure is reported, but the id, possibly empty, is still returned. The audit test checks
    // that it is not empty.
    EXPECT_TRUE(dm->SesionValida()) << usr << ": " << dm->TextoError;
    return dm->USRWEB.SesionID;
  }
  vwtest::DirTemporal dir_;
  std::unique_ptr<portal::Sitio> sitio_;
};

TEST_F(Modulo, StartUpReadsTheInstallation) {
  // The ini and translation files are written before Nuevo, since the settings are read while the
  // module is initialised.
  vwtest::Escribe(dir_.Ruta() + "cgi-bin/vornaweb.ini",
                  "[acceso]\r\ntiempo=30\r\nCATALOGO=si\r\n[DEMOS]\r\n0=Centro de origen\r\n3=\r\n");
  vwtest::Escribe(dir_.Ruta() + "cgi-bin/sac.txt", "Analisis=Analysis\r\nFecha=Date\r\n");
  auto dm = Nuevo();
  EXPECT_EQ(dm->DirPlantillas, dir_.Ruta() + "cgi-bin/");
  EXPECT_EQ(dm->DirPDF, dir_.Ruta() + "cgi-bin/pdf/");
  EXPECT_EQ(dm->DirTemporal, dir_.Ruta() + "cgi-bin/tmp/");
  EXPECT_EQ(dm->DirSesion, dir_.Ruta() + "sesion/");
  EXPECT_EQ(dm->Ajustes.Tiempo, 30);
  // The ini sets no attempt limit, so Intentos keeps 5, while tiempo=30 replaces the time limit.
  EXPECT_EQ(dm->Ajustes.Intentos, 5);
  EXPECT_EQ(dm->Ajustes.Principal, "vornaweb.htm");
  EXPECT_FALSE(dm->Ajustes.CatalogoAnonimo);  // only a capital S switches it on
  EXPECT_EQ(dm->Ajustes.Demos[0], "Centro de origen");
  EXPECT_EQ(dm->Ajustes.Demos[3], "Prioridad");  // empty: the database session's label
  // Each key of sac.txt is replaced wherever it occurs, even inside a longer word, so ReAnalisis
  // becomes ReAnalysis.
  EXPECT_EQ(dm->cambiaidioma("Analisis de ReAnalisis, Fecha"), "Analysis de ReAnalysis, Date");
  // The header of recent results is built from the translated labels.
  EXPECT_NE(dm->FmtCabUltimos.find("<td>Analysis</td><td>Date</td>"), std::string::npos);
}

TEST_F(Modulo, TagsOfTheUserAndTheRequest) {
  auto dm = Pide({{"ACCION", "ACCESO"}, {"USR", "DRAGARCIA"}, {"PWD", "garcia"}, {"CONSULTA", "<i>\"x\""}});
  // Set after Procesa so that the ERROR tag renders this text.
  dm->TextoError = "<script>alert(1)</script>";
  std::string r = dm->PageProducer.ContentFromString(
      "<#usr>|<#Grupo>|<#DESCGRP>|<#HORA>|<#DEMO3>|<#EXTRA4>|<#DEMO12>|<#EXTRA5>|<#ERROR>|<#CONSULTA>|"
      "<#DIRPDF>|<#LOGINPAG>|<#NOTATAG>|<#LABO>");
  // HORA is one minute past the frozen start. DEMO12 and EXTRA5 render empty. ERROR is
  // HTML-escaped, and CONSULTA comes back upper-cased with its quotes escaped.
  EXPECT_EQ(r,
            "DRAGARCIA|CS01|Centro de Salud Las Acacias|14/12/2026 10:01|Prioridad|DNI|||"
            "&lt;script&gt;alert(1)&lt;/script&gt;|<I>&quot;x&quot;|pdf/|/cgi-bin/vornaweb||"
            "Laboratorio de Análisis Clínicos Vorna");
  EXPECT_EQ(dm->PageProducer.ContentFromString("<#SESIONID>"), dm->USRWEB.SesionID);
}

// Expected outcome of CargaUSR for one user: the rights flags, the SQL condition it builds and the
// person code it finds.
struct Derechos {
  const char* nombre;
  int tipo;
  const char* codigo;
  const char* grupo;
  bool consulta, estado, monitor, pide, informes, catalogo, valida;
  const char* condicion;
  const char* persona;
};

TEST_F(Modulo, RightsAndConditionForEachKindOfUser) {
  Derechos casos[] = {
      {"administrator", TU_ADMIN, "ADMIN", "", true, true, true, true, true, true, true, "", "000000001"},
      {"web user", TU_WEB, "DRAGARCIA", "", true, true, true, false, true, true, true, "DEMO0='CS01'", "000000002"},
      {"group without rights", TU_WEB, "DRSIN", "", false, false, false, false, false, false, true,
       "DEMO0='NADIE'", "000000104"},
      {"requests", TU_WEB, "DRPETIC", "", true, false, false, true, true, false, true, "DEMO0='CS02'", "000000103"},
      {"published and printed only", TU_WEB, "DRWEBIMP", "", true, true, false, false, true, false, false,
       "DEMO0='CS02' AND GLOBAL='W' AND GLOBAL<>'A'", "000000107"},
      {"group account", TU_GRUPO, "CS01", "", true, true, true, false, true, true, true, "DEMO0='CS01'", "CS01"},
      {"restricted with a group", TU_RESTRINGIDO, "INTRA1", "HUNMIN", true, true, true, false, true, true, true,
       "DEMO0='HUN' AND DEMO1='MIN'", "INTRA1"},
      {"directory user", TU_DIRECTORIO, "LDAPNUEVO", "", false, false, false, false, true, false, true, "", "LDAPNUEVO"},
  };
  // Each case gets a fresh module and a user set by hand, so CargaUSR alone decides the rights,
  // with no session or log-in involved.
  for (const auto& c : casos) {
    auto dm = Nuevo();
    TUSRWEB& u = dm->USRWEB;
    u.Tipo = c.tipo;
    u.Codigo = c.codigo;
    u.Grupo = c.grupo;
    u.Condicion = "1=1";  // what a session could carry; never kept for a user with a group
    dm->CargaUSR();
    EXPECT_EQ(u.Consulta, c.consulta) << c.nombre;
    EXPECT_EQ(u.Estado, c.estado) << c.nombre;
    EXPECT_EQ(u.Monitor, c.monitor) << c.nombre;
    EXPECT_EQ(u.Peticiones, c.pide) << c.nombre;
    EXPECT_EQ(u.VerInformes, c.informes) << c.nombre;
    EXPECT_EQ(u.Catalogo, c.catalogo) << c.nombre;
    EXPECT_EQ(u.Valida, c.valida) << c.nombre;
    // A user with a group gets the group's condition in place of the preset 1=1. The administrator
    // and the directory user end with an empty condition.
    EXPECT_EQ(u.Condicion, c.condicion) << c.nombre;
    EXPECT_EQ(u.CodigoPersona, c.persona) << c.nombre;
  }
  // Loading the directory and restricted users registers them in CONSTS under IDUSR. The count
  // confirms a single row for INTRA1.
  EXPECT_EQ(sitio_->Dato("SELECT DESCRIPCION FROM CONSTS WHERE BLOQUE='IDUSR' AND ITEMS='LDAPNUEVO'"), "LDAPNUEVO");
  EXPECT_EQ(sitio_->Dato("SELECT COUNT(*) FROM CONSTS WHERE BLOQUE='IDUSR' AND ITEMS='INTRA1'"), "1");

  // A second load of the same web user checks the filters, demographic labels and print flag
  // CargaUSR fills in.
  auto dm = Nuevo();
  dm->USRWEB.Tipo = TU_WEB;
  dm->USRWEB.Codigo = "DRAGARCIA";
  dm->CargaUSR();
  EXPECT_EQ(dm->USRWEB.Filtros, "Urgentes=DEMO3='U'");
  EXPECT_EQ(dm->USRWEB.Demo[1], "AP");
  EXPECT_EQ(dm->USRWEB.DemosL, "DEMO2");
  EXPECT_TRUE(dm->USRWEB.Impreso);
}

TEST_F(Modulo, UserAndGroupRecordsAreCopiedWithoutTheirDigest) {
  const std::string admin = Entra("ADMIN", "admin");
  // The code is sent in lower case and still finds the record.
  auto dm = Pide({{"ACCION", "USR"}, {"SESIONID", admin}, {"CODIGO", "drruiz"}});
  EXPECT_EQ(dm->CamposWeb.Values("DESCRIPCION"), "Dr. Pablo Ruiz Ortega");
  EXPECT_EQ(dm->CamposWeb.Values("GRUPO"), "HUNMIN");
  // IndexOfName returns -1, so no CLAVE field was copied into the web fields.
  EXPECT_EQ(dm->CamposWeb.IndexOfName("CLAVE"), -1);
  auto g = Pide({{"ACCION", "GRUPO"}, {"SESIONID", admin}, {"CODIGO", "CS01"}});
  EXPECT_NE(g->CamposWeb.Values("PARAMETROS").find("SQLWHERE=DEMO0='CS01'"), std::string::npos);
  EXPECT_EQ(g->CamposWeb.IndexOfName("CLAVE"), -1);
  // A web user always reads its own record, whatever code it sends.
  const std::string propio = Entra("DRSIN", "sinpermisos");
  auto p = Pide({{"ACCION", "USR"}, {"SESIONID", propio}, {"CODIGO", "ADMIN"}});
  EXPECT_EQ(p->CamposWeb.Values("CODIGO"), "DRSIN");
  // GRUPO is the sender's own group, which confirms the record read is DRSIN's and not the one
  // requested.
  EXPECT_EQ(p->CamposWeb.Values("GRUPO"), "SINDER");
}

TEST_F(Modulo, ListingCriteriaAndTheSapPadding) {
  // The password is stored through Scramble with the user code, the form the log-in then checks
  // against.
  sitio_->Ejecuta("INSERT INTO WEBUSR (CODIGO,ORDEN,CLAVE,GRUPO,DESCRIPCION,INTENTOS) VALUES ('SAP',300,'" +
                  Scramble("SAP", "sap") + "','LAB','Pasarela',0)");
  const std::string sap = Entra("SAP", "sap");
  // The action is in lower case, the PID has surrounding spaces and the SID is not a number.
  auto dm = Pide({{"ACCION", "lista"}, {"SESIONID", sap}, {"PID", " 123 "}, {"SID", "x"}, {"FECHA", "20261201"},
                  {"DEMOS", "XDEMO1=AP"}});
  // The trimmed PID is left-padded with zeros to ten digits, so 123 becomes 0000000123, and the
  // padded value is written back to the web fields.
  EXPECT_EQ(dm->CriterioPID, "0000000123");
  EXPECT_EQ(dm->CamposWeb.Values("PID"), "0000000123");
  // A non-numeric SID gives 0.
  EXPECT_EQ(dm->CriterioSid, 0);
  EXPECT_EQ(dm->CriterioFecha, 20261201);
  // CondDemos drops the leading X of the field name, while DemosPedido keeps the request as sent.
  EXPECT_EQ(dm->CondDemos, "DEMO1='AP");
  EXPECT_EQ(dm->DemosPedido, "XDEMO1=AP");
  // The search ran: it named the listing's CSV twin.
  EXPECT_FALSE(dm->FicheroCSV.empty()) << dm->TextoError;
}

TEST_F(Modulo, RepeatedSubmissionsAreRecognised) {
  const std::string id = Entra("DRAGARCIA", "garcia");
  auto a = Pide({{"ACCION", "MENU"}, {"SESIONID", id}, {"ACCIONID", "7"}});
  EXPECT_FALSE(a->USRWEB.Repetido);
  // The same token sent a second time in the session is recognised as a repeat.
  auto b = Pide({{"ACCION", "MENU"}, {"SESIONID", id}, {"ACCIONID", "7"}});
  EXPECT_TRUE(b->USRWEB.Repetido);
  auto c = Pide({{"ACCION", "MENU"}, {"SESIONID", id}, {"ACCIONID", "-1"}});
  EXPECT_TRUE(c->USRWEB.Repetido);  // a negative token stands for the session's
  auto d = Pide({{"ACCION", "MENU"}, {"SESIONID", id}, {"ACCIONID", "8"}});
  // A token not seen before counts as new again, and the module issues the next token.
  EXPECT_FALSE(d->USRWEB.Repetido);
  EXPECT_FALSE(d->USRWEB.AccionID.empty());
}

TEST_F(Modulo, PatientSessionsAreMarked) {
  auto dm = Nuevo();
  // GrabaUso writes the session with this client address, so the address must be set first.
  dm->DireccionCliente = "127.0.7.2";
  dm->GrabaUso("H000123");
  EXPECT_TRUE(IdSesionValido(dm->USRWEB.SesionID));
  std::string f = vwtest::Lee(dm->DirSesion + dm->USRWEB.SesionID + ".AUTH");
  // rfind at position 0 tests that the file starts with these three lines, in this order.
  EXPECT_EQ(f.rfind("USR=H000123\r\nDESCUSR=H000123\r\nIP=127.0.7.2\r\n", 0), 0u) << f;
  for (const char* l : {"\r\nIMPRESO=S\r\n", "\r\nVALIDA=S\r\n", "\r\nCONLOGO=S\r\n", "\r\nPACIENTE=H000123\r\n"})
    EXPECT_NE(f.find(l), std::string::npos) << l;
}

TEST_F(Modulo, AuditRowsAndTheirFailures) {
  auto dm = Nuevo();
  dm->USRWEB.CodigoPersona = "000000002";
  dm->USRWEB.Codigo = "DRAGARCIA";
  // Each call writes one LOPD2 row under the user's person code, with the given SID and date.
  dm->LOPD2(4711, 20261201);
  dm->LOPD2(4712, 20261202);
  EXPECT_EQ(sitio_->Dato("SELECT COUNT(*) FROM LOPD2 WHERE QUIEN='000000002' AND MODULO='W' AND SID IN (4711,4712)"),
            "2");
  EXPECT_EQ(sitio_->Dato("SELECT FECHA FROM LOPD2 WHERE SID=4712"), "20261202");
  // With both audit tables dropped, the writers must not throw; their failures go to the log
  // instead.
  sitio_->Ejecuta("DROP TABLE LOPD1");
  sitio_->Ejecuta("DROP TABLE LOPD2");
  auto otro = Nuevo();
  otro->USRWEB = dm->USRWEB;
  EXPECT_NO_THROW(otro->LOPD1("127.0.7.3", 4));
  EXPECT_NO_THROW(otro->LOPD2(4713, 20261203));
  // The log is closed before its file is read back.
  RegLOG().CierraLOG();
  // The file name ends with the frozen clock's day of the month.
  std::string log = vwtest::Lee(dir_.Ruta() + "cgi-bin/LOG/VORNAWEB_14.LOG");
  EXPECT_NE(log.find(") registrando (000000002) - (127.0.7.3) en LOPD1"), std::string::npos);
  // The entry shows the user, the current time and the request's date, with abbreviated month
  // names.
  EXPECT_NE(log.find(") registrando auditoría (DRAGARCIA 14/Dic/2026 10:00 4713 - 3/Dic/2026)"), std::string::npos);
  // A log-in still works without the audit table.
  EXPECT_FALSE(Entra("DRRUIZ", "ruiz").empty());
}

}  // namespace
