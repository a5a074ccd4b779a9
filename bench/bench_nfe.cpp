// Loading a typical NFC-e (about 6 KB, 5 items, signed, with its protocol)
// into a filled model: from bytes in memory and from a file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "nfe/NFeNotasFiscais.h"
#include "run/MemoriaProcesso.h"
#include "xml/Texto.h"

namespace {

// The memory setting of the tool itself, which reads one file after another.
[[maybe_unused]] const bool kMemoriaDoPrograma = (ManterMemoriaEntreArquivos(), true);

const std::filesystem::path kDocumento =
    std::filesystem::path(__FILE__).parent_path().parent_path() /
    "tests/nfe/fixtures/nfce_tipica.xml";

// The small NFC-e (1.6 KB, one item) of the reconciliation benchmarks.
const std::filesystem::path kDocumentoPequeno =
    std::filesystem::path(__FILE__).parent_path().parent_path() /
    "tests/run/fixtures/nfce/101_confere.xml";

std::string Bytes(const std::filesystem::path& caminho = kDocumento) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) throw std::runtime_error("missing " + caminho.string());
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

void Conferir(benchmark::State& estado, const nfe::TComponenteNFe& componente) {
  if (componente.NotasFiscais.GetItem(0).NFe().Ide.nNF != 12345)
    estado.SkipWithError("document not read");
}

// The same road as a file: the bytes widened to a byte-text, then loaded.
void BM_NFCeDaMemoria(benchmark::State& estado) {
  const std::string bytes = Bytes();
  nfe::TComponenteNFe componente;
  for (auto _ : estado) {
    componente.NotasFiscais.Clear();
    componente.NotasFiscais.LoadFromString(Widen(bytes));
    benchmark::DoNotOptimize(componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF);
  }
  Conferir(estado, componente);
  estado.SetItemsProcessed(estado.iterations());
  estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_NFCeDaMemoria);

// The document of the reconciliation runs, read as they read each file.
void BM_NFCePequenaDaMemoria(benchmark::State& estado) {
  const std::string bytes = Bytes(kDocumentoPequeno);
  nfe::TComponenteNFe componente;
  for (auto _ : estado) {
    componente.NotasFiscais.Clear();
    componente.NotasFiscais.LoadFromString(Widen(bytes));
    benchmark::DoNotOptimize(componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF);
  }
  if (componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF == Currency())
    estado.SkipWithError("document not read");
  estado.SetItemsProcessed(estado.iterations());
  estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_NFCePequenaDaMemoria);

// The run's road for each file once its bytes are read: without the items
// and the original kept, the bytes handed over, the set emptied first.
void BM_NFCePequenaComoNaApuracao(benchmark::State& estado) {
  const std::string bytes = Bytes(kDocumentoPequeno);
  nfe::TComponenteNFe componente;
  componente.Configuracoes.Leitura.ManterItens = false;
  componente.Configuracoes.Leitura.ManterOriginal = false;
  for (auto _ : estado) {
    componente.NotasFiscais.Clear();
    componente.NotasFiscais.CarregarArquivoLido(kDocumentoPequeno, bytes);
    benchmark::DoNotOptimize(componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF);
  }
  if (componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF == Currency())
    estado.SkipWithError("document not read");
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_NFCePequenaComoNaApuracao);

// The bytes as a stream: the road of a file without the disk.
void BM_NFCeDoFluxo(benchmark::State& estado) {
  const std::string bytes = Bytes();
  nfe::TComponenteNFe componente;
  for (auto _ : estado) {
    componente.NotasFiscais.Clear();
    std::istringstream fluxo(bytes);
    componente.NotasFiscais.LoadFromStream(fluxo);
    benchmark::DoNotOptimize(componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF);
  }
  Conferir(estado, componente);
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_NFCeDoFluxo);

void BM_NFCeDoArquivo(benchmark::State& estado) {
  nfe::TComponenteNFe componente;
  for (auto _ : estado) {
    componente.NotasFiscais.Clear();
    componente.NotasFiscais.LoadFromFile(kDocumento);
    benchmark::DoNotOptimize(componente.NotasFiscais.GetItem(0).NFe().Total.ICMSTot.vNF);
  }
  Conferir(estado, componente);
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_NFCeDoArquivo);

}  // namespace
