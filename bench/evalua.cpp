// Cost of evaluating one result against its reference ranges, as every report
// line and evolution cell does, on ranges shaped like a laboratory catalogue's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/evalua.h"
#include "core/evalua_referencia.h"

using namespace vw;

namespace {

struct Caso {
  const char* sexo;
  const char* edad;
  const char* valor;
  std::string referencia;
};

// A report's mix: plain ranges, ranges by sex and age band, pathological and
// alert ranges, a textual test and a grouped one.
const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"H", "45", "92", R"(X\\\70\110\\N\)" "\r\n" R"(X\\\40\400\\R\)"},
      {"M", "38", "11.2",
       R"(H\14a\\13.5\17.5\\N\)" "\r\n" R"(M\14a\\12\16\\N\)" "\r\n" R"(X\\1m\14\22\\N\Neonatos)" "\r\n"
       R"(X\1m\14a\11\14.5\\N\)"},
      {"H", "67", "1.42", R"(H\\\0.7\1.3\\N\)" "\r\n" R"(M\\\0.6\1.1\\N\)"},
      {"M", "52", "251", R"(X\\\\200\\N\Deseable)" "\r\n" R"(X\\\240\\\P\Riesgo alto)"},
      {"H", "80", "5.8", R"(X\\\3.5\5.1\\N\)" "\r\n" R"(X\\\2.5\7\\R\)"},
      {"M", "30", "NEGATIVO", R"(X\\\\\NEGATIVO,INDICIOS\N\)"},
      {"H", "8m", "<0.5", R"(X\0d\1m\1\39\\N\)" "\r\n" R"(X\1m\18a\0.7\5.7\\N\)" "\r\n" R"(X\18a\\0.4\4\\N\)"},
      {"M", "45", "1/320", R"(X\\\\0.0125\\N\)"},
  };
  return casos;
}

void BM_EsPato(benchmark::State& st) {
  const auto& casos = Casos();
  size_t i = 0;
  for (auto _ : st) {
    const Caso& c = casos[i];
    benchmark::DoNotOptimize(EsPato(c.sexo, c.edad, c.valor, 0, c.referencia));
    i = (i + 1) % casos.size();
  }
}
BENCHMARK(BM_EsPato);

void BM_EsPatoConGrupo(benchmark::State& st) {
  const std::string referencia = R"(#1#X\\\10\20\\N\)" "\r\n" R"(#2#X\\\100\200\\N\)" "\r\n" R"(X\\\0\5\\N\)";
  for (auto _ : st) benchmark::DoNotOptimize(EsPato("H", "40", "150", 2, referencia));
}
BENCHMARK(BM_EsPatoConGrupo);

void BM_TextoPato(benchmark::State& st) {
  const auto& casos = Casos();
  size_t i = 0;
  for (auto _ : st) {
    const Caso& c = casos[i];
    benchmark::DoNotOptimize(TextoPato(c.sexo, c.edad, c.referencia, 0, nullptr, nullptr));
    i = (i + 1) % casos.size();
  }
}
BENCHMARK(BM_TextoPato);

void BM_Interpreta(benchmark::State& st) {
  const std::string referencia = R"(X\\\\5.6\\I\%s %% (normal))" "\r\n" R"(X\\\5.7\6.4\\I\%s %% (prediabetes))"
                                 "\r\n" R"(X\\\6.5\\\I\%s %% (diabetes))" "\r\n" R"(X\\\4\6\\N\)";
  for (auto _ : st) benchmark::DoNotOptimize(Interpreta("H", "50", "6.1", 0, nullptr, referencia));
}
BENCHMARK(BM_Interpreta);

}  // namespace
