// Reading on several threads changes nothing a run shows: the same rows in
// the same order, sum, notifications, lookups and failure as on one thread.
// A lookup that may be made from several threads is made ahead there: then
// everything but when the lookups happen is the same.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apoio/Fixturas.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"

namespace {

using namespace fixturas;

// Holds the one temporary database that every run in these tests looks up. gtest calls SetUp once
// before the first test and TearDown after the last. The table must exist before Lancamentos()
// fills it. Since base is static, Rodar can reach it without the environment object, and the reset
// in TearDown drops the database before static destruction begins.
class Livros : public ::testing::Environment {
 public:
  void SetUp() override {
    base = std::make_unique<teste::BaseTemporaria>();
    base->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    base->Admin().Executar(Lancamentos());
  }
  void TearDown() override { base.reset(); }
  static inline std::unique_ptr<teste::BaseTemporaria> base;
};
// Registered during static initialisation, so it is in place before the tests start. gtest takes
// ownership of the object, so nothing here deletes it.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

enum Consulta { ccPorArquivo, ccEmLote, ccEmLoteSimultanea };

// Everything a run lets be seen, as text, in the order it happened; lookups
// that may be simultaneous are only counted.
class Registro : public run::TObservadorApuracao, public db::ConsultaTotal {
 public:
  // Lookups of a text holding `falharEm` (when given) fail, as a booked
  // total that cannot be read does.
  Registro(db::ConsultaTotal& real, bool simultaneas, const char* falharEm = nullptr)
      : real_(real), simultaneas_(simultaneas), falharEm_(falharEm ? falharEm : "") {}
  void Iniciada(std::size_t n) override { eventos.push_back("I" + std::to_string(n)); }
  void ArquivoSelecionado(std::size_t i) override { eventos.push_back("S" + std::to_string(i)); }
  void ArquivoConcluido(std::size_t i) override { eventos.push_back("C" + std::to_string(i)); }
  void IniciarApuracao() override {
    eventos.push_back("iniciar");
    real_.IniciarApuracao();
  }
  bool ConsultasSimultaneas() const override { return simultaneas_; }
  std::optional<Currency> Consultar(TextoView chave) override {
    if (simultaneas_) {
      std::lock_guard<std::mutex> trava(mutex_);
      ++consultas;
    } else {
      eventos.push_back("consulta " + TextoToUtf8(chave));
    }
    if (!falharEm_.empty() && TextoToUtf8(chave).find(falharEm_) != std::string::npos)
      throw db::EBancoDados("total ilegível para " + TextoToUtf8(chave));
    return real_.TotalSeLancado(chave);
  }
  std::vector<std::string> eventos;
  std::size_t consultas = 0;

 private:
  db::ConsultaTotal& real_;
  const bool simultaneas_;
  const std::string falharEm_;
  std::mutex mutex_;
};

// Flattens a row into one line, so that a difference in a single field shows up in the comparison.
// A row without an error ends in "-".
std::string Descrever(const run::TLinhaXML& l) {
  return l.Arquivo.string() + "|" + std::to_string(l.NumeroNota) + "|" +
         std::to_string(l.SerieNota) + "|" + TextoToUtf8(l.Chave) + "|" + l.Valor.ToString4() +
         "|" + l.ValorBanco.ToString4() + "|" + TextoToUtf8(l.Consistente) + "|" +
         (l.Erro ? TextoToUtf8(*l.Erro) : "-");
}

struct Saida {
  std::vector<std::string> linhas, eventos;
  std::string resultado;      // totals and failure, or the exception that left the run
  std::size_t consultas = 0;  // lookups made, when they may be simultaneous: not compared
  bool operator==(const Saida& o) const {
    return linhas == o.linhas && eventos == o.eventos && resultado == o.resultado;
  }
};

// gtest calls this when a comparison fails. The events take part in operator== but are not printed
// here.
void PrintTo(const Saida& s, std::ostream* o) {
  *o << s.resultado << "\n";
  for (const auto& l : s.linhas) *o << "  " << l << "\n";
}

Saida Rodar(const fs::path& pasta, run::TTipoApuracao tipo, run::TTratamentoFalha tratamento,
            unsigned threads, Consulta modo, const char* consultaFalha = nullptr,
            std::size_t porBloco = run::TApuracao::kArquivosPorBloco) {
  db::Conexao conexao(T(teste::ServidorComPorta()), T(Livros::base->Caminho()));
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  auto consulta = db::CriarConsulta(conexao, modo != ccPorArquivo);
  Registro registro(*consulta, modo == ccEmLoteSimultanea, consultaFalha);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), registro);
  apuracao.LerEmParalelo(threads, run::FabricaComponentesDocumento(), porBloco);
  Saida s;
  try {
    run::TResultadoApuracao r =
        apuracao.Executar(run::ListarArquivosXml(pasta), tipo, &registro, tratamento);
    s.resultado = std::to_string(r.TotalArquivos) + " " + r.ValorTotal.ToString4() + " " +
                  std::to_string(r.ArquivosComErro);
    if (r.Falha)
      s.resultado += " falha " + r.Falha->Arquivo.string() + ": " + TextoToUtf8(r.Falha->Mensagem) +
                     (r.Falha->NaConsulta ? " (consulta)" : "");
  } catch (const std::exception& e) {
    s.resultado = std::string("exceção ") + e.what();
  }
  for (const auto& l : tabela.Linhas()) s.linhas.push_back(Descrever(l));
  if (tabela.Inserindo()) s.linhas.push_back("inserindo " + Descrever(tabela.Registro()));
  s.eventos = std::move(registro.eventos);
  s.consultas = registro.consultas;
  return s;
}

struct Caso {
  const char* falha;  // fixture placed in the middle of the folder
  run::TTipoApuracao tipo;
  const char* consultaFalha = nullptr;  // its lookup fails (the fixture reads well)
};

const Caso kCasos[] = {
    {"nfce/104_total_zero.xml", run::taNFe, "0000001041"},  // reads, its lookup fails
    {"nfce_falhas/sem_documento.xml", run::taNFe},          // fails taking the values: row started
    {"nfce_falhas/sem_id.xml", run::taNFe},                 // fails loading: no row
    {"sat_falhas/data_invalida.xml", run::taCFeVenda},
    {"sat_falhas/data_invalida.xml", run::taCFeCancelamento},
};

// 41 files: the good fixtures of the kind over and over (equal numbers keep
// their reading order), the failing one at position 20.
void Montar(PastaTemporaria& pasta, const Caso& c) {
  const std::vector<std::string> boas =
      c.tipo == run::taNFe
          ? std::vector<std::string>{"nfce/101_confere.xml",      "nfce/102_diferenca.xml",
                                     "nfce/099_mesmo_numero.xml", "nfce/103_sem_lancamento.xml",
                                     "nfce/105_duas_notas.xml",   "nfce/107_chave_longa.XML"}
      : c.tipo == run::taCFeVenda ? std::vector<std::string>{"sat/venda_1.xml", "sat/venda_2.xml"}
                                  : std::vector<std::string>{"canc/canc_1.xml", "canc/canc_2.xml"};
  // Zero padding makes name order equal to creation order. With plain numbers "f10.xml" would sort
  // before "f2.xml" and the failing file would leave position 20.
  for (int i = 0; i < 41; ++i) {
    char nome[16];
    std::snprintf(nome, sizeof nome, "f%03d.xml", i);
    // The remainder cycles through the good fixtures: with six of them, f006 repeats the first and
    // f021 takes index 3.
    pasta.Copiar(i == 20 ? c.falha : boas[static_cast<std::size_t>(i) % boas.size()], nome);
  }
}

class ApuracaoEmThreads : public ::testing::TestWithParam<Consulta> {};

TEST_P(ApuracaoEmThreads, FailingFileInTheMiddleGivesTheSameOutputOnAnyThreadCount) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.falha);
    PastaTemporaria pasta;
    Montar(pasta, c);
    for (auto tratamento : {run::tfPropagar, run::tfRegistrar, run::tfContinuar}) {
      SCOPED_TRACE(tratamento);
      const Saida umaThread =
          Rodar(pasta.Caminho(), c.tipo, tratamento, 1, GetParam(), c.consultaFalha);
      if (c.consultaFalha) {
        // A failing lookup stops every run at its file, which keeps its row started.
        EXPECT_EQ(umaThread.linhas.size(), 21u);
        EXPECT_NE(umaThread.linhas.back().find("NFe35240611222333000181650010000001041"),
                  std::string::npos);
      } else if (tratamento == run::tfContinuar) {
        EXPECT_EQ(umaThread.linhas.size(), 41u);
        EXPECT_EQ(umaThread.resultado.substr(umaThread.resultado.size() - 2), " 1");
      } else {
        EXPECT_EQ(umaThread.eventos.back(), "S20");  // stopped at the failing file
      }
      if (GetParam() == ccEmLoteSimultanea) {
        EXPECT_GE(umaThread.consultas, 20u);
      }
      for (unsigned threads : {2u, 3u, 8u, 0u}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(Rodar(pasta.Caminho(), c.tipo, tratamento, threads, GetParam(), c.consultaFalha),
                  umaThread);
      }
      // Lookups made ahead in small blocks: the failing file in a later block,
      // the next block's lookups under way when the run stops.
      for (std::size_t porBloco : {1u, 4u, 7u}) {
        SCOPED_TRACE("blocks of " + std::to_string(porBloco));
        for (unsigned threads : {3u, 0u})
          EXPECT_EQ(Rodar(pasta.Caminho(), c.tipo, tratamento, threads, GetParam(), c.consultaFalha,
                          porBloco),
                    umaThread);
      }
    }
  }
}

// Run after run on the same object, with the thread count changed between
// them: each run gives what a run of its own gives.
TEST_P(ApuracaoEmThreads, RunsAgainOnTheSameObjectGiveTheSameRows) {
  PastaTemporaria pasta;
  Montar(pasta, kCasos[0]);
  const Saida esperada = Rodar(pasta.Caminho(), run::taNFe, run::tfContinuar, 1, GetParam());
  db::Conexao conexao(T(teste::ServidorComPorta()), T(Livros::base->Caminho()));
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  auto consulta = db::CriarConsulta(conexao, GetParam() != ccPorArquivo);
  Registro registro(*consulta, GetParam() == ccEmLoteSimultanea);
  run::TComponentesDocumento componentes;
  run::TTabelaXML tabela;
  run::TApuracao apuracao(tabela, componentes.Leitores(), registro);
  for (unsigned threads : {3u, 3u, 8u, 2u}) {
    SCOPED_TRACE(threads);
    apuracao.LerEmParalelo(threads, run::FabricaComponentesDocumento(), 4);
    apuracao.Executar(run::ListarArquivosXml(pasta.Caminho()), run::taNFe, nullptr,
                      run::tfContinuar);
    std::vector<std::string> linhas;
    for (const auto& l : tabela.Linhas()) linhas.push_back(Descrever(l));
    EXPECT_EQ(linhas, esperada.linhas);
  }
}

TEST_P(ApuracaoEmThreads, MoreThreadsThanFilesReadEachFileOnce) {
  PastaTemporaria pasta;
  pasta.Copiar("nfce/101_confere.xml", "a.xml");
  const Saida umaThread = Rodar(pasta.Caminho(), run::taNFe, run::tfRegistrar, 1, GetParam());
  // Guards against comparing two empty outputs, which would be equal without any file having been
  // read.
  ASSERT_EQ(umaThread.linhas.size(), 1u);
  EXPECT_EQ(Rodar(pasta.Caminho(), run::taNFe, run::tfRegistrar, 16, GetParam()), umaThread);
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, ApuracaoEmThreads,
                         ::testing::Values(ccPorArquivo, ccEmLote, ccEmLoteSimultanea),
                         [](const auto& info) {
                           return info.param == ccPorArquivo ? "PorArquivo"
                                  : info.param == ccEmLote   ? "EmLote"
                                                             : "EmLoteSimultanea";
                         });

}  // namespace
