// Filling the results table: the rows arrive in file order, which is the
// table's own order only when the folder holds one series of rising numbers.
// Two interleaved series or falling numbers insert in the middle every time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "run/TabelaXML.h"

namespace {

enum Ordem { Crescente, DuasSeries, Decrescente };

std::int32_t Numero(Ordem ordem, std::int64_t i, std::int64_t total) {
  switch (ordem) {
    case Crescente:
      return static_cast<std::int32_t>(i);
    case DuasSeries:  // one series from 0, the other from 1 000 000, file by file
      return static_cast<std::int32_t>(i % 2 == 0 ? i : 1000000 + i);
    case Decrescente:
      return static_cast<std::int32_t>(total - i);
  }
  return 0;
}

void BM_PreencherTabela(benchmark::State& estado) {
  const auto ordem = static_cast<Ordem>(estado.range(0));
  const std::int64_t linhas = estado.range(1);
  const Texto chave = T("35250112345678000199650010000000011000000010");
  for (auto _ : estado) {
    run::TTabelaXML tabela;
    for (std::int64_t i = 0; i < linhas; ++i) {
      tabela.Append();
      tabela.DefinirNumeroNota(Numero(ordem, i, linhas));
      tabela.DefinirSerieNota(1);
      tabela.DefinirChave(chave);
      tabela.DefinirValor(Currency::FromRaw(i));
      tabela.DefinirConsistente(u"SIM");
      tabela.Post();
    }
    benchmark::DoNotOptimize(tabela.Quantidade());
  }
  estado.SetItemsProcessed(estado.iterations() * linhas);
}
BENCHMARK(BM_PreencherTabela)
    ->ArgNames({"ordem", "linhas"})
    ->ArgsProduct({{Crescente, DuasSeries, Decrescente}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
