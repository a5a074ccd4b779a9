// How the run scales with its reading threads: a folder of generated NFC-e
// (5 items, about 5 KB each; 100 000 files, or TESSARIN_BENCH_ARQUIVOS)
// against 200 000 booked rows on the Firebird test server, batch lookup, for
// 1, 2, 4, 8 threads and one per core. Counters: the wall time of loading the
// batch index (on the run's thread, while the readers read ahead), the
// process CPU time, and the peak resident memory. TESSARIN_BENCH_PASTA keeps
// the folder there (made once) for profiling or later runs; remove it by hand.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "bench_notas_apoio.h"
#include "db/Consultas.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"
#include "run/LeituraParalela.h"

namespace {

constexpr long kLinhas = 200000;

int Arquivos() {
  const char* v = std::getenv("TESSARIN_BENCH_ARQUIVOS");
  return v && *v ? std::atoi(v) : 100000;
}

const bench::PastaDeNotas& Notas() {
  const char* guardada = std::getenv("TESSARIN_BENCH_PASTA");
  static const bench::PastaDeNotas pasta(Arquivos(), kLinhas, 5,
                                         guardada ? guardada : std::filesystem::path());
  return pasta;
}

double CpuDoProcesso() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
         static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

class InicioCronometrado : public db::ConsultaTotal {
 public:
  explicit InicioCronometrado(db::ConsultaTotal& real) : real_(real) {}
  void IniciarApuracao() override {
    auto t = std::chrono::steady_clock::now();
    real_.IniciarApuracao();
    segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  bool ConsultasSimultaneas() const override { return real_.ConsultasSimultaneas(); }
  std::optional<Currency> Consultar(TextoView texto) override {
    return real_.TotalSeLancado(texto);
  }
  double segundos = 0;

 private:
  db::ConsultaTotal& real_;
};

void BM_Escala(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  auto conexao = bench::Conectar(kLinhas);
  auto real = db::CriarConsulta(*conexao, true);
  InicioCronometrado consulta(*real);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), consulta);
  apuracao.LerEmParalelo(threads, run::FabricaComponentesDocumento());
  Currency soma;
  const double cpu0 = CpuDoProcesso();
  for (auto _ : state) soma = apuracao.Executar(lista, run::taNFe).ValorTotal;
  const auto n = static_cast<double>(state.iterations());
  state.counters["threads"] = run::ThreadsEfetivas(threads);
  state.counters["indice_s"] = consulta.segundos / n;
  state.counters["cpu_s"] = (CpuDoProcesso() - cpu0) / n;
  state.counters["valor_total"] = static_cast<double>(soma.Raw()) / 10000.0;
  state.counters["pico_memoria_MB"] = bench::PicoDeMemoria() / 1e6;
  if (tabela.Quantidade() != lista.Nomes.size()) state.SkipWithError("rows missing");
}

// The folder and the table exist before the first timing.
void Preparar(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Notas());
  bench::BaseComLinhas(kLinhas);
}

BENCHMARK(Preparar)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Escala)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
