// Loading an analysis, the first step of every report: Tnucleus.CargaAnalisis
// on the demo SQLite database. The demo's largest analysis has fewer than 40
// results, so a copy of the database gets one analysis of 40 results made
// from the demo's own tests and header. VW_BENCH_DB names another demo.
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

// SID given to the analysis Amplia builds. Its rows are deleted before the inserts, so they never
// add to rows the copied database already holds under this SID.
constexpr long long kSid40 = 999001;

// Built once, on the first call of E(), before any benchmark makes a Tnucleus. The constructor
// gets the demo database, works on a copy of it and writes nucleus.ini and Vorna.cft beside the
// program path it sets.
struct Entorno {
  std::string dir;
  // Filled by Amplia. fecha40 takes fechaMayor's value because the copied header keeps its FECHA.
  long long fecha40 = 0;
  long long sidMayor = 0, fechaMayor = 0;

  Entorno() {
    const char* propia = std::getenv("VW_BENCH_DB");
    // Without VW_BENCH_DB the demo is generated under the build folder. If the command fails the
    // process aborts, since every benchmark here needs the database.
    std::string demo = propia ? propia : VW_BINARY_DIR "/bench-data/demo.db";
    if (!propia) {
      std::filesystem::create_directories(VW_BINARY_DIR "/bench-data");
      std::string orden = VW_BINARY_DIR "/vornaweb-demodata --si-existe --hoy 20260115 --base sqlite3://db=" + demo;
      if (std::system(orden.c_str()) != 0) std::abort();
    }
    // Every run overwrites this copy, so Amplia never writes into the demo or the VW_BENCH_DB
    // file.
    dir = std::filesystem::temp_directory_path().string() + "/vw_bench_analisis/";
    std::filesystem::create_directories(dir);
    const std::string db = dir + "demo40.db";
    std::filesystem::copy_file(demo, db, std::filesystem::copy_options::overwrite_existing);
    Amplia(db);
    vw::TListaTextos ini;
    ini.SetText("base=sqlite3://db=" + db +
                "\nT3000='3000-01-01 00:00:00'\nformato=yyyy-mm-dd hh:nn:ss\nSQLLIMIT=LIMIT %d\nTipo=SQLITE\n");
    ini.SaveToFile(dir + "nucleus.ini");
    vw::GrabaFichero(dir + "Vorna.cft", vw::ClaveCredenciales(), "USR=vornaweb\r\nPWD=x\r\n");
    vw::FijaRutaPrograma(dir + "vornaweb");
    vw::RegLOG().SetFichero(dir + "VORNAWEB");
  }

  // Adds analysis kSid40: the header of the demo's largest analysis, and 40
  // results of 40 tests of the catalogue with their audit rows.
  void Amplia(const std::string& db) {
    soci::session s("sqlite3://db=" + db);
    const std::string vig = "'3000-01-01 00:00:00'";
    // Picks the analysis with the most AVALOR rows whose BAJA equals vig, breaking ties by the
    // lowest SID. For example, if SID 7 and SID 3 both have 38 rows, SID 3 is taken.
    s << "SELECT SID,FECHA FROM AVALOR WHERE BAJA=" + vig +
             " GROUP BY SID,FECHA ORDER BY COUNT(*) DESC, SID LIMIT 1",
        soci::into(sidMayor), soci::into(fechaMayor);
    fecha40 = fechaMayor;
    // Clears kSid40 in all three tables before the inserts below.
    s << "DELETE FROM ADATOS WHERE SID=:S", soci::use(kSid40);
    s << "DELETE FROM AVALOR WHERE SID=:S", soci::use(kSid40);
    s << "DELETE FROM BVALOR WHERE SID=:S", soci::use(kSid40);
    // Copies the largest analysis's header under SID kSid40. The use() calls bind by position, in
    // the order :N, :S, :F.
    s << "INSERT INTO ADATOS SELECT :N,FECHA,BAJA,ALTA,PID,COMANA,PRUEBAS,NFAC,FFACTURA,ITEMS,QUIEN,DEMOS,"
         "DEMO0,DEMO1,DEMO2,DEMO3,DEMO4,DEMO5,DEMO6,DEMO7,DEMO8,DEMO9,BLOQUEADO,GLOBAL FROM ADATOS "
         "WHERE SID=:S AND FECHA=:F AND BAJA=" + vig,
        soci::use(kSid40), soci::use(sidMayor), soci::use(fechaMayor);
    // One result per current class '1' test, in ORDEN order, with at most 40. A catalogue with
    // fewer such tests gives fewer rows, and the first benchmark then skips. Each test whose ORDEN
    // is a multiple of 5 gets a comment.
    s << "INSERT INTO AVALOR (SID,FECHA,BAJA,MUESTRA,PRUEBA,ALTA,ORDEN,STATUS,VALOR,COMENTARIO,TIPOBIN) "
         "SELECT :N,:F," + vig + ",'',CODIGO,'2026-01-10 08:30:00',ORDEN*10,'V','12.5',"
         "CASE WHEN ORDEN % 5 = 0 THEN 'Comentario del resultado.' ELSE '' END,'X' "
         "FROM PRUEBAS WHERE CLASE='1' AND BAJA=" + vig + " ORDER BY ORDEN LIMIT 40",
        soci::use(kSid40), soci::use(fecha40);
    // Adds one audit row per AVALOR row of kSid40, copying its key columns.
    s << "INSERT INTO BVALOR (SID,FECHA,BAJA,PRUEBA,MUESTRA,QMOD,FHMOD,QVAL,FHVAL,QINF,FHINF) "
         "SELECT SID,FECHA,BAJA,PRUEBA,MUESTRA,'TEC1','2026-01-10 09:00:00','JMR','2026-01-10 12:00:00','',NULL "
         "FROM AVALOR WHERE SID=:N",
        soci::use(kSid40);
  }
};

// Function-local static, so the setup runs on the first call and outside every timed loop.
Entorno& E() {
  static Entorno e;
  return e;
}

void BM_CargaAnalisis40Resultados(benchmark::State& st) {
  E();
  vw::Tnucleus n;
  // Checks before timing that the load succeeds and gives exactly 40 results, so the timings
  // describe the intended analysis.
  if (!n.CargaAnalisis(kSid40, E().fecha40) || n.Resultados.size() != 40) {
    st.SkipWithError("no se pudo cargar el análisis de 40 resultados");
    return;
  }
  // Each iteration reloads the same analysis into the same Tnucleus object.
  for (auto _ : st) benchmark::DoNotOptimize(n.CargaAnalisis(kSid40, E().fecha40));
}
BENCHMARK(BM_CargaAnalisis40Resultados)->Unit(benchmark::kMicrosecond);

// The demo's own largest analysis, as stored.
void BM_CargaAnalisisMayorDeLaDemo(benchmark::State& st) {
  E();
  vw::Tnucleus n;
  for (auto _ : st) benchmark::DoNotOptimize(n.CargaAnalisis(E().sidMayor, E().fechaMayor));
  // Reads the result count left by the last iteration's load.
  st.counters["resultados"] = static_cast<double>(n.Resultados.size());
}
BENCHMARK(BM_CargaAnalisisMayorDeLaDemo)->Unit(benchmark::kMicrosecond);

// The pieces of a load.
void BM_SoloLeeAdatos(benchmark::State& st) {
  E();
  vw::Tnucleus n;
  // LeeAdatos takes strings, so the key is converted once, outside the loop.
  const std::string sid = std::to_string(kSid40), fecha = std::to_string(E().fecha40);
  for (auto _ : st) benchmark::DoNotOptimize(n.LeeAdatos(sid, fecha));
}
BENCHMARK(BM_SoloLeeAdatos)->Unit(benchmark::kMicrosecond);

void BM_SoloLeeResultados40(benchmark::State& st) {
  E();
  vw::Tnucleus n;
  // Only LeeResultados is timed, after one untimed CargaAnalisis of kSid40 on the same object.
  n.CargaAnalisis(kSid40, E().fecha40);
  for (auto _ : st) {
    n.LeeResultados();
    benchmark::DoNotOptimize(n.Resultados.size());
  }
}
BENCHMARK(BM_SoloLeeResultados40)->Unit(benchmark::kMicrosecond);

void BM_MiraCondicion(benchmark::State& st) {
  E();
  vw::Tnucleus n;
  n.CargaAnalisis(kSid40, E().fecha40);
  for (auto _ : st)
    benchmark::DoNotOptimize(n.MiraCondicion("(DEMO0=\"CS01\" \"CS02\") & (SID>=100000 & DEMO3<>U)"));
}
BENCHMARK(BM_MiraCondicion)->Unit(benchmark::kNanosecond);

}  // namespace
