// The database session on each engine: SQLite always, PostgreSQL when
// VW_TEST_PG names a server.
#include "core/nucleus.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "access/esconde.h"
#include "core/fechas.h"
#include "core/nucleus_prueba.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "web/log.h"

namespace {

using vw::TParametro;
using vwtest::BaseLaboratorio;

// Gives each test a fresh laboratory on the engine named by the parameter, or skips the test on
// PostgreSQL when VW_TEST_PG is empty.
class Nucleus : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!BaseLaboratorio::Disponible(GetParam())) GTEST_SKIP() << "sin VW_TEST_PG";
    lab_ = std::make_unique<BaseLaboratorio>(GetParam());
  }
  // Releases any clock frozen by FijaReloj before the lab, and with it any PostgreSQL database, is
  // dropped.
  void TearDown() override {
    vw::LiberaReloj();
    lab_.reset();
  }
  std::unique_ptr<BaseLaboratorio> lab_;
};

TEST_P(Nucleus, LeeAjustesYConectaSinDejarLaClaveEnElLog) {
  // The SISTEMA/GENERAL row feeds the globals checked below: " S " is trimmed to "S" and "Si"
  // reads as true.
  lab_->Ejecuta("INSERT INTO LOCAL (BLOQUE,ITEMS,LIBRE) VALUES ('SISTEMA','GENERAL','DobleVal= S \r\nFechaVal=20240101\r\nExternoFijo=Si')");
  // In these extra ini lines, Tipo is upper-cased, an empty global falls back to GLOBAL, condicion
  // is trimmed and DEMO2 fills DEMO[2].
  lab_->EscribeIni("version=2\r\nTipo=informix\r\nglobal=\r\ncondicion=  AND DEMO0='X'  \r\nC_firmante=3\r\nDEMO2=Médico\r\n");
  vw::Tnucleus n;
  EXPECT_TRUE(n.IniCargado);
  ASSERT_TRUE(n.Conectado());
  EXPECT_EQ(n.Motor(), GetParam());
  EXPECT_EQ(n.ClausulaMod, ",MOD='1'");
  EXPECT_EQ(n.Tipo, "INFORMIX");
  EXPECT_EQ(n.global, "GLOBAL");
  EXPECT_EQ(n.condicion, "AND DEMO0='X'");
  EXPECT_EQ(n.C_firmante, 3);
  EXPECT_EQ(n.DEMO[2], "Médico");
  EXPECT_EQ(vw::DobleVal, "S");
  EXPECT_EQ(vw::FechaVal, 20240101);
  EXPECT_TRUE(vw::ExternoFijo);
  // Nucleo() returns the session just built.
  EXPECT_EQ(vw::Nucleo(), &n);
  std::string log = lab_->Log();
  EXPECT_NE(log.find("Ya iniciamos"), std::string::npos);
  EXPECT_NE(log.find("Conexión: "), std::string::npos);
  // The password from Vorna.cft must not appear in any log file.
  EXPECT_EQ(log.find("ClaveSecreta#77"), std::string::npos);
}

TEST_P(Nucleus, AyudantesDeConsulta) {
  lab_->Ejecuta("INSERT INTO CONSTS (BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN) VALUES ('B','1','uno','x',1)");
  lab_->Ejecuta("INSERT INTO CONSTS (BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN) VALUES ('B','2','dos',NULL,2)");
  lab_->Ejecuta("INSERT INTO CONSTS (BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN) VALUES ('B','3','O''Brien','z',3)");
  lab_->Ejecuta("INSERT INTO PACIENTE (PID,BAJA,NOMBRE) VALUES ('P1','3000-01-01 00:00:00','actual')");
  lab_->Ejecuta("INSERT INTO PACIENTE (PID,BAJA,NOMBRE) VALUES ('P1','2020-05-01 10:00:00','antiguo')");
  vw::Tnucleus n;
  ASSERT_TRUE(n.Conectado());
  const std::string q = "SELECT ITEMS,DESCRIPCION,VALORT FROM CONSTS WHERE BLOQUE='B' ORDER BY ITEMS";
  // LeeDato gives the first column of the first row. Leetexto gives that row joined with '|'.
  // LeeVarios gives the first column of every row, each followed by a comma. LeeTabla gives every
  // row with the separator after each field, CRLF after each row and NULL as empty.
  EXPECT_EQ(n.LeeDato(q), "1");
  EXPECT_EQ(n.Leetexto(q), "1|uno|x");
  EXPECT_EQ(n.LeeVarios(q), "1,2,3,");
  EXPECT_EQ(n.LeeTabla(q, ';').Text(), "1;uno;x;\r\n2;dos;;\r\n3;O'Brien;z;\r\n");
  // A query with no row gives an empty string from each of these helpers.
  EXPECT_EQ(n.LeeDato("SELECT DESCRIPCION FROM CONSTS WHERE BLOQUE='B' AND ITEMS='9'"), "");
  EXPECT_EQ(n.Leetexto("SELECT DESCRIPCION FROM CONSTS WHERE BLOQUE='B' AND ITEMS='9'"), "");
  EXPECT_EQ(n.LeeVarios("SELECT DESCRIPCION FROM CONSTS WHERE BLOQUE='B' AND ITEMS='9'"), "");
  // Bound values, quotes included.
  EXPECT_EQ(n.LeeDato("SELECT ITEMS FROM CONSTS WHERE DESCRIPCION=:D", {TParametro::Texto("D", "O'Brien")}), "3");
  EXPECT_EQ(n.LeeDato("SELECT DESCRIPCION FROM CONSTS WHERE VALORN=:N", {TParametro::Entero("N", 2)}), "dos");
  EXPECT_EQ(n.LeeDato("SELECT COUNT(*) FROM CONSTS WHERE BLOQUE='B'"), "3");
  // Current rows: before " order ", or as a last line.
  EXPECT_EQ(n.LeeBase("select nombre from paciente where pid='P1' order by nombre", true).Text(), "actual|\r\n");
  EXPECT_EQ(n.LeeBase("select nombre from paciente where pid='P1'", true).Text(), "actual|\r\n");
  // With false no filter is added, and the result holds one name=value entry per column per row:
  // two rows of two columns give four entries.
  vw::TListaTextos campos = n.LeeBase("select pid,nombre from paciente where pid='P1' order by baja desc", false);
  ASSERT_EQ(campos.Count(), 4u);
  EXPECT_TRUE(vw::IgualesSinCaso(campos.Names(0), "PID"));
  EXPECT_EQ(campos.ValueFromIndex(1), "actual");
  EXPECT_EQ(campos.ValueFromIndex(3), "antiguo");
  // A date-time column reads the same on every engine.
  vw::TConsulta c = n.Consulta("select baja from paciente where nombre='antiguo'");
  EXPECT_EQ(c.Texto(0, "BAJA"), "2020-05-01 10:00:00");
  EXPECT_DOUBLE_EQ(c.Instante(0, "baja"), vw::ComponeInstante(2020, 5, 1, 10));
  // Row limits through the one helper.
  EXPECT_EQ(n.Consulta(n.Limita(q, 2)).Filas(), 2u);
  // With SQLLIMIT set, the limit is added on a new line after the query.
  EXPECT_EQ(n.Limita("SELECT * FROM X ORDER BY A", 5), "SELECT * FROM X ORDER BY A\nLIMIT 5");
  n.SQLTOP = "TOP %d";
  n.SQLLIMIT.clear();
  // With only SQLTOP set, TOP n goes right after the leading SELECT and the leading blanks are
  // kept.
  EXPECT_EQ(n.Limita("  select A FROM X", 300), "  select TOP 300 A FROM X");
  n.SQLTOP = "TOP %s";  // a format that does not take an integer adds nothing
  EXPECT_EQ(n.Limita("SELECT A FROM X", 1), "SELECT A FROM X");
}

// Every byte value from 0 to 255 must survive a bound binary insert. It must come back unchanged
// through LeeBinario, through CargaGrafico with its leading '#', and through Consulta; a missing
// row gives an empty string.
TEST_P(Nucleus, BinariosConCualquierByte) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.Conectado());
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  n.EjecutaQuery("INSERT INTO pdfcinsert (id,pdf) VALUES (:I,:P)",
                 {TParametro::Texto("I", "doc1"), TParametro::Binario("P", bytes)});
  EXPECT_EQ(n.LeeBinario("select pdf from pdfcinsert where id=:I", {TParametro::Texto("I", "doc1")}), bytes);
  EXPECT_EQ(n.CargaGrafico("#select pdf from pdfcinsert where id='doc1'"), bytes);
  EXPECT_EQ(n.Consulta("select * from pdfcinsert").Texto(0, "PDF"), bytes);
  EXPECT_EQ(n.LeeBinario("select pdf from pdfcinsert where id='nada'"), "");
}

TEST_P(Nucleus, ValoresConNulosOTablasQueFaltanNoRompenNada) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.Conectado());
  std::string conNulo("AB\0CD", 5);
  // A NUL inside a bound value or inside the SQL text throws; the length of 29 makes the literal
  // keep the part after the NUL.
  EXPECT_THROW(n.LeeDato("SELECT 1 FROM CONSTS WHERE ITEMS=:I", {TParametro::Texto("I", conNulo)}), std::runtime_error);
  EXPECT_THROW(n.LeeDato(std::string("SELECT 1\0; DROP TABLE CONSTS", 29)), std::runtime_error);
  try {
    n.LeeDato("SELECT X FROM NO_EXISTE");
    FAIL();
  } catch (const std::runtime_error& e) {
    // Engine errors come out as a runtime_error whose text starts with this prefix.
    EXPECT_EQ(std::string(e.what()).rfind("Error de base de datos: ", 0), 0u) << e.what();
  }
  // LeeBase returns an empty list for a missing table and logs the SQL with its filter added.
  EXPECT_TRUE(n.LeeBase("select * from no_existe", true).Vacia());
  EXPECT_NE(lab_->Log().find("and baja='3000-01-01 00:00:00'"), std::string::npos);
  // The session is still usable after the failures (autocommit).
  EXPECT_EQ(n.LeeDato("SELECT COUNT(*) FROM CONSTS"), "0");
}

// FicheroTemporal takes the counter in CONSTS SISTEMA/TEMPORAL, increments it and names files in
// tmp/ with eight zero-padded digits, creating the file it returns.
TEST_P(Nucleus, FicheroTemporalNumeradoYExclusivo) {
  vw::Tnucleus n;
  ASSERT_TRUE(n.Conectado());
  const std::string tmp = lab_->Dir() + "tmp/";
  // The first call stores 1; setting the counter to 41 makes the next name 42.
  EXPECT_EQ(n.FicheroTemporal(), tmp + "00000001.tmp");
  EXPECT_EQ(n.LeeDato("SELECT VALORN FROM CONSTS WHERE BLOQUE='SISTEMA' AND ITEMS='TEMPORAL'"), "1");
  n.EjecutaQuery("UPDATE CONSTS SET VALORN=41 WHERE BLOQUE='SISTEMA' AND ITEMS='TEMPORAL'");
  EXPECT_EQ(n.FicheroTemporal(), tmp + "00000042.tmp");
  EXPECT_TRUE(vw::ExisteFichero(tmp + "00000042.tmp"));
  // A name that is already taken is never handed out again.
  vwtest::Escribe(tmp + "00000043.tmp", "ocupado");
  // 43 already exists, so it is passed over and left untouched, and 44 is handed out.
  EXPECT_EQ(n.FicheroTemporal(), tmp + "00000044.tmp");
  EXPECT_EQ(vwtest::Lee(tmp + "00000043.tmp"), "ocupado");
  // A counter past eight digits starts again from 0; 00000001.tmp exists from the first call, so 2
  // comes out.
  n.EjecutaQuery("UPDATE CONSTS SET VALORN=100000001 WHERE BLOQUE='SISTEMA' AND ITEMS='TEMPORAL'");
  EXPECT_EQ(n.FicheroTemporal(), tmp + "00000002.tmp");  // counted from 0 again; 1 is taken
}

// Two forked children each take 25 names, each with a session of its own, and write one name per
// line to a pipe; all 50 names must be distinct.
TEST_P(Nucleus, DosProcesosNuncaRecibenElMismoTemporal) {
  const int kPorProceso = 25;
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  pid_t hijos[2];
  for (pid_t& h : hijos) {
    h = fork();
    ASSERT_GE(h, 0);
    if (h == 0) {
      close(tubo[0]);
      // A log of its own: two processes on one log file make it move aside.
      vw::RegLOG().SetFichero(lab_->Dir() + "LOG/HIJO" + std::to_string(getpid()));
      int fallo = 0;
      {
        // The session is destroyed before _exit, which skips the test framework's exit handlers in
        // the child.
        vw::Tnucleus n;
        for (int i = 0; i < kPorProceso; ++i) {
          try {
            std::string nombre = vw::ExtraeNombre(n.FicheroTemporal()) + "\n";
            if (write(tubo[1], nombre.data(), nombre.size()) < 0) fallo = 1;
          } catch (...) {
            fallo = 1;
          }
        }
      }
      // Exit status 1 reports any failure to get a name or to write it.
      _exit(fallo);
    }
  }
  // The parent closes its write end so that read reaches end of file once both children have
  // exited.
  close(tubo[1]);
  std::string salida;
  char buf[256];
  ssize_t r;
  while ((r = read(tubo[0], buf, sizeof buf)) > 0) salida.append(buf, static_cast<size_t>(r));
  close(tubo[0]);
  for (pid_t h : hijos) {
    int estado = 0;
    waitpid(h, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  }
  std::set<std::string> nombres;
  size_t total = 0, p = 0, q;
  while ((q = salida.find('\n', p)) != std::string::npos) nombres.insert(salida.substr(p, q - p)), ++total, p = q + 1;
  EXPECT_EQ(total, 2u * kPorProceso);
  EXPECT_EQ(nombres.size(), total);
}

// Response times come from current PRUEBAS rows, so the historical TSH value of 30 plays no part;
// sábado and domingo are holidays.
TEST_P(Nucleus, FechaEntregaYRegistroDeAcceso) {
  lab_->Ejecuta("INSERT INTO PRUEBAS (CODIGO,BAJA,RESPUESTA) VALUES ('GLU','3000-01-01 00:00:00',0)");
  lab_->Ejecuta("INSERT INTO PRUEBAS (CODIGO,BAJA,RESPUESTA) VALUES ('TSH','3000-01-01 00:00:00',3)");
  lab_->Ejecuta("INSERT INTO PRUEBAS (CODIGO,BAJA,RESPUESTA) VALUES ('TSH','2020-01-01 00:00:00',30)");
  lab_->Ejecuta("INSERT INTO CONSTS (BLOQUE,ITEMS,LIBRE) VALUES ('SISTEMA','FESTIVOS','sábado\r\ndomingo')");
  vw::Tnucleus n;
  ASSERT_TRUE(n.Conectado());
  vw::FijaReloj(vw::ComponeInstante(2024, 1, 5, 9));  // Friday
  n.Adatos.sid = "1234";
  n.Adatos.fecha = "20240105";
  EXPECT_EQ(n.FechaEntrega(), "");  // no results
  auto resultado = [&](const char* prueba) {
    n.Resultados.push_back(std::make_unique<vw::tResultado>());
    n.Resultados.back()->prueba = prueba;
  };
  resultado("GLU");
  EXPECT_EQ(n.FechaEntrega(), "");  // response time 0
  resultado("TSH");
  resultado("TSH");
  // From Friday 2024-01-05, three working days skip the weekend: Monday 8, Tuesday 9, Wednesday
  // 10. The repeated TSH does not change the result.
  EXPECT_EQ(n.FechaEntrega(), vw::FechaToStr(20240110));  // three working days: Mon, Tue, Wed
  vw::FijaReloj(vw::ComponeInstante(2024, 1, 10, 9));
  // Once the clock reaches the due date, FechaEntrega gives an empty string.
  EXPECT_EQ(n.FechaEntrega(), "");  // due today: nothing to announce

  n.Paciente.pid = "12345678Z";
  // Rows are stored under the sid and date of Adatos. As the QUIEN values below show, an empty
  // first argument records the patient id, a blank one with a patient id over ten characters
  // records the sid, and a given value is recorded as is.
  n.InsertLopd2("", "W");
  n.Paciente.pid = "MAS-DE-DIEZ-LETRAS";
  n.InsertLopd2(" ", "W");
  n.InsertLopd2("000000007", "W");
  EXPECT_EQ(n.LeeVarios("SELECT QUIEN FROM LOPD2 WHERE SID=1234 AND FECHA=20240105 AND MODULO='W' ORDER BY QUIEN"),
            "000000007,1234,12345678Z,");
  // CUANDO takes its value from the frozen clock.
  EXPECT_EQ(n.LeeDato("SELECT MAX(CUANDO) FROM LOPD2"), "2024-01-10 09:00:00");
}

INSTANTIATE_TEST_SUITE_P(Motores, Nucleus, ::testing::Values("sqlite3", "postgresql"),
                         [](const auto& info) { return info.param == "sqlite3" ? std::string("SQLite") : std::string("PostgreSQL"); });

// ---- Without a working database ----

class NucleusSinBase : public ::testing::Test {
 protected:
  // Credentials left by an earlier test of this process must not leak in.
  void SetUp() override {
    vw::UsuarioBase.clear();
    vw::ClaveBase.clear();
  }
  void TearDown() override { vw::LiberaReloj(); }
};

// Without nucleus.ini the ODBC defaults apply and the connection fails. Queries then throw this
// message, and the user is taken from User ID=AUTO with the default password.
TEST_F(NucleusSinBase, SinNucleusIniValenLosTresValoresPorDefecto) {
  vwtest::DirTemporal dir;
  vw::FijaRutaPrograma(dir.Ruta() + "vornaweb");
  vw::RegLOG().SetFichero(dir.Ruta() + "VORNAWEB");
  vw::Tnucleus n;
  EXPECT_FALSE(n.IniCargado);
  EXPECT_EQ(n.base, "Provider=MSDASQL.1;Persist Security Info=False;User ID=AUTO;Data Source=Vorna");
  EXPECT_EQ(n.T3000, "'01/01/3000 00:00:00'");
  EXPECT_EQ(n.formato, "mm/dd/yyyy hh:nn:ss");
  EXPECT_EQ(n.global, "GLOBAL");
  EXPECT_EQ(n.SQLTOP, "");
  EXPECT_EQ(n.SQLNULO, "");
  EXPECT_EQ(n.Motor(), "odbc");
  EXPECT_FALSE(n.Conectado());  // no such data source here
  try {
    n.LeeDato("SELECT 1");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No hay conexión con la base de datos");
  }
  EXPECT_EQ(vw::UsuarioBase, "AUTO");
  EXPECT_EQ(vw::ClaveBase, vw::ClaveBaseDefecto());
}

// Each case gets a fresh folder, log and credentials file. The session must load the file and stay
// unconnected, and the log must hold the expected text but never the password.
TEST_F(NucleusSinBase, NucleusIniRaroOBaseQueFaltaSeRegistranSinRomper) {
  struct Caso {
    const char* nombre;
    std::string ini;
    const char* enLog;
  };
  const Caso casos[] = {
      {"sin claves", "esto no es\r\n=\r\n==raro\r\n\r\n", "Conexión: "},
      {"fichero SQLite ausente", "base=sqlite3://db=/no/existe/lab.db\r\n", "No existe la base de datos /no/existe/lab.db"},
      {"servidor caído", "base=postgresql://host=127.0.0.1 port=1 dbname=x connect_timeout=2\r\n", "Error de conexión"},
      {"motor desconocido", "base=nadie://x\r\n", "nadie"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    vwtest::DirTemporal dir;
    vw::FijaRutaPrograma(dir.Ruta() + "vornaweb");
    vw::RegLOG().SetFichero(dir.Ruta() + "VORNAWEB");
    vw::GrabaFichero(dir.Ruta() + "Vorna.cft", vw::ClaveCredenciales(), "USR=u\r\nPWD=NoSeVe#123\r\n");
    vwtest::Escribe(dir.Ruta() + "nucleus.ini", c.ini);
    vw::UsuarioBase.clear();
    vw::ClaveBase.clear();
    {
      vw::Tnucleus n;
      EXPECT_TRUE(n.IniCargado);
      EXPECT_FALSE(n.Conectado());
      EXPECT_EQ(n.T3000, "");  // no defaults when the file exists
    }
    vw::RegLOG().CierraLOG();
    std::string log;
    // Reads every .LOG file in the folder once the log has been closed.
    for (const auto& f : std::filesystem::directory_iterator(dir.Ruta())) {
      if (f.path().extension() == ".LOG") log += vwtest::Lee(f.path().string());
    }
    EXPECT_NE(log.find(c.enLog), std::string::npos) << log;
    EXPECT_EQ(log.find("NoSeVe#123"), std::string::npos);
    // The attempt to open a missing SQLite file must not create it.
    EXPECT_FALSE(vw::ExisteFichero("/no/existe/lab.db"));
  }
}

// OcultaClave replaces each password value with ****, whatever the key's case. It also handles
// blanks around =, quotes with backslash escapes, and ODBC braces with }} inside. CadenaSOCI turns
// the ini string and the credentials into a SOCI string for each engine.
TEST(CadenaConexion, ClavesOcultasYCredencialesPorMotor) {
  struct Caso {
    const char* nombre;
    const char* cadena;
    const char* oculta;
  };
  const Caso casos[] = {
      {"ADO", "Provider=MSDASQL.1;User ID=AUTO;Password=s3cr3t;Data Source=Vorna",
       "Provider=MSDASQL.1;User ID=AUTO;Password=****;Data Source=Vorna"},
      {"libpq entre comillas", "postgresql://host=h password='a b\\'c' dbname=d",
       "postgresql://host=h password=**** dbname=d"},
      {"ODBC entre llaves", "odbc://DSN=x;PWD={a;b};UID=u", "odbc://DSN=x;PWD=****;UID=u"},
      {"sin clave", "sqlite3://db=/a/b.db timeout=10", "sqlite3://db=/a/b.db timeout=10"},
      {"mayúsculas", "odbc://pwd=x;PASSWORD=y", "odbc://pwd=****;PASSWORD=****"},
      // Forms each engine accepts, where a part of the password used to stay visible.
      {"ADO con blancos en el valor y junto al =", "Provider=MSDASQL.1;Password = my s3cr3t;Data Source=Vorna",
       "Provider=MSDASQL.1;Password = ****;Data Source=Vorna"},
      {"libpq con blancos junto al = y ; en la clave", "postgresql://host=h password = ab;cd dbname=d",
       "postgresql://host=h password = **** dbname=d"},
      {"ODBC con }} dentro de las llaves", "odbc://DSN=x;PWD={a}}b;c};UID=u", "odbc://DSN=x;PWD=****;UID=u"},
  };
  for (const Caso& c : casos) EXPECT_EQ(vw::OcultaClave(c.cadena), c.oculta) << c.nombre;

  // An ADO string maps its Data Source to an ODBC DSN, with UID and PWD added.
  EXPECT_EQ(vw::CadenaSOCI("Provider=MSDASQL.1;Persist Security Info=False;User ID=AUTO;Data Source=Vorna", "AUTO", "p"),
            "odbc://DSN=Vorna;UID=AUTO;PWD=p;");
  // libpq values are quoted with any quote escaped by a backslash, and client_encoding=WIN1252 is
  // added.
  EXPECT_EQ(vw::CadenaSOCI("postgresql://host=h dbname=d", "u", "it's"),
            "postgresql://host=h dbname=d client_encoding=WIN1252 user='u' password='it\\'s'");
  // SQLite gets a timeout of 10 added.
  EXPECT_EQ(vw::CadenaSOCI("sqlite3://db=/x.db", "u", "p"), "sqlite3://db=/x.db timeout=10");
}

// PasaDias moves a yyyymmdd date by working days, forward or back. It skips listed holidays, given
// either as weekday names, matched without case and with repeats allowed, or as d/Mmm dates.
TEST(PasaDias, DiasLaborablesEnAmbosSentidos) {
  const std::string finde = "sábado\r\ndomingo";
  struct Caso {
    const char* nombre;
    int fecha, dias;
    std::string festivos;
    int esperado;
  };
  // Without holidays every day counts, so Friday plus two is Sunday the 7th. Going back from 2
  // January over the 1/Ene holiday lands on 31 December, and a day of 00 is returned unchanged.
  const Caso casos[] = {
      {"viernes más dos salta el fin de semana", 20240105, 2, finde, 20240109},
      {"martes menos dos vuelve al viernes", 20240109, -2, finde, 20240105},
      {"un festivo d/mmm se salta", 20240105, 2, finde + "\r\n9/Ene", 20240110},
      {"nombres en mayúsculas y repetidos", 20240105, 1, "SÁBADO\r\nDomingo\r\ndomingo", 20240108},
      {"sin festivos cuenta todos", 20240105, 2, "", 20240107},
      {"cero días no se mueve", 20240105, 0, finde, 20240105},
      {"hacia atrás sobre un festivo", 20240102, -1, "1/Ene", 20231231},
      {"fecha parcial sin cambios", 20240100, 3, finde, 20240100},
      {"todos los días festivos termina", 20240105, 1,
       "lunes\r\nmartes\r\nmiércoles\r\njueves\r\nviernes\r\nsábado\r\ndomingo", 0},
  };
  for (const Caso& c : casos) {
    int r = vw::PasaDias(c.fecha, c.dias, c.festivos);
    // When every weekday is a holiday no answer is fixed, so esperado 0 only checks that the call
    // returns a date after fecha.
    if (c.esperado) EXPECT_EQ(r, c.esperado) << c.nombre;
    else EXPECT_GT(r, c.fecha) << c.nombre;
  }
}

}  // namespace
