// The run end to end: 1 000 NFC-e files against 100 000 booked rows on the
// Firebird test server, per file and in batch, with the time split between
// reading the documents and looking their keys up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_consulta_apoio.h"
#include "db/Consultas.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"

namespace fs = std::filesystem;

namespace {

constexpr long kLinhas = 100000;
constexpr int kArquivos = 1000;

using Relogio = std::chrono::steady_clock;

// The search resumes after the inserted text, so a replacement that itself contains `de` is not
// replaced again. `de` must not be empty, or the loop would never end.
std::string Substituir(std::string s, const std::string& de, const std::string& para) {
  for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
    s.replace(p, de.size(), para);
  return s;
}

// kArquivos NFC-e files whose keys are spread over the booked rows; every
// tenth total differs from the books by 0.0001. Made once per process and
// removed at its end.
class PastaDeNotas {
 public:
  PastaDeNotas()
      : pasta_(fs::temp_directory_path() / ("tessarin_bench_run_" + std::to_string(getpid()))) {
    // A folder left by an earlier process with the same id would add its files to the listing.
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    std::ifstream f(fs::path(__FILE__).parent_path().parent_path() /
                    "tests/run/fixtures/nfce/101_confere.xml");
    std::stringstream modelo;
    modelo << f.rdbuf();
    for (int n = 0; n < kArquivos; ++n) Escrever(modelo.str(), n);
  }
  ~PastaDeNotas() { fs::remove_all(pasta_); }
  const fs::path& Caminho() const { return pasta_; }

 private:
  void Escrever(const std::string& modelo, int n) {
    // Rows are 100 apart, from 7 for file 0 to 99907 for file 999, so each key falls inside the
    // booked table. File 10 takes row 1007: 1007 / 10 * 1000 gives raw 100000, plus 1 as a tenth
    // file, so the document says 10.0001 against 10.0000 booked.
    long linha = static_cast<long>(n) * (kLinhas / kArquivos) + 7;
    // The booked total of the row: MOD(I, 100000) / 100.0 keeps one decimal in SQL dialect 3.
    Currency total = Currency::FromRaw((linha % 100000) / 10 * 1000 + (n % 10 == 0 ? 1 : 0));
    std::string doc = Substituir(modelo, "35240611222333000181650010000001011000001010",
                                 TextoToUtf8(bench::ChaveDaLinha(linha)));
    doc = Substituir(doc, "<nNF>101</nNF>", "<nNF>" + std::to_string(n + 1) + "</nNF>");
    // Replaces every 10.50 in the document, not only the total. Four decimals are needed for the
    // 0.0001 difference to survive in the text.
    doc = Substituir(doc, "10.50", total.ToString4());
    std::ofstream(pasta_ / ("NFCe-" + std::to_string(100000 + n) + ".xml")) << doc;
  }
  fs::path pasta_;
};

// The folder is built on the first call and shared by both modes, outside the timed loop.
const fs::path& Notas() {
  static const PastaDeNotas pasta;
  return pasta.Caminho();
}

// Time spent inside a loader and inside a lookup.
class LeitorCronometrado : public run::TLeitorDocumento {
 public:
  explicit LeitorCronometrado(run::TLeitorDocumento& real) : real_(real) {}
  // Only the load is timed; the cost of Campos stays in the run's overall time.
  void Carregar(const fs::path& arquivo) override {
    auto t = Relogio::now();
    real_.Carregar(arquivo);
    gasto += Relogio::now() - t;
  }
  run::TCamposDocumento Campos() const override { return real_.Campos(); }
  Relogio::duration gasto{};

 private:
  run::TLeitorDocumento& real_;
};

class ConsultaCronometrada : public db::ConsultaTotal {
 public:
  explicit ConsultaCronometrada(db::ConsultaTotal& real) : real_(real) {}
  // The batch preparation counts as lookup time, so the two modes compare fairly.
  void IniciarApuracao() override {
    auto t = Relogio::now();
    real_.IniciarApuracao();
    gasto += Relogio::now() - t;
  }
  Relogio::duration gasto{};

 protected:
  // Calls the wrapped object's public entry, so whatever that does around the lookup is timed too.
  std::optional<Currency> Consultar(TextoView texto) override {
    auto t = Relogio::now();
    std::optional<Currency> r = real_.TotalSeLancado(texto);
    gasto += Relogio::now() - t;
    return r;
  }

 private:
  db::ConsultaTotal& real_;
};

double Ms(Relogio::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Apuracao(benchmark::State& state) {
  const bool emLote = state.range(0) != 0;
  run::TListaArquivos lista = run::ListarArquivosXml(Notas());
  auto conexao = bench::Conectar(kLinhas);
  auto consulta = db::CriarConsulta(*conexao, emLote);
  ConsultaCronometrada cronConsulta(*consulta);
  run::TComponentesDocumento componentes;
  LeitorCronometrado cronNFe(componentes.Leitores().NFe);
  run::TTabelaXML tabela;
  // One timed reader fills all three slots, so its sum covers every load whichever slot the run
  // picks.
  run::TApuracao apuracao(tabela, {cronNFe, cronNFe, cronNFe}, cronConsulta);
  Relogio::duration total{};
  for (auto _ : state) {
    auto t = Relogio::now();
    apuracao.Executar(lista, run::taNFe);
    total += Relogio::now() - t;
  }
  const double arquivos = static_cast<double>(state.iterations()) * kArquivos;
  // What this exceeds the next two counters by is the run's own work, such as filling the table.
  state.counters["ms_por_arquivo"] = Ms(total) / arquivos;
  state.counters["leitura_ms_por_arquivo"] = Ms(cronNFe.gasto) / arquivos;
  state.counters["consulta_ms_por_arquivo"] = Ms(cronConsulta.gasto) / arquivos;
  std::size_t nao = 0;
  // Each row not marked SIM adds 1; the generated files hold 100 altered totals in 1000.
  for (const auto& l : tabela.Linhas()) nao += l.Consistente != u"SIM";
  state.counters["linhas_NAO"] = static_cast<double>(nao);
  if (tabela.Quantidade() != static_cast<std::size_t>(kArquivos))
    state.SkipWithError("rows missing");
}
// Real time is used because waiting for the server takes no CPU time here.
BENCHMARK(BM_Apuracao)
    ->ArgName("lote")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
