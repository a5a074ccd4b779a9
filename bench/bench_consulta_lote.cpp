// The batch lookup against the per-file lookup on the same booked table,
// and the batch index's build, lookup and memory at 500 000 rows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_consulta_apoio.h"
#include "db/ConsultaEmLote.h"
#include "db/ConsultaPorArquivo.h"

namespace {

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::time_point desde) {
  return std::chrono::duration<double>(Relogio::now() - desde).count();
}

// One run of `arquivos` NFC-e lookups, keys spread over the table.
double Apuracao(db::ConsultaTotal& consulta, long linhas, long arquivos) {
  auto inicio = Relogio::now();
  consulta.IniciarApuracao();
  for (long i = 0; i < arquivos; ++i)
    benchmark::DoNotOptimize(consulta.TotalLancado(bench::ChaveDaLinha((i * 7727) % linhas)));
  return Segundos(inicio);
}

// Per-file and batch on the same 200 000 rows and 1 000 files, and their ratio.
void BM_PorArquivoContraLote(benchmark::State& state) {
  long linhas = state.range(0), arquivos = state.range(1);
  auto conexao = bench::Conectar(linhas);
  db::ConsultaPorArquivo porArquivo(*conexao);
  db::ConsultaEmLote emLote(*conexao);
  for (auto _ : state) {
    double tArquivo = Apuracao(porArquivo, linhas, arquivos);
    double tLote = Apuracao(emLote, linhas, arquivos);
    state.SetIterationTime(tArquivo + tLote);
    state.counters["por_arquivo_s"] = tArquivo;
    state.counters["lote_s"] = tLote;
    state.counters["razao"] = tArquivo / tLote;
  }
}
BENCHMARK(BM_PorArquivoContraLote)
    ->Args({200000, 1000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Reading the table once, as the batch lookup does, without building anything.
double LeituraSimples(db::Conexao& conexao) {
  auto inicio = Relogio::now();
  db::ChamarFirebird([&] {
    const db::Comando& c = conexao.Preparar(db::kSqlLeituraLote);
    db::StatusFirebird st;
    std::vector<unsigned char> linha(c.saida->getMessageLength(st.w()));
    auto* cursor =
        c.instrucao->openCursor(st.w(), conexao.Transacao(), nullptr, nullptr, c.saida, 0);
    while (cursor->fetchNext(st.w(), linha.data()) == Firebird::IStatus::RESULT_OK) {
    }
    cursor->close(st.w());
  });
  return Segundos(inicio);
}

// 10 000 files against 500 000 rows in batch mode, beside one plain read of
// the table; and the index's build time, lookup time and memory.
void BM_LoteGrande(benchmark::State& state) {
  long linhas = state.range(0), arquivos = state.range(1);
  auto conexao = bench::Conectar(linhas);
  db::ConsultaEmLote emLote(*conexao);
  double picoAntes = bench::PicoDeMemoria();
  for (auto _ : state) {
    double leitura = LeituraSimples(*conexao);
    auto inicio = Relogio::now();
    emLote.IniciarApuracao();
    double carga = Segundos(inicio);
    auto consultas = Relogio::now();
    // The first lookup of a length builds that length's window table.
    benchmark::DoNotOptimize(emLote.TotalLancado(bench::ChaveDaLinha(0)));
    double primeira = Segundos(consultas);
    for (long i = 1; i < arquivos; ++i)
      benchmark::DoNotOptimize(emLote.TotalLancado(bench::ChaveDaLinha((i * 7727) % linhas)));
    double busca = Segundos(consultas);
    state.SetIterationTime(carga + busca);
    state.counters["leitura_tabela_s"] = leitura;
    state.counters["carga_lote_s"] = carga;
    state.counters["consultas_s"] = busca;
    state.counters["por_consulta_us"] = busca / static_cast<double>(arquivos) * 1e6;
    state.counters["razao_sobre_leitura"] = (carga + busca) / leitura;
    state.counters["indice_MiB"] = static_cast<double>(emLote.BytesUsados()) / (1 << 20);
    state.counters["primeira_consulta_ms"] = primeira * 1e3;
  }
  state.counters["pico_rss_acrescimo_MiB"] = (bench::PicoDeMemoria() - picoAntes) / (1 << 20);
}
BENCHMARK(BM_LoteGrande)
    ->Args({500000, 10000})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

// The same 500 000 rows asked by keys of an alphanumeric issuer (letters in
// the CNPJ, found nowhere): the first such lookup builds the table of the
// windows holding a letter.
void BM_LoteAlfanumerico(benchmark::State& state) {
  long linhas = state.range(0), arquivos = state.range(1);
  auto conexao = bench::Conectar(linhas);
  db::ConsultaEmLote emLote(*conexao);
  auto chave = [](long i) {
    std::u16string c = bench::ChaveDaLinha(i);
    c.replace(6, 4, u"AB1C");
    return c;
  };
  for (auto _ : state) {
    emLote.IniciarApuracao();
    benchmark::DoNotOptimize(emLote.TotalLancado(bench::ChaveDaLinha(0)));
    std::size_t numerico = emLote.BytesUsados();
    auto consultas = Relogio::now();
    benchmark::DoNotOptimize(emLote.TotalLancado(chave(0)));
    double primeira = Segundos(consultas);
    for (long i = 1; i < arquivos; ++i)
      benchmark::DoNotOptimize(emLote.TotalLancado(chave((i * 7727) % linhas)));
    double busca = Segundos(consultas);
    state.SetIterationTime(busca);
    state.counters["primeira_consulta_ms"] = primeira * 1e3;
    state.counters["por_consulta_us"] =
        (busca - primeira) / static_cast<double>(arquivos - 1) * 1e6;
    state.counters["tabela_letras_MiB"] =
        static_cast<double>(emLote.BytesUsados() - numerico) / (1 << 20);
  }
}
BENCHMARK(BM_LoteAlfanumerico)
    ->Args({500000, 10000})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

}  // namespace
