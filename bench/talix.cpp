// The layout engine in process: the two-page report and the 50-page document
// laid out and drawn into a PDF (written to a temporary file), and the
// layout alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "core/plataforma.h"
#include "render/pdfbox.h"
#include "render/talixhtml.h"
#include "render/talixpdf.h"

namespace {

std::string Fixture(const char* nombre) {
  std::string s;
  vw::LeeFichero(std::string(VW_SOURCE_DIR "/tests/fixtures/report/") + nombre, s);
  return s;
}

void Completo(benchmark::State& st, const char* nombre) {
  std::string markup = Fixture(nombre);
  // The process id in the name keeps runs that overlap from writing the same file. Every iteration
  // overwrites the file, and it is removed only once, after the loop.
  std::string salida = "/tmp/bench_talix_" + std::to_string(getpid()) + ".pdf";
  int paginas = 0;
  // Each iteration builds a new box and engine, so the time includes beginning and ending the
  // document as well as layout and drawing. paginas keeps the count from the last iteration.
  for (auto _ : st) {
    vw::TPdfBox box;
    box.FileName = salida;
    box.BeginDoc();
    vw::TTalixHTML motor;
    paginas = vw::DibujaInforme(motor, box, markup);
    box.EndDoc();
  }
  unlink(salida.c_str());
  rusage ru{};
  // ru_maxrss is the peak resident size of the whole process, in kilobytes on Linux. It therefore
  // also covers the fixture and any benchmark that ran earlier in the same process.
  getrusage(RUSAGE_SELF, &ru);
  st.counters["paginas"] = paginas;
  st.counters["markup_KB"] = static_cast<double>(markup.size()) / 1024;
  st.counters["pico_MB"] = static_cast<double>(ru.ru_maxrss) / 1024;
}

void SoloMaqueta(benchmark::State& st, const char* nombre) {
  std::string markup = Fixture(nombre);
  // Built once, outside the loop. The engine only borrows its canvas to measure text, and nothing
  // is ever drawn into a document.
  vw::TPdfBox box;  // measures only
  for (auto _ : st) {
    vw::TTalixHTML motor;
    motor.Escala = 21;
    motor.Divisor = 8;
    motor.Canvas = &box.Canvas();
    motor.Salida = vw::RectanguloInforme(2100, 2970);
    motor.LargoTotal = 2970;
    motor.Documento = markup;
    motor.Procesa();
    benchmark::DoNotOptimize(motor.Paginas);
  }
}

BENCHMARK_CAPTURE(Completo, informe_2_paginas, "informe.htm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Completo, documento_50_paginas, "documento50.htm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SoloMaqueta, informe_2_paginas, "informe.htm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SoloMaqueta, documento_50_paginas, "documento50.htm")->Unit(benchmark::kMillisecond);

}  // namespace
