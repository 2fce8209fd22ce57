// Loading an analysis on each engine (SQLite always, PostgreSQL when
// VW_TEST_PG names a server): header with its versions and second
// validation, patient, results in order with their audit, odd stored
// values, and the tokens and model conditions over the loaded analysis.
#include <gtest/gtest.h>

#include "core/nucleus.h"
#include "core/nucleus_prueba.h"
#include "core/reloj.h"

namespace {

using vw::TParametro;
using vwtest::BaseLaboratorio;

// The length 9 is given explicitly, so the embedded NUL byte does not cut the string short. The
// bytes must come back unchanged from the BINARIO column.
const std::string kBinario("\0\x01\xFF\xFE" "abc\r\n", 9);

// Parameterized on the engine name. SetUp skips when BaseLaboratorio has no server for that
// engine, then fills the laboratory tables that each test reads.
class CargaAnalisis : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!BaseLaboratorio::Disponible(GetParam())) GTEST_SKIP() << "sin VW_TEST_PG";
    lab_ = std::make_unique<BaseLaboratorio>(GetParam());
    // Rows with BAJA 3000-01-01 are the current versions, and earlier BAJA values mark older ones.
    // The tests expect the old GLU value 80 and the closed HB audit row to be left out. The LOCAL
    // row turns on DobleVal with FechaVal 20240101.
    const char* sql[] = {
        "INSERT INTO LOCAL (BLOQUE,ITEMS,LIBRE) VALUES ('SISTEMA','GENERAL','DobleVal=S\r\nFechaVal=20240101')",
        // A patient with an earlier version, and one with no current row.
        "INSERT INTO PACIENTE (PID,BAJA,APE1,FNAC) VALUES ('12345678Z','2023-05-01 10:00:00','Viejo',19651224)",
        "INSERT INTO PACIENTE (PID,BAJA,COMPAC,XPID,FNAC,SEXO,APE1,APE2,NOMBRE,EXTRAS,EXTRA0,EXTRA2) VALUES "
        "('12345678Z','3000-01-01 00:00:00','Alérgica.\r\n*Avisar al centro.','X9',19651224,'m','Pérez','Núñez',"
        "'Ana','0=Móvil\r\n2=Tarjeta','600111222','TS1')",
        "INSERT INTO PACIENTE (PID,BAJA,APE1,FNAC) VALUES ('87654321X','2023-05-01 10:00:00','Baja',651224)",
        // The analysis, registered at 8:00 and changed at 10:00.
        "INSERT INTO ADATOS (SID,FECHA,BAJA,ALTA,PID,PRUEBAS) VALUES "
        "(5001,20240307,'2024-03-07 10:00:00','2024-03-07 08:00:00','12345678Z','+GLU\\')",
        "INSERT INTO ADATOS (SID,FECHA,BAJA,ALTA,PID,COMANA,PRUEBAS,NFAC,FFACTURA,ITEMS,QUIEN,DEMOS,DEMO0,DEMO3,"
        "BLOQUEADO,GLOBAL) VALUES (5001,20240307,'3000-01-01 00:00:00','2024-03-07 10:00:00','12345678Z',"
        "'En ayunas.\r\n*Recibida tarde.','+GLU\\+HEMO\\','F1',20240310,'I','TEC1',"
        "'0=Centro A\r\n3=Urgente\r\nF1=POL-9\r\nAUXFECHA=20240306\r\nNF=77\r\nIDIOMA=EN','CS01','U','1','A')",
        "INSERT INTO ADATOSVAL (SID,FECHA,BAJA,QUIEN,ALTA,COMENTARIO) VALUES "
        "(5001,20240307,'2024-03-08 09:00:00','ALS','2024-03-08 08:00:00','Antes')",
        "INSERT INTO ADATOSVAL (SID,FECHA,BAJA,QUIEN,ALTA,COMENTARIO) VALUES "
        "(5001,20240307,'3000-01-01 00:00:00','JMR','2024-03-08 12:30:00','Revisado')",
        "INSERT INTO ADATOS (SID,FECHA,BAJA,PID) VALUES (5002,20240307,'3000-01-01 00:00:00','87654321X')",
        // Before the second validation began.
        "INSERT INTO ADATOS (SID,FECHA,BAJA,PID,BLOQUEADO) VALUES (5003,20231231,'3000-01-01 00:00:00','12345678Z','0')",
        "INSERT INTO ADATOSVAL (SID,FECHA,BAJA,QUIEN,ALTA) VALUES (5003,20231231,'3000-01-01 00:00:00','JMR','2024-01-02 00:00:00')",
        // Results, stored out of order, with empty and odd letters.
        "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR,TIPOBIN) VALUES (5001,20240307,'3000-01-01 00:00:00','','GLU',20,'V','98','')",
        "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR) VALUES (5001,20240307,'3000-01-01 00:00:00','','HB',10,'','')",
        "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR) VALUES (5001,20240307,'3000-01-01 00:00:00','','CK',NULL,NULL,NULL)",
        "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR) VALUES (5001,20240307,'2024-03-07 11:00:00','','GLU',20,'V','80')",
        "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR) VALUES (5003,20231231,'3000-01-01 00:00:00','','GLU',20,'I','90')",
        "INSERT INTO BVALOR (SID,FECHA,BAJA,PRUEBA,MUESTRA,QMOD,FHMOD,QVAL,FHVAL,QINF,FHINF) VALUES "
        "(5001,20240307,'3000-01-01 00:00:00','GLU','','TEC1','2024-03-07 11:00:00','JMR','2024-03-07 12:00:00','',NULL)",
        "INSERT INTO BVALOR (SID,FECHA,BAJA,PRUEBA,MUESTRA,QMOD,FHMOD,QVAL,FHVAL,QINF,FHINF) VALUES "
        "(5001,20240307,'3000-01-01 00:00:00','UROC','ORI','TEC2','2024-03-07 11:30:00','ALS','2024-03-08 10:00:00','000000002','2024-03-09 09:00:00')",
        "INSERT INTO BVALOR (SID,FECHA,BAJA,PRUEBA,MUESTRA,QMOD,FHMOD) VALUES (5001,20240307,'2024-03-07 11:00:00','HB','','VIEJO','2024-03-07 10:00:00')",
        "INSERT INTO BVALOR (SID,FECHA,BAJA,PRUEBA,MUESTRA,QMOD,FHMOD) VALUES (5003,20231231,'3000-01-01 00:00:00','HB','','OTRO','2023-12-31 10:00:00')",
    };
    for (const char* s : sql) lab_->Ejecuta(s);
    // Letters as odd as each engine's column lets them be (one character on PostgreSQL).
    const bool pg = GetParam() == "postgresql";
    // PostgreSQL's status column holds one character, so only 'w' is stored there, while SQLite
    // keeps " w". The header test expects uroc.status 'w' on both engines.
    lab_->Ejecuta(std::string("INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR,COMENTARIO,TIPOBIN) "
                              "VALUES (5001,20240307,'3000-01-01 00:00:00','ORI','UROC',30,'") +
                  (pg ? "w" : " w") + "','E. coli','Sensible.\r\n*Interno.','T')");
    // This is the status each engine is expected to give back for IMG.
    raro_ = pg ? "?" : "XYZ";
    // Attached bytes go in bound, as the laboratory's program writes them.
    vw::Tnucleus n;
    // Uses bound parameters through Tnucleus, so the NUL and high bytes of kBinario and the odd
    // status reach the database unchanged.
    n.EjecutaQuery(
        "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS,VALOR,BINARIO,TIPOBIN) VALUES "
        "(5001,20240307,'3000-01-01 00:00:00','','IMG',5,:E,'-',:B,'J')",
        {TParametro::Texto("E", raro_), TParametro::Binario("B", kBinario)});
  }
  // Releases any clock fixed by FijaReloj so later tests see real time, then drops the laboratory
  // database.
  void TearDown() override {
    vw::LiberaReloj();
    lab_.reset();
  }
  std::unique_ptr<BaseLaboratorio> lab_;
  std::string raro_;  // status stored for IMG
};

double Instante(int a, int m, int d, int h, int n) { return vw::ComponeInstante(a, m, d, h, n); }

TEST_P(CargaAnalisis, CabeceraPacienteYResultados) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.CargaAnalisis("5001", "20240307"));
  const vw::Tadatos& a = n.Adatos;
  EXPECT_EQ(a.sid, "5001");
  EXPECT_EQ(a.fecha, "20240307");
  EXPECT_EQ(a.pid, "12345678Z");
  EXPECT_EQ(a.comana, "En ayunas.\r\n*Recibida tarde.");
  EXPECT_EQ(a.pruebas, "+GLU\\+HEMO\\");
  EXPECT_EQ(a.global, "A");
  EXPECT_EQ(a.nfac, "F1");
  EXPECT_EQ(a.ffactura, "20240310");
  EXPECT_EQ(a.items, "I");
  EXPECT_EQ(a.quien, "TEC1");
  EXPECT_EQ(a.AUXFECHA, "20240306");
  EXPECT_EQ(a.NF, "77");
  EXPECT_EQ(n.IDIOMA, "EN");
  // DEMO0 and DEMO3 fill Demos[0] and Demos[3]. A "k=" line of DEMOS lands at Demos[10+k]:
  // "0=Centro A" goes to Demos[10] and "3=Urgente" to Demos[13]. "F1=POL-9" goes to Demos[21]. The
  // AUXFECHA, NF and IDIOMA lines fill their own fields instead.
  EXPECT_EQ(a.Demos[0], "CS01");
  EXPECT_EQ(a.Demos[3], "U");
  EXPECT_EQ(a.Demos[5], "");
  EXPECT_EQ(a.Demos[10], "Centro A");
  EXPECT_EQ(a.Demos[13], "Urgente");
  EXPECT_EQ(a.Demos[21], "POL-9");
  EXPECT_EQ(a.Demos[20], "");
  // BLOQUEADO '1' on the current header row.
  EXPECT_TRUE(n.Bloqueado);
  // First registration from the oldest version; the second validation current row.
  EXPECT_DOUBLE_EQ(a.AltaInicial, Instante(2024, 3, 7, 8, 0));
  // Both validators come from the current ADATOSVAL row (JMR). The closed row by ALS and its
  // comment "Antes" are ignored.
  EXPECT_EQ(a.Validador[0], "JMR");
  EXPECT_EQ(a.Validador[1], "JMR");
  EXPECT_EQ(a.ComentarioValidacion, "Revisado");
  EXPECT_DOUBLE_EQ(a.FechaValidacion, Instante(2024, 3, 8, 12, 30));

  const vw::TPaciente& p = n.Paciente;
  EXPECT_EQ(p.pid, "12345678Z");
  EXPECT_EQ(p.compac, "Alérgica.\r\n*Avisar al centro.");
  EXPECT_EQ(p.xpid, "X9");
  EXPECT_EQ(p.fnac, "19651224");
  EXPECT_EQ(p.sexo, "m");
  EXPECT_EQ(p.Todo(), "Pérez Núñez, Ana");
  // EXTRA0 and EXTRA2 fill Extras[0] and Extras[2]. The "0=" and "2=" lines of EXTRAS go five
  // places up, to Extras[5] and Extras[7].
  EXPECT_EQ(p.Extras[0], "600111222");
  EXPECT_EQ(p.Extras[1], "");
  EXPECT_EQ(p.Extras[2], "TS1");
  EXPECT_EQ(p.Extras[5], "Móvil");
  EXPECT_EQ(p.Extras[7], "Tarjeta");
  EXPECT_EQ(p.Edad, "58a");
  EXPECT_NEAR(p.EdadAnios, 58.9083, 1e-9);

  // Ordered by ORDEN (a missing order counts as 0), the old GLU version left out.
  ASSERT_EQ(n.Resultados.size(), 5u);
  // The expected order by ORDEN is CK (NULL, so 0), IMG 5, HB 10, GLU 20 and UROC 30. Positions
  // are numbered from 1.
  const char* orden[] = {"CK", "IMG", "HB", "GLU", "UROC"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(n.Resultados[i]->prueba, orden[i]) << i;
    EXPECT_EQ(n.Resultados[i]->numero, static_cast<int>(i + 1));
    EXPECT_EQ(n.Resultados[i]->marca, '-');
    EXPECT_EQ(n.Resultados[i]->flag, 0);
    EXPECT_EQ(n.Resultados[i]->controlImpresion, 1);
    EXPECT_EQ(n.Resultados[i]->status, n.Resultados[i]->statusLeido);
    EXPECT_EQ(n.Resultados[i]->valorLeido, n.Resultados[i]->valor);
  }
  const vw::tResultado& ck = *n.Resultados[0];
  EXPECT_EQ(ck.orden, 0);
  // A NULL status and HB's empty status both read as 'P'. A missing or empty TIPOBIN reads as 'X'.
  EXPECT_EQ(ck.status, 'P');
  EXPECT_EQ(ck.tipobin, 'X');
  EXPECT_EQ(ck.codigo(), "CK");
  const vw::tResultado& img = *n.Resultados[1];
  EXPECT_EQ(img.binario, kBinario);
  EXPECT_EQ(img.tipobin, 'J');
  EXPECT_EQ(img.status, raro_[0]);
  EXPECT_EQ(img.orden, 5);
  const vw::tResultado& hb = *n.Resultados[2];
  EXPECT_EQ(hb.status, 'P');
  EXPECT_EQ(hb.qmod, "");  // only an old audit row
  // HB's only BVALOR row is closed, so all three of its times keep the open-instant value.
  EXPECT_DOUBLE_EQ(hb.fhmod, vw::kInstanteAbierto);
  EXPECT_DOUBLE_EQ(hb.fhval, vw::kInstanteAbierto);
  EXPECT_DOUBLE_EQ(hb.fhinf, vw::kInstanteAbierto);
  const vw::tResultado& glu = *n.Resultados[3];
  EXPECT_EQ(glu.valor, "98");
  EXPECT_EQ(glu.status, 'V');
  EXPECT_EQ(glu.tipobin, 'X');
  EXPECT_EQ(glu.binario, "");
  EXPECT_EQ(glu.qmod, "TEC1");
  EXPECT_DOUBLE_EQ(glu.fhmod, Instante(2024, 3, 7, 11, 0));
  EXPECT_EQ(glu.qval, "JMR");
  EXPECT_DOUBLE_EQ(glu.fhval, Instante(2024, 3, 7, 12, 0));
  EXPECT_EQ(glu.qinf, "");
  EXPECT_DOUBLE_EQ(glu.fhinf, 0);  // a row with no time: none
  const vw::tResultado& uroc = *n.Resultados[4];
  // codigo() appends '@' and the sample only when the sample is not empty.
  EXPECT_EQ(uroc.codigo(), "UROC@ORI");
  EXPECT_EQ(uroc.muestra, "ORI");
  EXPECT_EQ(uroc.status, 'w');
  EXPECT_EQ(uroc.comentario, "Sensible.\r\n*Interno.");
  EXPECT_EQ(uroc.tipobin, 'T');
  EXPECT_EQ(uroc.qmod, "TEC2");
  EXPECT_EQ(uroc.qval, "ALS");
  EXPECT_EQ(uroc.qinf, "000000002");
  EXPECT_DOUBLE_EQ(uroc.fhinf, Instante(2024, 3, 9, 9, 0));

  // The same analysis by numbers.
  n.Paciente = vw::TPaciente{};
  ASSERT_TRUE(n.CargaAnalisis(5001LL, 20240307LL));
  EXPECT_EQ(n.Paciente.ape1, "Pérez");
  EXPECT_EQ(n.Resultados.size(), 5u);
}

TEST_P(CargaAnalisis, SeleccionYBusquedaPorCodigo) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.CargaAnalisis("5001", "20240307"));
  // Positions are 1-based: 3 selects HB, the third result.
  EXPECT_TRUE(n.SeleccionaValor(3));
  EXPECT_EQ(n.Actual->prueba, "HB");
  // Out-of-range numbers return false and clear Actual, but the number is still stored in
  // NumeroActual.
  for (int fuera : {0, 6, -1}) {
    EXPECT_FALSE(n.SeleccionaValor(fuera));
    EXPECT_EQ(n.Actual, nullptr);
    EXPECT_EQ(n.NumeroActual, fuera);
  }
  // BuscaPrueba matches the whole code, sample included. BuscaPruebaNoMuestra compares only the
  // part before '@'. So "UROC@SUE" finds UROC at 5, "GLU@" finds GLU, and "@ORI" matches nothing.
  // -1 means not found.
  struct {
    const char* codigo;
    int conMuestra, sinMuestra;
  } casos[] = {
      {"UROC@ORI", 5, 5}, {"UROC", -1, 5}, {"UROC@SUE", -1, 5}, {"GLU", 4, 4},
      {"GLU@", 4, 4},     {"NADA", -1, -1}, {"", -1, -1},        {"@ORI", -1, -1},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(n.BuscaPrueba(c.codigo), c.conMuestra) << c.codigo;
    // The loop above left NumeroActual at -1. It must read 5 after every search, even when GLU is
    // found at 4.
    EXPECT_EQ(n.NumeroActual, 5) << "the last result stays selected";
    EXPECT_EQ(n.BuscaPruebaNoMuestra(c.codigo), c.sinMuestra) << c.codigo;
  }
}

TEST_P(CargaAnalisis, LoQueNoEstaDaResultadosDefinidos) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.CargaAnalisis("5001", "20240307"));
  // A header whose patient has no current row: false, results still read.
  EXPECT_FALSE(n.CargaAnalisis("5002", "20240307"));
  EXPECT_EQ(n.Adatos.pid, "87654321X");
  EXPECT_EQ(n.Paciente.ape1, "");
  EXPECT_EQ(n.Paciente.sexo, "X");
  EXPECT_EQ(n.Paciente.Edad, "");
  EXPECT_TRUE(n.Resultados.empty());
  EXPECT_FALSE(n.Bloqueado);
  // Its newest version can still be read.
  EXPECT_TRUE(n.LeePaciente("87654321X", false));
  EXPECT_EQ(n.Paciente.ape1, "Baja");
  EXPECT_EQ(n.Paciente.fnac, "651224");
  EXPECT_FALSE(n.LeePaciente("87654321X", true));
  EXPECT_TRUE(n.LeePaciente("12345678Z", false));
  EXPECT_EQ(n.Paciente.ape1, "Pérez");

  // No analysis: nothing of the earlier one stays.
  ASSERT_TRUE(n.CargaAnalisis("5001", "20240307"));
  n.SeleccionaValor(1);
  // A missing sid, a wrong date, quote-bearing text and empty strings must each return false.
  // Nothing of 5001 may survive; only the sid is echoed into the header and the sid token.
  for (auto [sid, fecha] : {std::pair<const char*, const char*>{"9999", "20240307"}, {"5001", "20240308"},
                            {"5001 OR 1=1", "20240307"}, {"5001", "20240307'--"}, {"", ""}, {"abc", "x"}}) {
    SCOPED_TRACE(std::string(sid) + "/" + fecha);
    EXPECT_FALSE(n.CargaAnalisis(sid, fecha));
    EXPECT_EQ(n.Adatos.sid, sid);
    EXPECT_EQ(n.Adatos.pid, "");
    EXPECT_EQ(n.Paciente.pid, "");
    // An empty patient still joins its name parts with " " and ", ".
    EXPECT_EQ(n.Paciente.Todo(), " , ");
    EXPECT_TRUE(n.Resultados.empty());
    EXPECT_EQ(n.Actual, nullptr);
    EXPECT_FALSE(n.Bloqueado);
    EXPECT_EQ(n.IDIOMA, "");
    EXPECT_EQ(n.DevuelveToken("sid"), sid);
  }
  // Four rows: two versions of 5001, plus 5002 and 5003. The quoted inputs above changed nothing.
  EXPECT_EQ(n.LeeDato("SELECT COUNT(*) FROM ADATOS"), "4");

  // Before the second validation began: none read, and not blocked ("0").
  EXPECT_TRUE(n.CargaAnalisis("5003", "20231231"));
  EXPECT_EQ(n.Adatos.Validador[0], "");
  EXPECT_DOUBLE_EQ(n.Adatos.FechaValidacion, 0);
  EXPECT_FALSE(n.Bloqueado);
  ASSERT_EQ(n.Resultados.size(), 1u);
  EXPECT_EQ(n.Resultados[0]->qmod, "");  // BVALOR of HB, a test the analysis has not
  // Without the switch no second validation is read at all.
  const std::string doble = vw::DobleVal;
  vw::DobleVal = " ";
  EXPECT_TRUE(n.CargaAnalisis("5001", "20240307"));
  vw::DobleVal = doble;
  EXPECT_EQ(n.Adatos.Validador[0], "");
  EXPECT_EQ(n.Adatos.ComentarioValidacion, "");
}

// Dropping BLOQUEADO only leaves Bloqueado false. Dropping AVALOR makes the results query fail:
// the load still returns true, the results stay empty, and the error goes to the log.
TEST_P(CargaAnalisis, SinColumnaDeBloqueoYConErrorEnLosResultados) {
  lab_->Ejecuta("ALTER TABLE ADATOS DROP COLUMN BLOQUEADO");
  lab_->Ejecuta("DROP TABLE AVALOR");
  vw::Tnucleus n;
  EXPECT_TRUE(n.CargaAnalisis("5001", "20240307"));
  EXPECT_FALSE(n.Bloqueado);
  EXPECT_TRUE(n.Resultados.empty());
  EXPECT_NE(lab_->Log().find("Error 1:"), std::string::npos);
}

TEST_P(CargaAnalisis, SinOrdenDeLaBaseIgualesGuardanElOrdenLeido) {
  // Without "order by" the rows come in the order they were stored.
  lab_->EscribeIni("Tipo=informix\r\n");
  for (auto [prueba, orden] : {std::pair<const char*, int>{"A", 20}, {"B", 20}, {"C", 10}, {"D", 20}, {"E", 5}})
    lab_->Ejecuta(std::string("INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ORDEN,STATUS) VALUES "
                              "(6001,20240101,'3000-01-01 00:00:00','','") + prueba + "'," + std::to_string(orden) + ",'V')");
  vw::Tnucleus n;
  ASSERT_EQ(n.Tipo, "INFORMIX");
  EXPECT_FALSE(n.CargaAnalisis("6001", "20240101"));
  std::string leido;
  for (const auto& r : n.Resultados) leido += r->prueba + std::to_string(r->numero);
  // E (5) and C (10) come first, then A, B and D (all 20) in insertion order. The load returns
  // false because 6001 has no ADATOS header.
  EXPECT_EQ(leido, "E1C2A3B4D5");
}

TEST_P(CargaAnalisis, Tokens) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.CargaAnalisis("5001", "20240307"));
  // Fixing the clock at 2024-03-09 14:05:06 makes "ahora" read 20240309140506. TearDown releases
  // it.
  vw::FijaReloj(vw::ComponeInstante(2024, 3, 9, 14, 5, 6));
  // Unknown tokens return one NUL character, which differs from the "" given by known tokens with
  // no value. For example, extracod4 gives "" but extracod5 is unknown. Token names are
  // case-sensitive, so "PID" is unknown. "comentario" and "comana" give only the text before the
  // first CR LF.
  const std::string desconocido(1, '\0');
  struct {
    const char* token;
    std::string valor;
  } casos[] = {
      {"extracod0", "600111222"}, {"extracod2", "TS1"},   {"extracod4", ""},       {"extracod5", desconocido},
      {"extra0", "Móvil"},        {"extra2", "Tarjeta"},  {"extra4", ""},          {"extra5", desconocido},
      {"democod0", "CS01"},       {"democod3", "U"},      {"democod10", desconocido},
      {"demo0", "Centro A"},      {"demo3", "Urgente"},   {"demo9", ""},           {"demo12", desconocido},
      {"poliza1", "POL-9"},       {"poliza0", ""},        {"poliza10", desconocido},
      {"demo", desconocido},      {"demox", desconocido}, {"demo-1", desconocido}, {"extra 1", desconocido},
      {"pid", "12345678Z"},       {"ape1", "Pérez"},      {"ape2", "Núñez"},       {"nombre", "Ana"},
      {"todo", "Pérez Núñez, Ana"},
      {"fnac", "24/Dic/1965"},    {"ffnac", "19651224"},  {"sfnac", "241265"},     {"dfnac", "24/12/1965"},
      {"edad", "58a"},            {"sexo", "Mujer"},      {"ssexo", "m"},          {"xpid", "X9"},
      {"comentario", "Alérgica."}, {"password", ""},      {"sid", "5001"},         {"fecha", "20240307"},
      {"ffecha", "20240307"},     {"dfecha", "07/03/2024"}, {"comana", "En ayunas."},
      {"ahora", "20240309140506"},
      {"PID", desconocido},       {"", desconocido},      {"todos", desconocido},
  };
  for (const auto& c : casos) EXPECT_EQ(n.DevuelveToken(c.token), c.valor) << c.token;

  // Birth dates not stored with 8 digits are given as stored.
  n.Paciente.fnac = "651224";
  // A six-digit fnac cannot be reformatted, so sfnac and dfnac return it as stored.
  EXPECT_EQ(n.DevuelveToken("sfnac"), "651224");
  EXPECT_EQ(n.DevuelveToken("dfnac"), "651224");
  struct {
    const char* codigo;
    const char* texto;
  } sexos[] = {{"H", "Hombre"}, {"h", "Hombre"}, {"M", "Mujer"}, {"X", ""}, {"", ""}, {"HM", ""}};
  for (const auto& s : sexos) {
    n.Paciente.sexo = s.codigo;
    EXPECT_EQ(n.DevuelveToken("sexo"), s.texto) << s.codigo;
  }
}

TEST_P(CargaAnalisis, CondicionesDeLosModelos) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.CargaAnalisis("5001", "20240307"));
  struct {
    const char* nombre;
    const char* demo3;
    const char* sid;
    std::string condicion;
    bool esperado;
  } casos[] = {
      {"distinto_de_ninguno", "Z", "1", "DEMO3<>X Y", true},
      {"distinto_de_uno", "Y", "1", "DEMO3<>X Y", false},
      {"igual_a_uno", "Y", "1", "DEMO3=X Y", true},
      {"nombre_en_minusculas", "Y", "1", " demo3 = Y ", true},
      {"valor_exacto", "Y", "1", "DEMO3=y", false},
      {"operando_vacio_no_invierte", "", "1", "DEMO3<>X", false},
      {"descripcion", "Z", "1", "DEMO13=Urgente", true},
      {"poliza", "Z", "1", "DEMO21=POL-9", true},
      {"indice_fuera", "Z", "1", "DEMO30=Z", false},
      {"sin_indice", "Z", "1", "DEMO=Z", false},
      {"comillas_con_blanco", "A B", "1", "DEMO3=\"A B\"", true},
      {"sin_comillas_son_dos_valores", "A B", "1", "DEMO3=A B", false},
      {"lo_anterior_a_las_comillas_no_cuenta", "X", "1", "DEMO3=X \"Y\"", false},
      {"valor_entre_comillas", "Y", "1", "DEMO3=X \"Y\"", true},
      {"sid_mayor_se_lee_mayor_o_igual", "Z", "1000", "SID>1000", true},
      {"sid_menor_que_el_limite", "Z", "999", "SID>1000", false},
      {"sid_mayor_o_igual", "Z", "1001", "SID>=1000", true},
      {"sid_menor_se_lee_menor_o_igual", "Z", "1000", "SID<1000", true},
      {"sid_por_encima_del_maximo", "Z", "1001", "SID<=1000", false},
      {"sid_en_minusculas", "Z", "1000", "sid>1000", true},
      {"sid_y_resto", "Z", "1000", "SID>=1000 & DEMO3=Z", true},
      {"sid_y_resto_falso", "Z", "1000", "SID>=1000 & DEMO3=Q", false},
      {"sid_con_otra_cosa_detras", "Z", "1000", "SID>=1000 DEMO3=Z", false},
      {"sid_cero", "Z", "1000", "SID>=0", false},
      {"sid_no_numerico", "Z", "1000", "SID<=abc", false},
      {"solo_el_segundo_grupo", "Z", "1", "(DEMO3=X)|(DEMO3=Z)", true},
      {"ningun_grupo", "Z", "1", "(DEMO3=X)|(DEMO3=Y)", false},
      {"grupos_y", "Z", "1000", "(DEMO3=Z)&(SID>=1000)", true},
      {"grupos_y_falla_el_segundo", "Z", "999", "(DEMO3=Z) & (SID>=1000)", false},
      {"grupos_y_corta_en_el_primero", "Q", "1000", "(DEMO3=Z)&(SID>=1)", false},
      {"grupos_o_corta_en_el_primero", "Z", "1", "(DEMO3=Z)|(DEMO3=Q)", true},
      // Without parentheses a term continues from the group before it.
      {"termino_sin_parentesis_sigue_el_resultado", "Z", "1", "(DEMO3=Z)&DEMO3<>Q", false},
      {"grupo_sin_cerrar", "Z", "1", "(DEMO3=Z", true},
      {"sin_operador", "Z", "1", "DEMO3 Z", false},
      {"nombre_desconocido", "Z", "1", "PID=Z", false},
      {"vacia", "Z", "1", "", false},
      {"solo_parentesis", "Z", "1", "()", false},
      {"anidado_sin_fin", "Z", "1", std::string(20000, '(') + "DEMO3=Z", false},
      {"cadena_de_sid_sin_fin", "Z", "5", [] { std::string s; for (int i = 0; i < 5000; ++i) s += "SID>=1 & "; return s + "DEMO3=Z"; }(), false},
  };
  // Each case sets Demos[3] and sid, then evaluates. A name takes = (any listed value matches) or
  // <> (none matches); values are split on blanks unless quoted. SID > reads as >=, and < as <=.
  // Groups joined by & and | stop at the first deciding group. The 20000-parenthesis and 5000-term
  // inputs must return false without failing.
  for (const auto& c : casos) {
    n.Adatos.Demos[3] = c.demo3;
    n.Adatos.sid = c.sid;
    EXPECT_EQ(n.MiraCondicion(c.condicion), c.esperado) << c.nombre;
  }
}

INSTANTIATE_TEST_SUITE_P(Motores, CargaAnalisis, ::testing::Values("sqlite3", "postgresql"),
                         [](const auto& info) { return info.param == "sqlite3" ? std::string("SQLite") : std::string("PostgreSQL"); });

}  // namespace
