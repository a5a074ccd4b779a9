// The fixed price of a run: tessarin-cli over a folder of one file (batch
// lookup, and the audit with its books) against what the database itself
// takes for the same answers (attach, the batch query of every booked row,
// the lookup, detach) done in this process, and against a process that only
// starts (`--versao`). Each iteration is one process or one attach; the
// counters give the medians in milliseconds and `preco_fixo_ms`, the run's
// median less the database's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench_notas_apoio.h"
#include "db/ConsultaEmLote.h"

extern char** environ;

namespace {

constexpr long kLinhas = 10000;

const bench::PastaDeNotas& Pasta() {
  static const bench::PastaDeNotas pasta(1, kLinhas);
  return pasta;
}

// The settings file of the booked table, beside the folder, removed at the end.
class ArquivoIni {
 public:
  ArquivoIni() : caminho_(Pasta().Caminho().string() + ".ini") {
    std::ofstream(caminho_) << "[Quorvel]\nServidor=" << teste::ServidorComPorta()
                            << "\nCaminho=" << bench::BaseComLinhas(kLinhas) << "\n";
  }
  ~ArquivoIni() { std::filesystem::remove(caminho_); }
  const std::string& Caminho() const { return caminho_; }

 private:
  std::string caminho_;
};

const std::string& Ini() {
  static const ArquivoIni ini;
  return ini.Caminho();
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The program run to its end with its output thrown away; its exit status.
int Rodar(std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), TESSARIN_CLI);
  std::vector<char*> argv;
  for (std::string& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int erro = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DefinirSenhas() {
  setenv("QUORVEL_SENHA", teste::SenhaSysdba().c_str(), 1);
  setenv("QUORVEL_SENHA_ALTERNATIVA", "", 1);
}

// What the database answers a one-file run: attach, every booked row, one
// lookup, detach.
double RespostasDoBanco() {
  auto t = std::chrono::steady_clock::now();
  {
    auto conexao = bench::Conectar(kLinhas);
    db::ConsultaEmLote consulta(*conexao);
    consulta.IniciarApuracao();
    benchmark::DoNotOptimize(consulta.TotalSeLancado(bench::ChaveDaLinha(7)));
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_RespostasDoBanco(benchmark::State& state) {
  RespostasDoBanco();  // the table made and cached before timing
  std::vector<double> tempos;
  for (auto _ : state) tempos.push_back(RespostasDoBanco());
  state.counters["mediana_ms"] = Mediana(tempos);
}
BENCHMARK(BM_RespostasDoBanco)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program over the one-file folder, next to the database's answers in
// the same iteration: on a machine whose speed drifts the pairs stay close.
void Programa(benchmark::State& state, const std::vector<std::string>& argumentos) {
  DefinirSenhas();
  if (Rodar(argumentos) != 0) return state.SkipWithError("tessarin-cli failed");
  std::vector<double> programa, banco;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const int status = Rodar(argumentos);
    programa.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    if (status != 0) return state.SkipWithError("tessarin-cli failed");
    banco.push_back(RespostasDoBanco());
  }
  state.counters["programa_ms"] = Mediana(programa);
  state.counters["banco_ms"] = Mediana(banco);
  state.counters["preco_fixo_ms"] = Mediana(programa) - Mediana(banco);
}

void BM_UmArquivo(benchmark::State& state) {
  Programa(state, {"--ini", Ini(), "--lote", Pasta().Caminho().string()});
}
BENCHMARK(BM_UmArquivo)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UmArquivoAuditoria(benchmark::State& state) {
  Programa(state, {"--auditoria", "--ini", Ini(), Pasta().Caminho().string()});
}
BENCHMARK(BM_UmArquivoAuditoria)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// A process that starts, loads its libraries and the database client, and ends.
void BM_Versao(benchmark::State& state) {
  std::vector<double> tempos;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    if (Rodar({"--versao"}) != 0) return state.SkipWithError("tessarin-cli --versao failed");
    tempos.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
  }
  state.counters["mediana_ms"] = Mediana(tempos);
}
BENCHMARK(BM_Versao)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
