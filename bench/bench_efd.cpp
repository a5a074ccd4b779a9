// Reading a large EFD ICMS/IPI file (mostly item records C170) against a plain
// read of the same bytes. The file is generated once into the temporary folder
// (TESSARIN_BENCH_EFD_MB sets its size in MiB, 1024 by default; the name
// carries the size, so a file of another size is generated apart).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auditoria/efd/LeitorEfd.h"

namespace {

// Generates a large file of sales records once, then times efd::LerEfd over it beside a bare
// block-by-block read, so the cost of parsing can be told from the cost of input. Both benchmarks
// ask ArquivoGrande for the path before their timed loops; the first to run pays for the
// generation and later ones find the file by its name. The size read from the environment goes
// into that name and sets where generation stops. Each benchmark reports the least of its
// repetitions, through Menor.
std::size_t TamanhoMiB() {
  const char* v = std::getenv("TESSARIN_BENCH_EFD_MB");
  return v ? std::stoul(v) : 1024;
}

// Pads with zeros on the left and never cuts: Numero(42, 6) gives 000042, while a longer number
// passes whole. The comparison keeps the unsigned subtraction from wrapping round in that case.
std::string Numero(std::size_t n, std::size_t digitos) {
  std::string s = std::to_string(n);
  return std::string(digitos > s.size() ? digitos - s.size() : 0, '0') + s;
}

// One sale: a C100, eight C170, two C190; every twentieth sale is a CF-e (C800).
std::string Venda(std::size_t n) {
  // The pieces add up to 44 digits: 20 + 2 + 3 + 9 + 9 + 1. The remainder holds the number to nine
  // digits, without which a larger n would lengthen the key.
  std::string chave = "35250140718223000103" + std::string(n % 20 == 0 ? "59" : "55") + "001" +
                      Numero(n % 1000000000, 9) + "112345678" + "0";
  if (n % 20 == 0)
    return "|C800|59|00|" + Numero(n % 1000000, 6) + "|15012025|123,45|2,04|9,38||900001234|" +
           chave + "|0,00|123,45|0,00|22,22|||\r\n";
  std::string r = "|C100|1|0|CLI" + std::to_string(n % 5000) + "|55|00|1|" +
                  std::to_string(n % 1000000000) + "|" + chave +
                  "|15012025|15012025|1234,56|0|0,00|0,00|1234,56|9|0,00|0,00|0,00|1234,56|"
                  "222,22|0,00|0,00|0,00|20,37|93,83|0,00|0,00|\r\n";
  // Twenty sales in a row make 19 x 11 + 1 = 210 lines, 152 of them C170. The accented letters are
  // written as single Latin-1 bytes, and each hex escape ends where a letter that is no hex digit
  // follows.
  for (int i = 1; i <= 8; ++i)
    r +=
        "|C170|" + std::to_string(i) + "|PROD" + Numero(n % 9000 + i, 6) +
        "|PRODUTO DE TESTE COM DESCRI\xC7\xC3O|1,00000|UN|154,32|0,00|0|000|5102|5102|154,32|18,00|"
        "27,78|0,00|0,00|0,00|0|||0,00|0,00|0,00|01|154,32|1,6500|||2,55|01|154,32|7,6000|||"
        "11,73||0,00|\r\n";
  return r +
         "|C190|000|5102|18,00|1234,56|1234,56|222,22|0,00|0,00|0,00|0,00||\r\n"
         "|C190|060|5405|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||\r\n";
}

// A file that already has the final name is taken as it is, so a change to the generated records
// shows only after the old file is deleted.
std::filesystem::path ArquivoGrande() {
  std::size_t mib = TamanhoMiB();
  auto caminho = std::filesystem::temp_directory_path() /
                 ("tessarin-bench-efd-" + std::to_string(mib) + "MiB.txt");
  if (std::filesystem::exists(caminho)) return caminho;
  auto parcial = caminho;
  // Writing under another name means an interrupted generation leaves no short file that a later
  // run would take for a finished one.
  parcial += ".parcial";
  std::ofstream saida(parcial, std::ios::binary);
  std::string bloco =
      "|0000|018|0|01012025|31012025|COM\xC9RCIO DE TESTE LTDA|40718223000103||SP|"
      "123456789110|3550308|||A|1|\r\n";
  // Starts at 1 for the 0000 record already in the block.
  std::size_t linhas = 1;
  for (std::size_t n = 1;; ++n) {
    std::string venda = Venda(n);
    for (char c : venda) linhas += c == '\n';
    bloco += venda;
    if (bloco.size() >= (1u << 20)) {
      saida << bloco;
      bloco.clear();
      // The size is tested only after a block of at least 1 MiB is written, so the file ends
      // somewhat above the size asked for.
      if (static_cast<std::size_t>(saida.tellp()) >= mib << 20) break;
    }
  }
  // The closing record counts itself: the 0000 line and one eleven-line sale would give 12 + 1 =
  // 13.
  saida << bloco << "|9999|" << linhas + 1 << "|\r\n";
  saida.close();
  std::filesystem::rename(parcial, caminho);
  return caminho;
}

long MemoriaMaximaKiB() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

void LeituraSimples(benchmark::State& state) {
  auto caminho = ArquivoGrande();
  std::vector<char> bloco(efd::kBlocoLeitura);
  std::size_t total = 0;
  for (auto _ : state) {
    std::ifstream entrada(caminho, std::ios::binary);
    total = 0;
    // The last block is usually short, which makes read fail although bytes arrived; gcount still
    // adds them. The next read delivers zero and ends the loop.
    while (entrada.read(bloco.data(), static_cast<std::streamsize>(bloco.size())) ||
           entrada.gcount() > 0)
      total += static_cast<std::size_t>(entrada.gcount());
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
// The machine may be shared: the least of several runs is the figure to compare.
double Menor(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
BENCHMARK(LeituraSimples)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", Menor)
    ->UseRealTime();

void LerEfdGrande(benchmark::State& state) {
  auto caminho = ArquivoGrande();
  std::size_t documentos = 0, erros = 0;
  for (auto _ : state) {
    efd::TArquivoEfd arquivo = efd::LerEfd(caminho);
    documentos = arquivo.documentos.size();
    erros = arquivo.erros.size();
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(caminho)));
  state.counters["documentos"] = static_cast<double>(documentos);
  state.counters["erros"] = static_cast<double>(erros);
  state.counters["MiB_documentos"] =
      static_cast<double>(documentos * sizeof(efd::TDocumentoEfd)) / (1 << 20);
  // The peak covers the whole process and never falls, so it includes whatever ran before this
  // benchmark.
  state.counters["MiB_pico_processo"] = static_cast<double>(MemoriaMaximaKiB()) / 1024;
}
BENCHMARK(LerEfdGrande)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", Menor)
    ->UseRealTime();

}  // namespace
