// The demo laboratory made by vornaweb-demodata, read through the session:
// it loads on each engine, is the same for the same seed, and holds what the
// demo relies on.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/claves.h"
#include "core/nucleus.h"
#include "core/nucleus_prueba.h"
#include "core/plataforma.h"

namespace {

using vwtest::BaseLaboratorio;

std::string Servidor() {
  std::string s = vwtest::Entorno("VW_TEST_PG");
  return s.rfind("postgresql://", 0) == 0 ? s.substr(13) : s;
}

// Runs each case once per engine named by the parameter; every PostgreSQL database it creates is
// recorded in bases_ and dropped in TearDown.
class DemoDatos : public ::testing::TestWithParam<std::string> {
 protected:
  // Makes a small demo database and points nucleus.ini at it.
  void Genera(BaseLaboratorio& lab, const std::string& nombre) {
    // The fixed analysis count, seed and date make the generator's output reproducible; the logins
    // file goes into the lab folder so it can be checked after the first session.
    std::string orden = VW_BINARY_DIR "/vornaweb-demodata --analyses 400 --semilla 7 --hoy 20260115 --logins " +
                        lab.Dir() + "logins.txt";
    std::string base;
    if (GetParam() == "sqlite3") {
      base = "sqlite3://db=" + lab.Dir() + nombre + ".db";
      orden += " --base " + base.substr(0, base.size());
    } else {
      std::string pg = Servidor(), sin;
      std::stringstream ss(pg);
      std::string item;
      while (ss >> item)
        if (item.rfind("dbname=", 0) != 0) sin += item + " ";
      // The process id and the name keep the two generated databases apart, and also those of test
      // runs going on at the same time.
      std::string db = "vwdemo_" + std::to_string(getpid()) + "_" + nombre;
      orden += " --base 'postgresql://" + pg + "' --crea-base " + db;
      base = "postgresql://" + sin + "dbname=" + db;
      bases_.push_back(db);
    }
    // Stderr is discarded; a nonzero exit fails the test here and prints the command.
    ASSERT_EQ(std::system((orden + " 2>/dev/null").c_str()), 0) << orden;
    // Overwrites the lab's nucleus.ini, so any Tnucleus built afterwards connects to the generated
    // database rather than to the lab's own.
    vwtest::Escribe(lab.Dir() + "nucleus.ini",
                    "base=" + base + "\r\nT3000='3000-01-01 00:00:00'\r\nformato=yyyy-mm-dd hh:nn:ss\r\nSQLLIMIT=LIMIT %d\r\n");
  }
  void TearDown() override {
    for (const std::string& db : bases_) {
      std::string orden = "psql -q '" + Servidor() + "' -c 'DROP DATABASE IF EXISTS " + db + "' >/dev/null 2>&1";
      // A failed drop is ignored, so cleanup never fails the test.
      if (std::system(orden.c_str())) {
      }
    }
  }
  std::vector<std::string> bases_;
};

TEST_P(DemoDatos, CargaYTieneLoQueLaDemoNecesita) {
  if (!BaseLaboratorio::Disponible(GetParam())) GTEST_SKIP() << "sin VW_TEST_PG";
  BaseLaboratorio lab(GetParam());
  Genera(lab, "a");
  std::string huella;
  {
    vw::Tnucleus n;
    ASSERT_TRUE(n.Conectado());
    // Current rows carry the far-future BAJA that nucleus.ini gives as T3000.
    const std::string vig = " AND BAJA='3000-01-01 00:00:00'";
    EXPECT_EQ(n.LeeDato("SELECT COUNT(*) FROM ADATOS WHERE 1=1" + vig), "400");
    EXPECT_GT(std::stoi(n.LeeDato("SELECT COUNT(*) FROM PRUEBAS WHERE CLASE='1'" + vig)), 100);
    // Every result status letter appears.
    std::string estados = n.LeeVarios("SELECT DISTINCT STATUS FROM AVALOR WHERE 1=1" + vig + " ORDER BY STATUS");
    // LeeVarios ends each value with a comma, so each listed letter is searched for with a comma
    // after it.
    for (char e : std::string("PdDFRrGHIJVWYhivwy"))
      EXPECT_NE(estados.find(std::string(1, e) + ","), std::string::npos) << e;
    // One patient with more than 45 analyses.
    EXPECT_GT(std::stoi(n.LeeDato(n.Limita("SELECT COUNT(*) FROM ADATOS WHERE 1=1" + vig +
                                           " GROUP BY PID ORDER BY COUNT(*) DESC", 1))), 45);
    // The report head and foot, and the group parameters.
    EXPECT_NE(n.LeeDato("SELECT CABECERA FROM SECCION WHERE SECCION1='' AND SECCION2='' AND SECCION3=''" + vig)
                  .find("[APELLIDOS]"), std::string::npos);
    EXPECT_NE(n.LeeDato("SELECT PARAMETROS FROM WEBGRUPOS WHERE CODIGO='CS01'").find("SQLWHERE=DEMO0='CS01'"),
              std::string::npos);
    // Demo passwords are stored as salted digests and check.
    std::string clave = n.LeeDato("SELECT CLAVE FROM WEBUSR WHERE CODIGO=:C", {vw::TParametro::Texto("C", "ADMIN")});
    EXPECT_TRUE(vw::EsClaveNueva(clave));
    EXPECT_TRUE(vw::CompruebaClave("ADMIN", "admin", clave).valida);
    EXPECT_EQ(n.LeeDato("SELECT CODIGO FROM PRUEBAS WHERE CODIGO='HB'" + vig), "HB");
    EXPECT_EQ(n.LeeDato("SELECT ITEMS FROM PRUEBAS WHERE CODIGO='HB'" + vig).substr(0, 16), "H\\\\\\13.0\\17.0\\\\N");
    // The fingerprint includes historical rows and is ordered by key and BAJA, so it can be
    // compared between the two generations.
    huella = n.LeeTabla("SELECT SID,FECHA,PID,PRUEBAS,GLOBAL FROM ADATOS ORDER BY SID,BAJA", '|').Text() +
             n.LeeTabla("SELECT SID,PRUEBA,STATUS,VALOR FROM AVALOR ORDER BY SID,PRUEBA,BAJA", '|').Text();
  }
  EXPECT_NE(vwtest::Lee(lab.Dir() + "logins.txt").find("ADMIN / admin"), std::string::npos);
  // The same seed and date give the same data.
  Genera(lab, "b");
  vw::Tnucleus n;
  EXPECT_EQ(n.LeeTabla("SELECT SID,FECHA,PID,PRUEBAS,GLOBAL FROM ADATOS ORDER BY SID,BAJA", '|').Text() +
                n.LeeTabla("SELECT SID,PRUEBA,STATUS,VALOR FROM AVALOR ORDER BY SID,PRUEBA,BAJA", '|').Text(),
            huella);
}

// The PostgreSQL instance skips itself when VW_TEST_PG is empty.
INSTANTIATE_TEST_SUITE_P(Motores, DemoDatos, ::testing::Values("sqlite3", "postgresql"),
                         [](const auto& info) { return info.param == "sqlite3" ? std::string("SQLite") : std::string("PostgreSQL"); });

}  // namespace
