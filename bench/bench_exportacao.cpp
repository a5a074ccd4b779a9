// The exports of a large run: mapping the rows, CSV and XLSX writing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "exportacao/Csv.h"
#include "exportacao/TabelaApuracao.h"
#include "exportacao/Xlsx.h"

namespace {

// Times the stages of an export apart from each other: mapping result rows to a table, writing
// that table as CSV into memory, and writing it as XLSX to a temporary file. Linhas supplies
// made-up rows to all three; the two writers map them before their loops, so only the writing is
// measured.
std::vector<run::TLinhaXML> Linhas(std::int64_t n) {
  std::vector<run::TLinhaXML> r;
  r.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    run::TLinhaXML l;
    l.NumeroNota = static_cast<std::int32_t>(i);
    l.SerieNota = 1;
    l.Chave = T("NFe35240611222333000181650010000001011000001010");
    l.Valor = Currency::FromRaw(i * 3301);
    l.ValorBanco = Currency::FromRaw(i * 3300);
    // The label goes by position, not by the two values: rows 0, 3, 6 and so on get the negative
    // one, even row 0, whose values are equal.
    l.Consistente = T(i % 3 ? "SIM" : "NÃO");
    l.Arquivo = "nota-" + std::to_string(i) + ".xml";
    r.push_back(std::move(l));
  }
  return r;
}

void BM_TabelaDaApuracao(benchmark::State& state) {
  const auto linhas = Linhas(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(exportacao::TabelaDaApuracao(linhas, "/d", run::taNFe, {}));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Csv(benchmark::State& state) {
  const auto t = exportacao::TabelaDaApuracao(Linhas(state.range(0)), "/d", run::taNFe, {});
  for (auto _ : state) {
    // A fresh stream for each pass, so the output does not grow from one pass to the next.
    std::ostringstream s;
    exportacao::EscreverCsv(s, t);
    benchmark::DoNotOptimize(s.str().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Xlsx(benchmark::State& state) {
  const auto t = exportacao::TabelaDaApuracao(Linhas(state.range(0)), "/d", run::taNFe, {});
  const auto arquivo = std::filesystem::temp_directory_path() / "tessarin-bench-exportacao.xlsx";
  for (auto _ : state) exportacao::GravarXlsx(arquivo, t);
  std::filesystem::remove(arquivo);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_TabelaDaApuracao)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv)->Arg(100000)->Unit(benchmark::kMillisecond);
// The small size shows the fixed cost of producing a workbook, which the large one spreads over
// its rows.
BENCHMARK(BM_Xlsx)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
