// Opening the database session, paid by every request: Tnucleus creation plus
// one LeeDato on the demo SQLite database, and the pieces it is made of.
// The database is made once by vornaweb-demodata and kept in the build folder
// (VW_BENCH_DB names another one, for instance a --analyses 1000000 build).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "access/esconde.h"
#include "core/basesoci.h"
#include "core/listatextos.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "web/log.h"

namespace {

const char* const kConsulta =
    "SELECT DESCRIPCION FROM PRUEBAS WHERE CODIGO='GLU' AND BAJA='3000-01-01 00:00:00'";

struct Entorno {
  std::string dir;
  std::string base;
  Entorno() {
    const char* propia = std::getenv("VW_BENCH_DB");
    std::string db = propia ? propia : VW_BINARY_DIR "/bench-data/demo.db";
    if (!propia) {
      std::filesystem::create_directories(VW_BINARY_DIR "/bench-data");
      std::string orden = VW_BINARY_DIR "/vornaweb-demodata --si-existe --hoy 20260115 --base sqlite3://db=" + db;
      if (std::system(orden.c_str()) != 0) std::abort();
    }
    dir = std::filesystem::temp_directory_path().string() + "/vw_bench_nucleus/";
    std::filesystem::create_directories(dir);
    base = "sqlite3://db=" + db + " timeout=10";
    vw::TListaTextos ini;
    ini.SetText("base=" + base +
                "\nT3000='3000-01-01 00:00:00'\nformato=yyyy-mm-dd hh:nn:ss\nSQLLIMIT=LIMIT %d\nTipo=SQLITE\n");
    ini.SaveToFile(dir + "nucleus.ini");
    vw::GrabaFichero(dir + "Vorna.cft", vw::ClaveCredenciales(), "USR=vornaweb\r\nPWD=x\r\n");
    vw::FijaRutaPrograma(dir + "vornaweb");
    vw::RegLOG().SetFichero(dir + "VORNAWEB");
  }
};

Entorno& E() {
  static Entorno e;
  return e;
}

void BM_CreaYLeeDato(benchmark::State& st) {
  E();
  for (auto _ : st) {
    vw::Tnucleus n;
    benchmark::DoNotOptimize(n.LeeDato(kConsulta));
  }
}
BENCHMARK(BM_CreaYLeeDato)->Unit(benchmark::kMicrosecond);

// The pieces.
void BM_SoloLeeDato(benchmark::State& st) {
  E();
  vw::Tnucleus n;
  for (auto _ : st) benchmark::DoNotOptimize(n.LeeDato(kConsulta));
}
BENCHMARK(BM_SoloLeeDato)->Unit(benchmark::kMicrosecond);

void BM_SoloAbrirSesionSOCI(benchmark::State& st) {
  E();
  for (auto _ : st) {
    soci::session s(E().base);
    benchmark::DoNotOptimize(&s);
  }
}
BENCHMARK(BM_SoloAbrirSesionSOCI)->Unit(benchmark::kMicrosecond);

void BM_SoloLeeclaves(benchmark::State& st) {
  E();
  for (auto _ : st) vw::Leeclaves();
}
BENCHMARK(BM_SoloLeeclaves)->Unit(benchmark::kMicrosecond);

void BM_SoloNucleusIni(benchmark::State& st) {
  E();
  for (auto _ : st) {
    vw::TListaTextos ini;
    benchmark::DoNotOptimize(ini.LoadFromFile(E().dir + "nucleus.ini"));
  }
}
BENCHMARK(BM_SoloNucleusIni)->Unit(benchmark::kMicrosecond);

void BM_SoloLineaDeLog(benchmark::State& st) {
  E();
  for (auto _ : st) vw::RegLOG().Registra("Ya iniciamos");
}
BENCHMARK(BM_SoloLineaDeLog)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// As above while another process keeps the database open (a busy site): the
// last connection to close no longer checkpoints and removes the write-ahead log.
void BM_CreaYLeeDatoConOtraConexion(benchmark::State& st) {
  E();
  soci::session otra(E().base);
  std::string x;
  otra << "SELECT COUNT(*) FROM CONSTS", soci::into(x);
  for (auto _ : st) {
    vw::Tnucleus n;
    benchmark::DoNotOptimize(n.LeeDato(kConsulta));
  }
}
BENCHMARK(BM_CreaYLeeDatoConOtraConexion)->Unit(benchmark::kMicrosecond);
}  // namespace
