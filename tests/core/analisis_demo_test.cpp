// Every analysis of the demo laboratory loaded as the reports load it, on
// SQLite and (with VW_TEST_PG) on PostgreSQL: what the reports read agrees
// with the stored rows, both engines give the same loads, and the name and
// sound keys of the demo are the ones the searches compute.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "core/analisis.h"
#include "core/analisis_estado.h"
#include "core/nucleus.h"
#include "core/nucleus_prueba.h"
#include "core/texto.h"
#include "listings/soundex.h"

namespace {

using vw::TParametro;
using vwtest::BaseLaboratorio;

std::string ServidorPG() {
  std::string s = vwtest::Entorno("VW_TEST_PG");
  return s.rfind("postgresql://", 0) == 0 ? s.substr(13) : s;
}

// Makes the demo database for the engine and points nucleus.ini at it;
// returns the PostgreSQL database to drop afterwards ("" for SQLite).
std::string GeneraDemo(const BaseLaboratorio& lab, const std::string& motor) {
  std::string orden = VW_BINARY_DIR "/vornaweb-demodata --analyses 400 --semilla 11 --hoy 20260115";
  std::string base, pg;
  if (motor == "sqlite3") {
    base = "sqlite3://db=" + lab.Dir() + "demo.db";
    orden += " --base " + base;
  } else {
    std::string sin, item;
    std::stringstream ss(ServidorPG());
    while (ss >> item)
      if (item.rfind("dbname=", 0) != 0) sin += item + " ";
    pg = "vwanalisis_" + std::to_string(getpid());
    orden += " --base 'postgresql://" + ServidorPG() + "' --crea-base " + pg;
    base = "postgresql://" + sin + "dbname=" + pg;
  }
  EXPECT_EQ(std::system((orden + " 2>/dev/null").c_str()), 0) << orden;
  vwtest::Escribe(lab.Dir() + "nucleus.ini",
                  "base=" + base + "\r\nT3000='3000-01-01 00:00:00'\r\nformato=yyyy-mm-dd hh:nn:ss\r\nSQLLIMIT=LIMIT %d\r\n");
  return pg;
}

std::string I(double instante) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", instante);
  return b;
}

// Loads every current analysis, checks it against its rows, and returns
// everything loaded as one text.
std::string CargaTodo(vw::Tnucleus& n) {
  const std::string vig = " AND BAJA='3000-01-01 00:00:00'";
  vw::TListaTextos claves = n.LeeTabla("SELECT SID,FECHA FROM ADATOS WHERE 1=1" + vig + " ORDER BY SID", '|');
  EXPECT_EQ(claves.Count(), 400u);
  std::ostringstream todo;
  int bloqueados = 0;
  size_t resultados = 0;
  for (const std::string& linea : claves.Lineas()) {
    const std::string sid = vw::ExtraeCampo(linea, 1, '|'), fecha = vw::ExtraeCampo(linea, 2, '|');
    SCOPED_TRACE(sid + "/" + fecha);
    EXPECT_TRUE(n.CargaAnalisis(sid, fecha));
    const vw::Tadatos& a = n.Adatos;
    const vw::TPaciente& p = n.Paciente;
    EXPECT_EQ(p.pid, a.pid);
    EXPECT_FALSE(p.ape1.empty());
    EXPECT_TRUE(p.sexo == "H" || p.sexo == "M") << p.sexo;
    EXPECT_EQ(p.Edad.empty(), std::stoi(p.fnac) >= std::stoi(fecha));
    EXPECT_FALSE(a.Demos[0].empty());
    EXPECT_FALSE(a.Demos[10].empty());
    EXPECT_FALSE(a.Demos[12].empty());
    EXPECT_TRUE(a.global == "A" || a.global == "H" || a.global == "W") << a.global;
    EXPECT_GT(a.AltaInicial, 0);
    EXPECT_LE(a.AltaInicial,
              n.Consulta("SELECT ALTA FROM ADATOS WHERE SID=:S AND FECHA=:F" + vig,
                         {TParametro::Entero("S", std::stoll(sid)), TParametro::Entero("F", std::stoll(fecha))})
                  .Instante(0, "ALTA"));
    bloqueados += n.Bloqueado;
    EXPECT_EQ(std::to_string(n.Resultados.size()),
              n.LeeDato("SELECT COUNT(*) FROM AVALOR WHERE SID=" + sid + " AND FECHA=" + fecha + vig));
    resultados += n.Resultados.size();
    todo << a.sid << a.fecha << a.pid << a.comana << a.pruebas << a.global << a.nfac << a.ffactura << a.items
         << a.quien << a.AUXFECHA << a.NF << n.IDIOMA << n.Bloqueado << I(a.AltaInicial) << a.Validador[0]
         << I(a.FechaValidacion);
    for (const std::string& d : a.Demos) todo << "|" << d;
    todo << "\n" << p.pid << p.compac << p.xpid << p.fnac << p.sexo << p.Todo() << p.Edad << p.EdadAnios;
    for (const std::string& e : p.Extras) todo << "|" << e;
    todo << "\n";
    int orden = -1;
    for (size_t i = 0; i < n.Resultados.size(); ++i) {
      const vw::tResultado& r = *n.Resultados[i];
      EXPECT_GE(r.orden, orden);
      orden = r.orden;
      EXPECT_EQ(r.numero, static_cast<int>(i + 1));
      EXPECT_TRUE(vw::EsPendiente(r.status) || vw::EsValidado(r.status)) << r.status;
      EXPECT_EQ(r.status == 'P', r.valor.empty()) << r.codigo();
      EXPECT_EQ(r.qmod, "TEC1");
      EXPECT_GT(r.fhmod, a.AltaInicial);
      EXPECT_EQ(r.qval, vw::EsValidado(r.status) ? "JMR" : "") << r.codigo();
      EXPECT_EQ(r.fhval > 0, vw::EsValidado(r.status)) << r.codigo();
      EXPECT_EQ(r.qinf, vw::EsImpreso(r.status) ? "000000002" : "") << r.codigo();
      EXPECT_EQ(r.fhinf > 0, vw::EsImpreso(r.status)) << r.codigo();
      EXPECT_EQ(r.tipobin, 'X');
      EXPECT_EQ(n.BuscaPrueba(r.codigo()), static_cast<int>(i + 1));
      todo << r.codigo() << "|" << r.status << "|" << r.valor << "|" << r.comentario << "|" << r.binario << "|"
           << r.orden << "|" << r.qmod << I(r.fhmod) << r.qval << I(r.fhval) << r.qinf << I(r.fhinf) << "\n";
    }
  }
  EXPECT_EQ(bloqueados, 1);
  EXPECT_GT(resultados, 1000u);
  return todo.str();
}

// The stored keys equal the ones computed from the names and descriptions.
void CompruebaClaves(vw::Tnucleus& n) {
  vw::TConsulta p = n.Consulta("SELECT APE1,APE2,NOMBRE,SELECTOR FROM PACIENTE");
  ASSERT_GT(p.Filas(), 100u);
  for (size_t f = 0; f < p.Filas(); ++f)
    EXPECT_EQ(p.Texto(f, "SELECTOR"), vw::selector(p.Texto(f, 0) + " " + p.Texto(f, 1) + ", " + p.Texto(f, 2)));
  vw::TConsulta b = n.Consulta("SELECT APE1,APE2,NOMBRE,SELECTOR FROM BUZON");
  ASSERT_GT(b.Filas(), 0u);
  for (size_t f = 0; f < b.Filas(); ++f) {
    EXPECT_FALSE(b.Texto(f, "SELECTOR").empty());
    EXPECT_EQ(b.Texto(f, "SELECTOR"), vw::selector(b.Texto(f, 0) + " " + b.Texto(f, 1) + ", " + b.Texto(f, 2)));
  }
  vw::TConsulta t = n.Consulta("SELECT CODIGO,DESCRIPCION,SOUNDEX FROM PRUEBAS");
  for (size_t f = 0; f < t.Filas(); ++f) {
    EXPECT_FALSE(t.Texto(f, "SOUNDEX").empty()) << t.Texto(f, 0);
    EXPECT_EQ(t.Texto(f, "SOUNDEX"), vw::sndx(t.Texto(f, "DESCRIPCION"))) << t.Texto(f, 0);
  }
  // A search by the sound of a test's name finds it.
  EXPECT_NE(n.LeeVarios("SELECT CODIGO FROM PRUEBAS WHERE SOUNDEX LIKE :S AND BAJA='3000-01-01 00:00:00'",
                        {TParametro::Texto("S", vw::sndx2("glucosa"))})
                .find("GLU,"),
            std::string::npos);
  // The patient with particles in her name, found as a user types her.
  std::string pid = n.LeeVarios("SELECT PID FROM PACIENTE WHERE SELECTOR=:S AND BAJA='3000-01-01 00:00:00'",
                                {TParametro::Texto("S", vw::selector("garcia lopez maria de la o"))});
  ASSERT_EQ(pid.size(), 10u) << pid;
  ASSERT_TRUE(n.LeePaciente(pid.substr(0, 9), true));
  EXPECT_EQ(n.Paciente.Todo(), "García López, María de la O");
  EXPECT_EQ(n.Paciente.sexo, "M");
}

// Makes the demo on an engine, checks every analysis and the keys, and
// returns everything loaded.
std::string CargaDemo(const std::string& motor) {
  BaseLaboratorio lab(motor);
  const std::string pg = GeneraDemo(lab, motor);
  std::string todo;
  {
    vw::Tnucleus n;
    EXPECT_TRUE(n.Conectado());
    if (n.Conectado()) {
      todo = CargaTodo(n);
      CompruebaClaves(n);
    }
  }
  if (!pg.empty()) {
    std::string borra = "psql -q '" + ServidorPG() + "' -c 'DROP DATABASE IF EXISTS " + pg + "' >/dev/null 2>&1";
    if (std::system(borra.c_str())) {
    }
  }
  return todo;
}

class AnalisisDemo : public ::testing::TestWithParam<std::string> {};

TEST_P(AnalisisDemo, CadaAnalisisCargaComoSusFilas) {
  if (!BaseLaboratorio::Disponible(GetParam())) GTEST_SKIP() << "sin VW_TEST_PG";
  const std::string todo = CargaDemo(GetParam());
  EXPECT_FALSE(todo.empty());
  // Both engines give the same loads of the same demo.
  if (GetParam() != "sqlite3") EXPECT_TRUE(todo == CargaDemo("sqlite3")) << "the loads differ between the engines";
}

INSTANTIATE_TEST_SUITE_P(Motores, AnalisisDemo, ::testing::Values("sqlite3", "postgresql"),
                         [](const auto& info) { return info.param == "sqlite3" ? std::string("SQLite") : std::string("PostgreSQL"); });

}  // namespace
