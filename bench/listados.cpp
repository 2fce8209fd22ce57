// The analysis listings through the real program (the CGI executable with the
// test clock, frozen at the demo's day), against a small and a large demo
// laboratory, on SQLite and, when VW_BENCH_PG (or VW_TEST_PG) names a server,
// on PostgreSQL:
//   Historia  the history number of the demo's followed patient (45 of his
//             more than 45 analyses listed under his name);
//   Rango     a date range ending ten days back that holds at least 300 of the
//             centre's analyses in each database, so both list 300 rows;
//   Monitor   the centre's analyses registered in the last day, not printed.
// All as the centre user DRAGARCIA (condition DEMO0='CS01').
// Sizes: VW_BENCH_PEQUENA (10000) and VW_BENCH_GRANDE (1000000) analyses. A
// larger laboratory is a longer history at the same daily volume: the small
// one spreads its analyses over two years (730 days), a larger one over as
// many more days as it has more analyses (1,000,000: 73,000 days), so the
// recent days, which the monitor lists, hold as many analyses in both. The
// demo's dates cannot go back before 1900, so the benchmark's day is in 2126
// (up to about 82,000 days of history: 1,130,000 analyses at 10,000 a
// two years). The databases are made on demand by vornaweb-demodata and kept
// in <build>/bench-data, named by size and span (PostgreSQL: databases
// vw_listados_<N> on that server, remade when their recorded size, span or
// day differ).
// bench/listados.sh runs this and prints the ratio large/small of each.
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/basesoci.h"
#include "core/fechas.h"
#include "core/plataforma.h"
#include "core/reloj.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHoy = 21260117;  // a Thursday
constexpr int kDiasPequena = 730;
const std::string kDatos = VW_BINARY_DIR "/bench-data/";

std::string Env(const char* n, const std::string& d = {}) {
  const char* v = std::getenv(n);
  return v && *v ? v : d;
}

long long Entero(const soci::row& f, size_t i) {
  switch (f.get_properties(i).get_data_type()) {
    case soci::dt_integer: return f.get<int>(i);
    case soci::dt_long_long: return f.get<long long>(i);
    case soci::dt_unsigned_long_long: return static_cast<long long>(f.get<unsigned long long>(i));
    case soci::dt_double: return static_cast<long long>(f.get<double>(i));
    default: return std::stoll(f.get<std::string>(i));
  }
}

// What vornaweb-demodata records of how it made a database.
std::string Marca(long n, long dias) {
  return "analisis=" + std::to_string(n) + "\r\nsemilla=1\r\nhoy=" + std::to_string(kHoy) +
         (dias == kDiasPequena ? "" : "\r\ndias=" + std::to_string(dias)) + "\r\ncompleto=S";
}

void Orden(const std::string& o) {
  if (std::system(o.c_str()) != 0) throw std::runtime_error("falló: " + o);
}

std::string Codifica(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') r += static_cast<char>(c);
    else r += '%', r += hex[c >> 4], r += hex[c & 15];
  }
  return r;
}

// One installation of the program over one demo database.
class Sitio {
 public:
  // dias: the span of the history, in days back from the benchmark's day.
  Sitio(const std::string& motor, long analisis, long dias) : motor_(motor) {
    const std::string pg = Env("VW_BENCH_PG", Env("VW_TEST_PG"));
    std::string base;  // nucleus.ini's base
    std::string usuario = "vornaweb", soci;
    const std::string genera = std::string(VW_BINARY_DIR) + "/vornaweb-demodata --hoy " + std::to_string(kHoy) +
                               " --analyses " + std::to_string(analisis) + " --dias " + std::to_string(dias);
    if (motor == "sqlite") {
      const std::string db = kDatos + "listados-" + std::to_string(analisis) + "-d" + std::to_string(dias) + ".db";
      Orden(genera + " --si-existe --esquema " VW_SOURCE_DIR "/db/schema-sqlite.sql --base sqlite3://db=" + db +
            " 2>/dev/null");
      base = "sqlite3://db=" + db + " timeout=10";
      soci = base;
    } else {
      std::string conn = pg.substr(pg.rfind("://") == std::string::npos ? 0 : pg.find("://") + 3);
      const std::string nombre = "vw_listados_" + std::to_string(analisis);
      std::string resto;
      for (size_t p = 0; p < conn.size();) {
        size_t f = conn.find(' ', p);
        if (f == std::string::npos) f = conn.size();
        std::string item = conn.substr(p, f - p);
        if (item.rfind("user=", 0) == 0) usuario = item.substr(5);
        else if (!item.empty() && item.rfind("dbname=", 0) != 0 && item.rfind("password=", 0) != 0) resto += item + " ";
        p = f + 1;
      }
      base = "postgresql://" + resto + "dbname=" + nombre;
      soci = base + " user=" + usuario;
      bool hecha = false;
      try {
        soci::session s(soci);
        std::string libre;
        s << "SELECT LIBRE FROM CONSTS WHERE BLOQUE='DEMO' AND ITEMS='GENERADO'", soci::into(libre);
        hecha = libre == Marca(analisis, dias);
      } catch (const std::exception&) {
      }
      if (!hecha)
        Orden(genera + " --esquema " VW_SOURCE_DIR "/db/schema-postgres.sql --base 'postgresql://" + conn +
              "' --crea-base " + nombre + " 2>/dev/null");
    }
    // The site: the demo site's files, this database.
    const std::string plantilla = kDatos + "plantilla/";
    if (!fs::exists(plantilla + "cgi-bin/vornaweb"))
      Orden(VW_SOURCE_DIR "/scripts/make-site " + plantilla + " --exe " VW_BINARY_DIR "/vornaweb-t --build " VW_BINARY_DIR
                          " --quiet");
    dir_ = kDatos + "sitio-" + motor + "-" + std::to_string(analisis) + "/";
    fs::remove_all(dir_);
    for (const char* d : {"cgi-bin/pdf", "cgi-bin/tmp", "cgi-bin/LOG", "sesion"}) fs::create_directories(dir_ + d);
    for (const auto& e : fs::directory_iterator(plantilla + "cgi-bin"))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir_ + "cgi-bin/" + e.path().filename().string());
    fs::copy_file(VW_BINARY_DIR "/vornaweb-t", dir_ + "cgi-bin/vornaweb", fs::copy_options::overwrite_existing);
    // nucleus.ini of the engine (its labels in the program's character set),
    // naming this database.
    std::string ini;
    vw::LeeFichero(VW_SOURCE_DIR "/db/nucleus-" + std::string(motor == "sqlite" ? "sqlite" : "postgres") + ".ini", ini);
    ini.replace(0, ini.find('\n') + 1, "base=" + base + "\n");
    vw::EscribeFicheroAtomico(dir_ + "cgi-bin/nucleus.utf8", ini);
    Orden("iconv -f UTF-8 -t CP1252 " + dir_ + "cgi-bin/nucleus.utf8 > " + dir_ + "cgi-bin/nucleus.ini");
    Orden("printf '\\n' | " VW_BINARY_DIR "/vornaweb-credenciales " + dir_ + "cgi-bin/Vorna.cft --usuario " + usuario +
          " --clave-stdin");
    vw::EscribeFicheroAtomico(dir_ + "cgi-bin/LISTA.HTM", "<body class=\"lista\"><table><#LISTA></table></body>");
    vw::EscribeFicheroAtomico(dir_ + "cgi-bin/MONITOR.HTM", "<body class=\"monitor\"><table><#MONITOR></table></body>");

    // The criteria: the followed patient, and the range of whole days ending
    // ten days back that first holds 300 of the centre's analyses.
    soci::session s(soci);
    s << "SELECT PID FROM ADATOS WHERE PID LIKE '50123456%' AND BAJA='3000-01-01 00:00:00'", soci::into(pid_);
    hasta_ = vw::InstanteToFecha(vw::FechaToInstante(kHoy) - 10);
    soci::rowset<soci::row> filas =
        (s.prepare << "SELECT FECHA,COUNT(*) FROM ADATOS WHERE DEMO0='CS01' AND BAJA='3000-01-01 00:00:00' AND FECHA<=" +
                          std::to_string(hasta_) + " AND FECHA>" + std::to_string(hasta_ - 20000) +
                          " GROUP BY FECHA ORDER BY FECHA DESC");
    long cuenta = 0;
    for (const soci::row& f : filas) {
      desde_ = static_cast<int>(Entero(f, 0));
      cuenta += Entero(f, 1);
      if (cuenta >= 300) break;
    }
    sesion_ = Extrae(Pide("ACCION=ACCESO&USR=DRAGARCIA&PWD=garcia"), "name=\"SESIONID\" value=\"");
    if (sesion_.empty()) throw std::runtime_error("no se pudo entrar en " + dir_);
  }

  // Runs one request (GET) and returns the page.
  std::string Pide(const std::string& consulta) {
    ++segundos_;
    char ahora[32];
    std::snprintf(ahora, sizeof ahora, "%d%02d%02d%02d", kHoy, 10 + segundos_ / 3600, segundos_ / 60 % 60,
                  segundos_ % 60);
    setenv("VORNAWEB_TEST_NOW", ahora, 1);
    // The session files as written at the program's (test) time, not at the
    // real one: it drops the files older than a month by its own clock.
    const std::time_t t = vw::TimeDesdeInstante(vw::FechaToInstante(kHoy) + (10 * 3600 + segundos_) / 86400.0);
    const timeval tiempos[2] = {{t, 0}, {t, 0}};
    for (const auto& e : fs::directory_iterator(dir_ + "sesion")) utimes(e.path().c_str(), tiempos);
    setenv("REQUEST_METHOD", "GET", 1);
    setenv("QUERY_STRING", consulta.c_str(), 1);
    setenv("REMOTE_ADDR", "127.0.0.1", 1);
    std::string r;
    FILE* f = popen((dir_ + "cgi-bin/vornaweb").c_str(), "r");
    if (!f) throw std::runtime_error("no se pudo ejecutar el programa");
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.append(buf, n);
    pclose(f);
    return r;
  }
  std::string Lista(const std::string& campos) {
    return Pide("ACCION=LISTA&SESIONID=" + Codifica(sesion_) + "&" + campos);
  }
  std::string Monitor() {
    return Pide("ACCION=MONITOR&SESIONID=" + Codifica(sesion_) + "&DIAS=1&FILTRO=*");
  }
  const std::string& Pid() const { return pid_; }
  int Desde() const { return desde_; }
  int Hasta() const { return hasta_; }
  void Limpia() {
    for (const auto& e : fs::directory_iterator(dir_ + "cgi-bin/pdf")) fs::remove(e.path());
  }

  static std::string Extrae(const std::string& t, const std::string& antes) {
    size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    p += antes.size();
    return t.substr(p, t.find('"', p) - p);
  }

 private:
  std::string motor_, dir_, sesion_, pid_;
  int desde_ = 0, hasta_ = 0;
  int segundos_ = 0;
};

Sitio& SitioDe(const std::string& motor, long n, long dias) {
  static std::map<std::string, std::unique_ptr<Sitio>> sitios;
  auto& s = sitios[motor + std::to_string(n)];
  if (!s) s = std::make_unique<Sitio>(motor, n, dias);
  return *s;
}

size_t Filas(const std::string& pagina) {
  size_t n = 0;
  for (size_t p = pagina.find("<TD align=center><img"); p != std::string::npos; p = pagina.find("<TD align=center><img", p + 1))
    ++n;
  return n;
}

void Corre(benchmark::State& st, const std::string& motor, long n, long dias, const std::string& que) {
  Sitio* s;
  try {
    s = &SitioDe(motor, n, dias);
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
    return;
  }
  size_t filas = 0;
  for (auto _ : st) {
    std::string p;
    if (que == "Historia") p = s->Lista("PID=" + Codifica(s->Pid()));
    else if (que == "Rango") p = s->Lista("FECHA=" + std::to_string(s->Desde()) + "&HASTA=" + std::to_string(s->Hasta()));
    else p = s->Monitor();
    filas = Filas(p);
    if (filas == 0 && p.find("Total An") == std::string::npos) {
      st.SkipWithError(("respuesta inesperada: " + p.substr(0, 300)).c_str());
      return;
    }
  }
  s->Limpia();
  st.counters["filas"] = static_cast<double>(filas);
  st.counters["dias"] = static_cast<double>(dias);
}

const int kRegistro = [] {
  std::vector<std::string> motores = {"sqlite"};
  if (!Env("VW_BENCH_PG", Env("VW_TEST_PG")).empty()) motores.push_back("postgres");
  const long pequena = std::stol(Env("VW_BENCH_PEQUENA", "10000"));
  const long grande = std::stol(Env("VW_BENCH_GRANDE", "1000000"));
  for (const std::string& m : motores)
    for (const char* que : {"Historia", "Rango", "Monitor"})
      for (long n : {pequena, grande}) {
        // The small one's daily volume over the whole history.
        const long dias = std::max<long>(kDiasPequena, std::lround(static_cast<double>(kDiasPequena) * n / pequena));
        benchmark::RegisterBenchmark(("Listado/" + m + "/" + que + "/" + std::to_string(n)).c_str(),
                                     [m, n, dias, q = std::string(que)](benchmark::State& st) { Corre(st, m, n, dias, q); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()  // the time is the program's, not this process's
            ->MinTime(2.0);
      }
  return 0;
}();

}  // namespace
