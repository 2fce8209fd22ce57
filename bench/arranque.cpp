// Cost of starting a request: the data module's start-up (folders, ini file,
// database session) and the session check that every non-public request
// makes, on a demo site (made under the build folder on first use).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/plataforma.h"
#include "core/reloj.h"
#include "web/log.h"
#include "web/oxcomun.h"

using namespace vw;

namespace {

std::string Sitio() {
  static const std::string dir = [] {
    std::string d = std::string(VW_BINARY_DIR) + "/benchsite/";
    if (!ExisteFichero(d + "cgi-bin/nucleus.ini")) {
      std::string orden = std::string(VW_SOURCE_DIR) + "/scripts/make-site '" + d + "' --exe '" + VW_BINARY_DIR +
                          "/vornaweb' --build '" + VW_BINARY_DIR + "' --quiet";
      if (std::system(orden.c_str()) != 0) throw std::runtime_error("make-site falló");
    }
    FijaRutaPrograma(d + "cgi-bin/vornaweb");
    RegLOG().SetIntervalo(0);
    return d;
  }();
  return dir;
}

// A session of DRAGARCIA opened at a frozen time.
std::string Sesion() {
  FijaReloj(ComponeInstante(2026, 12, 14, 10, 0, 0));
  TDMVORNAWEB dm;
  dm.Inicializa(true);
  dm.CamposWeb.SetText("ACCION=ACCESO\r\nUSR=DRAGARCIA\r\nPWD=garcia\r\nIP=127.0.0.1\r\n");
  dm.Procesa();
  if (!dm.SesionValida()) throw std::runtime_error("no se pudo entrar: " + dm.TextoError);
  return dm.USRWEB.SesionID;
}

void BM_Inicializa(benchmark::State& st) {
  Sitio();
  for (auto _ : st) {
    TDMVORNAWEB dm;
    dm.Inicializa(true);
    benchmark::DoNotOptimize(dm.Ajustes.Tiempo);
  }
}
BENCHMARK(BM_Inicializa)->Unit(benchmark::kMicrosecond);

void BM_InicializaYSesion(benchmark::State& st) {
  Sitio();
  const std::string id = Sesion();
  for (auto _ : st) {
    AvanzaReloj(1.0 / 86400);  // a second later each time: the session stays alive
    TDMVORNAWEB dm;
    dm.Inicializa(true);
    dm.Accion = "MENU";
    dm.USRWEB.SesionID = id;
    std::string mensaje;
    if (!dm.CompruebaUSR("", "127.0.0.1", mensaje)) st.SkipWithError(mensaje.c_str());
    dm.CargaUSR();
  }
  LiberaReloj();
}
BENCHMARK(BM_InicializaYSesion)->Unit(benchmark::kMicrosecond);

void BM_ProcesaMenu(benchmark::State& st) {
  Sitio();
  const std::string id = Sesion();
  for (auto _ : st) {
    AvanzaReloj(1.0 / 86400);
    TDMVORNAWEB dm;
    dm.Inicializa(true);
    dm.CamposWeb.SetText("ACCION=MENU\r\nSESIONID=" + id + "\r\nIP=127.0.0.1\r\n");
    dm.Procesa();
    if (!dm.SesionValida()) st.SkipWithError(dm.TextoError.c_str());
    benchmark::DoNotOptimize(dm.HTMLRespuesta.size());
  }
  LiberaReloj();
}
BENCHMARK(BM_ProcesaMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
