// The window against the command line: the real window, offscreen, and
// tessarin-cli reconcile the same 10 000 NFC-e files against 100 000 booked
// rows on the Firebird test server, batch lookup on, in the same process run,
// with one reading thread and with one per core. Wall time of the whole run
// ("Apurar Valor" to the labels; the command line's process from start to exit)
// and the processor time it took (every thread of the window's process; the
// command line's child process).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tests/app/DialogosTeste.h"
#include "app/ComponentesQuorvel.h"
#include "app/UTessarin.h"
#include "bench_notas_apoio.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr long kLinhas = 100000;
constexpr int kArquivos = 10000;

using Relogio = std::chrono::steady_clock;

const bench::PastaDeNotas& Notas() {
  static const bench::PastaDeNotas pasta(kArquivos, kLinhas);
  return pasta;
}

// quorvel.ini for the table of kLinhas rows, batch lookup on, `threads` reading threads.
fs::path Ini(unsigned threads) {
  fs::path ini =
      Notas().Caminho().parent_path() / ("tessarin_bench_janela_" + std::to_string(getpid()) + "_" +
                                         std::to_string(threads) + ".ini");
  std::ofstream(ini) << "[Quorvel]\nServidor=" << teste::ServidorComPorta()
                     << "\nCaminho=" << bench::BaseComLinhas(kLinhas)
                     << "\nConsultaEmLote=1\nThreads=" << threads << "\n";
  return ini;
}

std::map<std::string, double> segundos, cpu;  // "janela/1", "cli/0", ...

double Segundos(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double CpuDoProcesso() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return Segundos(uso.ru_utime) + Segundos(uso.ru_stime);
}

void BM_Janela(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  const fs::path ini = Ini(threads);
  QDir::setCurrent(QString::fromStdString(Notas().Caminho().string()));
  TComponentesQuorvel componentes(ini);
  TDialogosTeste dialogos;
  TFrmTessarin frm(componentes, dialogos);
  frm.show();
  QApplication::processEvents();
  double total = 0, processador = 0;
  for (auto _ : state) {
    auto t = Relogio::now();
    const double c = CpuDoProcesso();
    frm.Button2Click();
    processador += CpuDoProcesso() - c;
    total += std::chrono::duration<double>(Relogio::now() - t).count();
  }
  const auto n = static_cast<double>(state.iterations());
  segundos["janela/" + std::to_string(threads)] = total / n;
  cpu["janela/" + std::to_string(threads)] = processador / n;
  state.counters["cpu_s"] = processador / n;
  if (!dialogos.caixas.empty())
    state.SkipWithError(dialogos.caixas.front().texto.toStdString().c_str());
  else if (frm.TBXML().Quantidade() != static_cast<std::size_t>(kArquivos))
    state.SkipWithError("rows missing");
  fs::remove(ini);
}

// Runs tessarin-cli, its output thrown away, adding its processor time to
// `processador`; false when it fails.
bool RodarCli(const std::vector<std::string>& argumentos, double& processador) {
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {TESSARIN_CLI};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int st = -1;
  rusage uso{};
  if (posix_spawn(&pid, TESSARIN_CLI, &acoes, nullptr, argv.data(), environ) == 0)
    wait4(pid, &st, 0, &uso);
  processador += Segundos(uso.ru_utime) + Segundos(uso.ru_stime);
  posix_spawn_file_actions_destroy(&acoes);
  return st == 0;
}

void BM_Cli(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  const fs::path ini = Ini(threads);
  double total = 0, processador = 0;
  bool ok = true;
  for (auto _ : state) {
    auto t = Relogio::now();
    ok = RodarCli({"--ini", ini.string(), "--formato", "csv", Notas().Caminho().string()},
                  processador) &&
         ok;
    total += std::chrono::duration<double>(Relogio::now() - t).count();
  }
  const auto n = static_cast<double>(state.iterations());
  segundos["cli/" + std::to_string(threads)] = total / n;
  cpu["cli/" + std::to_string(threads)] = processador / n;
  state.counters["cpu_s"] = processador / n;
  if (!ok) state.SkipWithError("tessarin-cli failed");
  fs::remove(ini);
}

// Each pair in turn, so that both meet the same machine load.
BENCHMARK(BM_Cli)
    ->ArgName("threads")
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Janela)
    ->ArgName("threads")
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Cli)
    ->ArgName("threads")
    ->Arg(0)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Janela)
    ->ArgName("threads")
    ->Arg(0)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!std::getenv("QUORVEL_SENHA")) setenv("QUORVEL_SENHA", teste::SenhaSysdba().c_str(), 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Notas();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* threads : {"1", "0"}) {
    const std::string j = std::string("janela/") + threads, c = std::string("cli/") + threads;
    if (segundos.count(j) && segundos.count(c))
      std::printf(
          "threads=%s: wall: window %.3f s, tessarin-cli %.3f s, window/cli %.2f; "
          "processor: window %.3f s, tessarin-cli %.3f s, window/cli %.2f\n",
          threads, segundos[j], segundos[c], segundos[j] / segundos[c], cpu[j], cpu[c],
          cpu[j] / cpu[c]);
  }
  return 0;
}
