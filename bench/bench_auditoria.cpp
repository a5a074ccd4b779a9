// The folder audit against the batch reconciliation (--lote) of the same
// folder, in one run: 10 000 generated NFC-e files with 300 cancellation
// events, 50 voidings and 20 duplicates, against 500 000 booked rows on the
// Firebird test server, each on one thread and on one per core, and the audit
// on every core compared with an EFD file that books every document (--efd).
// TESSARIN_BENCH_ARQUIVOS sets another size (the events, voidings and
// duplicates scale with it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "../tests/auditoria/apoio/Documentos.h"
#include "auditoria/Auditoria.h"
#include "auditoria/EfdAuditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "auditoria/efd/LeitorEfd.h"
#include "bench_consulta_apoio.h"
#include "db/ConsultaEmLote.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"
#include "run/LeituraParalela.h"

namespace fs = std::filesystem;

namespace {

constexpr long kLinhas = 500000;

long Arquivos() {
  const char* v = std::getenv("TESSARIN_BENCH_ARQUIVOS");
  return v && *v ? std::atol(v) : 10000;
}

std::string Substituir(std::string s, const std::string& de, const std::string& para) {
  for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
    s.replace(p, de.size(), para);
  return s;
}

// The folder: NFC-e numbers 1.. in series 1, every 200th number voided
// (procInutNFe, homologated) instead of issued, a cancellation event for
// every 33rd document, the first documents copied again.
class PastaAuditada {
 public:
  PastaAuditada()
      : pasta_(fs::temp_directory_path() /
               ("tessarin_bench_auditoria_" + std::to_string(getpid()))) {
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    std::ifstream f(fs::path(TESSARIN_SOURCE_DIR) / "tests/run/fixtures/nfce/101_confere.xml");
    std::stringstream modelo;
    modelo << f.rdbuf();
    if (modelo.str().empty()) throw std::runtime_error("modelo de NFC-e não encontrado");
    const long arquivos = Arquivos();
    const long eventos = arquivos * 300 / 10000, inutilizacoes = arquivos * 50 / 10000,
               duplicadas = arquivos * 20 / 10000;
    std::ofstream efd(Efd(), std::ios::binary);
    efd << "|0000|018|0|01062024|30062024|LOJA EXEMPLO LTDA|11222333000181||SP|"
           "111222333444|3550308|||A|1|\r\n";
    long linhasEfd = 1;
    long numero = 0;
    for (long n = 0; n < arquivos; ++n) {
      if (++numero % 200 == 0 && numero / 200 <= inutilizacoes) {
        std::ofstream(pasta_ / ("Inut-" + std::to_string(numero) + ".xml"))
            << docs::Inutilizacao(65, 1, numero, numero);
        ++numero;
      }
      std::string doc = Documento(modelo.str(), n, numero);
      efd << "|C100|1|0||65|00|1|" << numero << "|" << TextoToUtf8(bench::ChaveDaLinha(Linha(n)))
          << "|10062024|10062024|10,50|0|0,00|0,00|"
          << "10,50|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n";
      ++linhasEfd;
      std::ofstream(pasta_ / ("NFCe-" + std::to_string(100000 + n) + ".xml")) << doc;
      if (n < duplicadas) std::ofstream(pasta_ / ("Copia-" + std::to_string(n) + ".xml")) << doc;
      if (n % 33 == 0 && n / 33 < eventos)
        std::ofstream(pasta_ / ("Canc-" + std::to_string(n) + ".xml"))
            << docs::ProcEvento(TextoToUtf8(bench::ChaveDaLinha(Linha(n))), "110111", 135);
    }
    efd << "|9999|" << linhasEfd + 1 << "|\r\n";
  }
  ~PastaAuditada() {
    fs::remove_all(pasta_);
    fs::remove(Efd());
  }
  const fs::path& Caminho() const { return pasta_; }
  // An EFD of the period booking every issued document as regular (COD_SIT 00).
  fs::path Efd() const {
    fs::path efd = pasta_;
    efd += ".efd.txt";
    return efd;
  }

  // More files than rows: one row each, those past the table not booked.
  static long Linha(long n) { return n * std::max(1L, kLinhas / Arquivos()) + 7; }

 private:
  static std::string Documento(const std::string& modelo, long n, long numero) {
    long linha = Linha(n);
    // The booked total of the row: MOD(I, 100000) / 100.0 keeps one decimal in SQL dialect 3.
    Currency total = Currency::FromRaw((linha % 100000) / 10 * 1000 + (n % 10 == 0 ? 1 : 0));
    std::string doc = Substituir(modelo, "35240611222333000181650010000001011000001010",
                                 TextoToUtf8(bench::ChaveDaLinha(linha)));
    doc = Substituir(doc, "<nNF>101</nNF>", "<nNF>" + std::to_string(numero) + "</nNF>");
    doc = Substituir(doc, "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>");  // production
    return Substituir(doc, "10.50", total.ToString4());
  }

  fs::path pasta_;
};

const PastaAuditada& Auditada() {
  static const PastaAuditada pasta;
  return pasta;
}
const fs::path& Pasta() {
  return Auditada().Caminho();
}

// The reconciliation of the same folder as `tessarin-cli --lote --continuar`
// runs it: events and voidings become error rows.
void BM_ConciliacaoEmLote(benchmark::State& state) {
  run::TListaArquivos lista = run::ListarArquivosXml(Pasta());
  auto conexao = bench::Conectar(kLinhas);
  db::ConsultaEmLote consulta(*conexao);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), consulta);
  apuracao.LerEmParalelo(static_cast<unsigned>(state.range(0)), run::FabricaComponentesDocumento());
  for (auto _ : state) {
    run::TResultadoApuracao r = apuracao.Executar(lista, run::taNFe, nullptr, run::tfContinuar);
    state.counters["arquivos"] = static_cast<double>(r.TotalArquivos);
    state.counters["linhas_com_erro"] = static_cast<double>(r.ArquivosComErro);
  }
  state.counters["threads"] = run::ThreadsEfetivas(static_cast<unsigned>(state.range(0)));
  state.counters["indice_MB"] = static_cast<double>(consulta.BytesUsados()) / 1e6;
  state.counters["pico_memoria_MB"] = bench::PicoDeMemoria() / 1e6;
}

// The audit with the books (`--auditoria --threads N`); with --efd also the
// EFD file read (beside the folders) and compared, as tessarin-cli does.
void BM_Auditoria(benchmark::State& state) {
  const bool comEfd = state.range(1) != 0;
  auditoria::TListaAuditoria lista = auditoria::ListarFontes({Pasta()}, false);
  auto conexao = bench::Conectar(kLinhas);
  auditoria::TLivrosEmLote livros(*conexao);
  auditoria::TOpcoesAuditoria opcoes;
  opcoes.Livros = &livros;
  opcoes.Threads = static_cast<std::size_t>(state.range(0));
  // Kept past the timing, as the reconciliation's table is: the programs
  // render the result and end without freeing it.
  auditoria::TResultadoAuditoria r;
  for (auto _ : state) {
    // Read beside the folders, as ExecutarAuditoria reads it on several threads.
    std::future<efd::TArquivoEfd> efd;
    if (comEfd) efd = std::async(std::launch::async, [] { return efd::LerEfd(Auditada().Efd()); });
    r = auditoria::Auditar(lista, opcoes);
    if (comEfd) {
      std::vector<efd::TArquivoEfd> efds;
      efds.push_back(efd.get());
      auditoria::CompararComEfd(r, std::move(efds), {opcoes.Threads});
    }
    state.counters["arquivos"] = static_cast<double>(r.Arquivos.size());
    state.counters["documentos"] = static_cast<double>(r.Documentos.size());
    state.counters["canceladas"] =
        static_cast<double>(r.Totais.PorSituacao[auditoria::stCancelada].quantidade);
    state.counters["duplicadas"] = static_cast<double>(r.Duplicadas.size());
    state.counters["lacunas_inutilizadas"] = static_cast<double>(r.Lacunas.size());
    state.counters["lancadas_sem_xml"] = static_cast<double>(r.LancadasSemXml.size());
  }
  state.counters["threads"] = run::ThreadsEfetivas(static_cast<unsigned>(state.range(0)));
  state.counters["indice_MB"] = static_cast<double>(livros.Consulta().BytesUsados()) / 1e6;
  state.counters["pico_memoria_MB"] = bench::PicoDeMemoria() / 1e6;
}

// The folder is written before the first timing.
void Preparar(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Pasta());
  bench::BaseComLinhas(kLinhas);
}

BENCHMARK(Preparar)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ConciliacaoEmLote)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Auditoria)
    ->ArgNames({"threads", "efd"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
