// The run over 10 000 NFC-e files (batch lookup on 10 000 and on 100 000
// booked rows on the Firebird test server) with one reading thread and with
// one per core, split into the loading of the batch index at its start (on
// the run's thread, while the readers may read only a few files ahead) and
// the rest;
// and, when pugixml is installed, a DOM reference: each file parsed whole by
// pugixml on one core, taking the same four values (number, series, key,
// total), with no lookup and no table. The run with every core should take
// no longer than that reference; a third benchmark pairs the two in each
// iteration and gives the median ratio, and a fourth pairs the reference
// with the run's own reading of the same files on one core (load and the
// four values, no lookup, no table), which should stay within 2x of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_notas_apoio.h"
#include "db/Consultas.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"
#include "run/LeituraParalela.h"
#include "xml/BytesArquivo.h"

#ifdef TESSARIN_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr int kArquivos = 10000;

// Keys of the first 10 007 booked rows: found in either table.
const bench::PastaDeNotas& Notas() {
  static const bench::PastaDeNotas pasta(kArquivos, kArquivos);
  return pasta;
}

// The wall time of loading the batch index at the start of each run: it runs
// on the run's thread while the reading threads already read.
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

void BM_Apuracao(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  auto conexao = bench::Conectar(state.range(1));
  auto real = db::CriarConsulta(*conexao, true);
  InicioCronometrado consulta(*real);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), consulta);
  apuracao.LerEmParalelo(threads, run::FabricaComponentesDocumento());
  Currency soma;
  double total = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    soma = apuracao.Executar(lista, run::taNFe).ValorTotal;
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["threads"] = run::ThreadsEfetivas(threads);
  state.counters["indice_s"] = consulta.segundos / n;
  state.counters["sem_indice_s"] = (total - consulta.segundos) / n;
  state.counters["valor_total"] = static_cast<double>(soma.Raw()) / 10000.0;
  if (tabela.Quantidade() != static_cast<std::size_t>(kArquivos))
    state.SkipWithError("rows missing");
}
double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The bytes of every file alone, on one core: the road the run takes for a
// listed file and the plain road of open, fstat, read and close (today the
// same road: the two must stay as fast as each other).
void BM_BytesDosArquivos(benchmark::State& state) {
  const bool pelaRegular = state.range(0) != 0;
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  std::vector<double> tempos;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i)
      benchmark::DoNotOptimize(pelaRegular ? LerBytesDeArquivoRegular(lista.CaminhoCompleto(i))
                                           : LerBytesDoArquivo(lista.CaminhoCompleto(i)));
    tempos.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["us_por_arquivo"] = Mediana(tempos) / kArquivos * 1e6;
}
BENCHMARK(BM_BytesDosArquivos)
    ->ArgName("regular")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The batch index is loaded at every run in both, as it is in the programs.
BENCHMARK(BM_Apuracao)
    ->ArgNames({"threads", "linhas"})
    ->Args({1, 10000})
    ->Args({0, 10000})
    ->Args({1, 100000})
    ->Args({0, 100000})
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

#ifdef TESSARIN_PUGIXML
// The four values of one file: infNFe under NFe, bare or inside nfeProc.
struct Valores {
  long numero = 0, serie = 0;
  std::string chave;
  double total = 0;
};

Valores LerComDom(const std::string& caminho) {
  pugi::xml_document doc;
  if (!doc.load_file(caminho.c_str())) throw std::runtime_error("pugixml: " + caminho);
  pugi::xml_node raiz = doc.document_element();
  pugi::xml_node nfe = std::string(raiz.name()) == "nfeProc" ? raiz.child("NFe") : raiz;
  pugi::xml_node inf = nfe.child("infNFe");
  pugi::xml_node ide = inf.child("ide");
  Valores v;
  v.numero = std::strtol(ide.child_value("nNF"), nullptr, 10);
  v.serie = std::strtol(ide.child_value("serie"), nullptr, 10);
  v.chave = inf.attribute("Id").value();
  v.total = std::strtod(inf.child("total").child("ICMSTot").child_value("vNF"), nullptr);
  return v;
}

void BM_ReferenciaDom(benchmark::State& state) {
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  double soma = 0;
  for (auto _ : state) {
    soma = 0;
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i) {
      Valores v = LerComDom(lista.CaminhoCompleto(i).string());
      soma += v.total;
      benchmark::DoNotOptimize(v);
    }
  }
  state.counters["valor_total"] = soma;
}
BENCHMARK(BM_ReferenciaDom)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// The run on every core and the DOM reference, one after the other in each
// iteration: on a machine whose speed drifts, the ratio of each pair is
// steadier than that of two benchmarks run seconds apart.
void BM_ParComReferencia(benchmark::State& state) {
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  auto conexao = bench::Conectar(kArquivos);
  auto consulta = db::CriarConsulta(*conexao, true);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), *consulta);
  apuracao.LerEmParalelo(0, run::FabricaComponentesDocumento());
  std::vector<double> apuracoes, referencias, razoes;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(apuracao.Executar(lista, run::taNFe).ValorTotal);
    auto t1 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i)
      benchmark::DoNotOptimize(LerComDom(lista.CaminhoCompleto(i).string()));
    auto t2 = std::chrono::steady_clock::now();
    apuracoes.push_back(std::chrono::duration<double>(t1 - t0).count());
    referencias.push_back(std::chrono::duration<double>(t2 - t1).count());
    razoes.push_back(apuracoes.back() / referencias.back());
  }
  state.counters["apuracao_s"] = Mediana(apuracoes);
  state.counters["dom_s"] = Mediana(referencias);
  state.counters["razao"] = Mediana(razoes);
}
BENCHMARK(BM_ParComReferencia)->Iterations(9)->Unit(benchmark::kSecond)->UseRealTime();

// One core: the run's NF-e reader against the DOM, file by file, paired.
void BM_UmNucleoComReferencia(benchmark::State& state) {
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  run::TComponentesDocumento componentes;
  run::TLeitorDocumento& leitor = componentes.Leitores().NFe;
  std::vector<double> leituras, referencias, razoes;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i) {
      leitor.Carregar(lista.CaminhoCompleto(i));
      benchmark::DoNotOptimize(leitor.Campos());
    }
    auto t1 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i)
      benchmark::DoNotOptimize(LerComDom(lista.CaminhoCompleto(i).string()));
    auto t2 = std::chrono::steady_clock::now();
    leituras.push_back(std::chrono::duration<double>(t1 - t0).count());
    referencias.push_back(std::chrono::duration<double>(t2 - t1).count());
    razoes.push_back(leituras.back() / referencias.back());
  }
  state.counters["leitura_us"] = Mediana(leituras) / kArquivos * 1e6;
  state.counters["dom_us"] = Mediana(referencias) / kArquivos * 1e6;
  state.counters["razao"] = Mediana(razoes);
}
BENCHMARK(BM_UmNucleoComReferencia)->Iterations(9)->Unit(benchmark::kSecond)->UseRealTime();
#endif

}  // namespace
