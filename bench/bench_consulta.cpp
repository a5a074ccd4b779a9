// The per-file lookup on the test server: one CONTAINING query per file, a
// full scan of the booked table each time.
#include <benchmark/benchmark.h>

#include "bench_consulta_apoio.h"
#include "db/ConsultaPorArquivo.h"

namespace {

void BM_ConsultaPorArquivo(benchmark::State& state) {
  long linhas = state.range(0);
  auto conexao = bench::Conectar(linhas);
  db::ConsultaPorArquivo consulta(*conexao);
  consulta.IniciarApuracao();
  long i = 0;
  for (auto _ : state) {
    auto total = consulta.TotalLancado(bench::ChaveDaLinha((i++ * 7727) % linhas));
    benchmark::DoNotOptimize(total);
  }
  state.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(BM_ConsultaPorArquivo)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ConsultaPorArquivo)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
