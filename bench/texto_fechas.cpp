// Cost of the text and date routines that run in every listing and report
// loop, on inputs shaped like the real ones.
#include <benchmark/benchmark.h>

#include <string>

#include "core/fechas.h"
#include "core/formato.h"
#include "core/texto.h"

using namespace vw;

namespace {

// A result comment with accents, a line break, a tag and an ampersand.
const std::string kComentario =
    "Hemólisis moderada en la muestra.\r\nSe recomienda <b>repetir</b> la extracción & "
    "valorar el resultado con el médico (valor > 200).";
// A row of a listing as the database session returns it.
const std::string kFila = "000123456|20261214|143005|GARCÍA LÓPEZ, MARÍA|H|C01|Centro de Salud Norte|V|";

void BM_TrataHTML(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(TrataHTML(kComentario));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kComentario.size()));
}
BENCHMARK(BM_TrataHTML);

void BM_TrataHTMLCorto(benchmark::State& st) {
  const std::string nombre = "GARCÍA LÓPEZ, MARÍA";
  for (auto _ : st) benchmark::DoNotOptimize(TrataHTML(nombre));
}
BENCHMARK(BM_TrataHTMLCorto);

void BM_ExtraeCampo(benchmark::State& st) {
  int n = 1;
  for (auto _ : st) {
    benchmark::DoNotOptimize(ExtraeCampo(kFila, n, '|'));
    n = n % 8 + 1;
  }
}
BENCHMARK(BM_ExtraeCampo);

void BM_FechaToStr(benchmark::State& st) {
  Fecha f = 20261214;
  for (auto _ : st) benchmark::DoNotOptimize(FechaToStr(f));
}
BENCHMARK(BM_FechaToStr);

void BM_FechaToDDMMAAAA(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(FechaToDDMMAAAA(20261214));
}
BENCHMARK(BM_FechaToDDMMAAAA);

void BM_StrToFecha(benchmark::State& st) {
  const std::string texto = "14/Dic/2026";
  for (auto _ : st) benchmark::DoNotOptimize(StrToFecha(texto));
}
BENCHMARK(BM_StrToFecha);

void BM_FechaToInstanteYVuelta(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(InstanteToFecha(FechaToInstante(20261214) + 0.6));
}
BENCHMARK(BM_FechaToInstanteYVuelta);

void BM_InstanteToSTRFH(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(InstanteToSTRFH(46370.6041666));
}
BENCHMARK(BM_InstanteToSTRFH);

void BM_Edad(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(Edad(19800610, 20261214));
}
BENCHMARK(BM_Edad);

void BM_FormateaFila(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(Formatea("<TR CLASS=\"%s\"><TD>%.9d</TD><TD>%s</TD><TD>%.2f</TD></TR>",
                                      {"impar", 123456, "GARCÍA", 12.345}));
}
BENCHMARK(BM_FormateaFila);

}  // namespace
