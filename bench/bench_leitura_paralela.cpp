// The run over 10 000 NFC-e files (batch lookup on 100 000 booked rows on
// the Firebird test server) with one reading thread and with one per core;
// and, when pugixml is installed, a DOM reference: each file parsed whole by
// pugixml on one core, taking the same four values (number, series, key,
// total), with no lookup and no table. The run with every core should take
// no longer than that reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench_notas_apoio.h"
#include "db/Consultas.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"
#include "run/LeituraParalela.h"

#ifdef TESSARIN_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr long kLinhas = 100000;
constexpr int kArquivos = 10000;

const bench::PastaDeNotas& Notas() {
  static const bench::PastaDeNotas pasta(kArquivos, kLinhas);
  return pasta;
}

void BM_Apuracao(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  run::TListaArquivos lista = run::ListarArquivosXml(Notas().Caminho());
  auto conexao = bench::Conectar(kLinhas);
  auto consulta = db::CriarConsulta(*conexao, true);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), *consulta);
  apuracao.LerEmParalelo(threads, run::FabricaComponentesDocumento());
  Currency soma;
  for (auto _ : state) soma = apuracao.Executar(lista, run::taNFe).ValorTotal;
  state.counters["threads"] = run::ThreadsEfetivas(threads);
  state.counters["valor_total"] = static_cast<double>(soma.Raw()) / 10000.0;
  if (tabela.Quantidade() != static_cast<std::size_t>(kArquivos))
    state.SkipWithError("rows missing");
}
// The batch index is loaded at every run in both, as it is in the programs.
BENCHMARK(BM_Apuracao)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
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
#endif

}  // namespace
