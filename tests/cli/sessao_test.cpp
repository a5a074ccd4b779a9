// The commands as the session starts them: each takes its own options only,
// checks every write, and meets a database that never answers, stops
// answering or is lost the same way, with one time limit for its start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "../db/apoio/Retransmissor.h"
#include "apoio/Cli.h"
#include "auditoria/ExecucaoAuditoria.h"

namespace {

using namespace cli_teste;
using Relogio = std::chrono::steady_clock;

// Only against a hang: far above every limit the cases set, well below the
// 60 s a connection without them would wait.
constexpr auto kSemTravar = std::chrono::seconds(40);

const std::string K101 = docs::Chave(65, 1, 101);

// Books long enough that reading their keys takes many packets: a cut or a
// freeze half-way lands inside that read.
class LivrosLongos : public ::testing::Environment {
 public:
  void SetUp() override {
    base = std::make_unique<teste::BaseTemporaria>();
    base->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    base->Admin().Executar(teste::InserirNota(1, &K101, "10.00"));
    base->Admin().Executar(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 2; BEGIN WHILE (I <= 20000) DO BEGIN "
        "INSERT INTO NOTASENTRADASESAIDAS VALUES (:I, CURRENT_DATE, :I, "
        "'NFe' || LPAD(:I, 44, '0'), 1.00); I = I + 1; END END");
    pasta = std::make_unique<docs::Pasta>();
    pasta->Escrever("101.xml", [] {
      docs::NFe n = docs::Nota(K101, 65, 1, 101);
      n.vNF = "10.00";
      return docs::TextoNFe(n);
    }());
  }
  void TearDown() override {
    pasta.reset();
    base.reset();
  }
  static inline std::unique_ptr<teste::BaseTemporaria> base;
  static inline std::unique_ptr<docs::Pasta> pasta;
};

const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new LivrosLongos);

// A settings file of its own naming `servidor` and the long books.
fs::path Ini(const fixturas::PastaTemporaria& pasta, const std::string& servidor,
             const std::string& mais = "") {
  fs::path ini = pasta.Caminho() / "quorvel.ini";
  std::ofstream(ini) << "[Quorvel]\nServidor=" << servidor
                     << "\nCaminho=" << LivrosLongos::base->Caminho() << "\n"
                     << mais;
  return ini;
}

Saida Rodar(const std::vector<std::string>& argumentos, TSaidaPadrao destino = spArquivo) {
  return cli_teste::Rodar(TESSARIN_CLI, argumentos,
                          {{"QUORVEL_SENHA", teste::SenhaSysdba()},
                           {"QUORVEL_SENHA_ALTERNATIVA", ""},
                           {"LC_ALL", "C.UTF-8"},
                           {"LANG", "C.UTF-8"}},
                          destino);
}

std::string PastaXml() {
  return LivrosLongos::pasta->Caminho().string();
}

// ---- Each command takes its own options only.

struct CasoOpcao {
  const char* nome;
  std::vector<std::string> argumentos;  // "PASTA" stands for a folder with an XML file
  const char* mensagem;
};

std::string NomeCaso(const ::testing::TestParamInfo<CasoOpcao>& info) {
  return info.param.nome;
}

void PrintTo(const CasoOpcao& c, std::ostream* os) {
  *os << c.nome;
}

class OpcoesDeOutroComando : public ::testing::TestWithParam<CasoOpcao> {};

TEST_P(OpcoesDeOutroComando, AreBadArguments) {
  std::vector<std::string> args = GetParam().argumentos;
  for (std::string& a : args)
    if (a == "PASTA") a = PastaXml();
  Saida s = Rodar(args);
  EXPECT_EQ(s.status, 2) << s.erros;
  EXPECT_TRUE(s.erros.starts_with("tessarin-cli: " + std::string(GetParam().mensagem))) << s.erros;
  EXPECT_NE(s.erros.find("uso: tessarin-cli"), std::string::npos);
  EXPECT_EQ(s.saida, "");
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, OpcoesDeOutroComando,
    ::testing::Values(
        CasoOpcao{"AuditoriaComLote",
                  {"--auditoria", "--sem-banco", "--lote", "PASTA"},
                  "--lote não vale com --auditoria"},
        CasoOpcao{"AuditoriaComContinuar",
                  {"--auditoria", "--continuar", "--sem-banco", "PASTA"},
                  "--continuar não vale com --auditoria"},
        CasoOpcao{"AuditoriaComTipo",
                  {"--tipo", "nfce", "--auditoria", "--sem-banco", "PASTA"},
                  "--tipo não vale com --auditoria"},
        CasoOpcao{"AuditoriaComTipoIgual",
                  {"--auditoria", "--sem-banco", "--tipo=nfce", "PASTA"},
                  "--tipo não vale com --auditoria"},
        CasoOpcao{"AuditoriaComVersao",
                  {"--auditoria", "--versao", "PASTA"},
                  "--versao não vale com --auditoria"},
        CasoOpcao{"VersaoComFormato",
                  {"--versao", "--formato", "csv"},
                  "--formato não vale com --versao"},
        CasoOpcao{"VersaoComLote", {"--versao", "--lote"}, "--lote não vale com --versao"},
        CasoOpcao{"VersaoComPasta", {"--versao", "PASTA"}, "--versao não leva PASTA: "},
        CasoOpcao{"ApuracaoComEfd", {"--efd", "x.txt", "PASTA"}, "--efd só vale com --auditoria"},
        CasoOpcao{"ApuracaoComRecursivo",
                  {"--recursivo", "PASTA"},
                  "--recursivo só vale com --auditoria"}),
    NomeCaso);

TEST(OpcoesDoComando, TheAuditTakesTheLimitAndTheThreads) {
  Saida s = Rodar({"--auditoria", "--sem-banco", "--tempo-limite", "5", "--threads=2", "--formato",
                   "csv", PastaXml()});
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_NE(s.saida.find(K101), std::string::npos) << s.saida;
}

// ---- Every command checks its writes and the final flush.

struct CasoEscrita {
  const char* nome;
  std::vector<std::string> argumentos;
};

std::string NomeEscrita(const ::testing::TestParamInfo<CasoEscrita>& info) {
  return info.param.nome;
}

void PrintTo(const CasoEscrita& c, std::ostream* os) {
  *os << c.nome;
}

class SaidaQueNaoSeEscreve : public ::testing::TestWithParam<CasoEscrita> {};

TEST_P(SaidaQueNaoSeEscreve, Gives5WithTheCause) {
  std::vector<std::string> args = GetParam().argumentos;
  for (std::string& a : args)
    if (a == "PASTA") a = PastaXml();
  Saida cheia = Rodar(args, spCheia);
  EXPECT_EQ(cheia.status, 5) << cheia.erros;
  EXPECT_EQ(cheia.erros,
            "tessarin-cli: não foi possível escrever o relatório: No space left on device\n");
  Saida fechada = Rodar(args, spFechada);
  EXPECT_EQ(fechada.status, 5) << fechada.erros;
  EXPECT_EQ(fechada.erros,
            "tessarin-cli: não foi possível escrever o relatório: Bad file descriptor\n");
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, SaidaQueNaoSeEscreve,
    ::testing::Values(
        CasoEscrita{"AuditoriaTabela", {"--auditoria", "--sem-banco", "PASTA"}},
        CasoEscrita{"AuditoriaCsv", {"--auditoria", "--sem-banco", "--formato", "csv", "PASTA"}},
        CasoEscrita{"AuditoriaJson", {"--auditoria", "--sem-banco", "--formato", "json", "PASTA"}},
        CasoEscrita{"Versao", {"--versao"}}),
    NomeEscrita);

// ---- A listener that accepts and never answers.

// The audit's start-up within the limit of the option or of the setting:
// the start-up's message, exit 3.
TEST(BancoMudo, TheAuditStopsWithin3sAndExits3) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Congelar();
  rede.Ligar();
  fixturas::PastaTemporaria comOpcao, comAjuste;
  const std::vector<std::string> casos[] = {
      {"--ini", Ini(comOpcao, rede.Servidor(), "TempoLimite=600\n").string(), "--tempo-limite",
       "3"},
      {"--ini", Ini(comAjuste, rede.Servidor(), "TempoLimite=3\n").string()},
  };
  for (auto args : casos) {
    args.insert(args.begin(), "--auditoria");
    args.push_back(PastaXml());
    const auto inicio = Relogio::now();
    Saida s = Rodar(args);
    EXPECT_LT(Relogio::now() - inicio, kSemTravar);
    EXPECT_EQ(s.status, 3) << s.erros;
    EXPECT_EQ(s.erros, "Falha na conexão!!!\n");
    EXPECT_EQ(s.saida, "");
  }
}

// The reconciliation's start-up uses up the limit: the run does not attach
// (nor wait) a second time, and says the server did not answer.
TEST(BancoMudo, TheReconciliationWaitsOneLimitNotTwo) {
  for (const char* lote : {"--continuar", "--lote"}) {
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    rede.Congelar();
    rede.Ligar();
    fixturas::PastaTemporaria p;
    const auto inicio = Relogio::now();
    Saida s =
        Rodar({"--ini", Ini(p, rede.Servidor()).string(), "--tempo-limite", "2", lote, PastaXml()});
    EXPECT_LT(Relogio::now() - inicio, kSemTravar);
    EXPECT_EQ(s.status, 3) << lote;
    EXPECT_EQ(s.erros,
              "Falha na conexão!!!\n"
              "tessarin-cli: O banco de dados parou de responder: nenhuma resposta em 2 s.\n");
    EXPECT_EQ(rede.Aceitas(), 1u) << lote << ": one attempt, the start-up's";
  }
}

// ---- A server lost or silent while the audit reads the booked keys.

// Bytes the server sends for a whole audit of the long books.
std::size_t BytesDeUmaAuditoria() {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Ligar();
  fixturas::PastaTemporaria p;
  Saida s = Rodar(
      {"--auditoria", "--ini", Ini(p, rede.Servidor()).string(), "--formato", "csv", PastaXml()});
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_NE(s.saida.find(";conferida;"), std::string::npos) << s.saida;
  return rede.BytesDoServidor();
}

TEST(BancoNaLeituraDasChaves, LostOrSilentExits3) {
  const std::size_t todos = BytesDeUmaAuditoria();
  ASSERT_GT(todos, 100000u);  // the keys are most of it
  for (bool perdida : {true, false}) {
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    if (perdida)
      rede.CortarAposBytes(todos / 2);
    else
      rede.CongelarAposBytes(todos / 2);
    rede.Ligar();
    fixturas::PastaTemporaria p;
    const auto inicio = Relogio::now();
    Saida s = Rodar({"--auditoria", "--ini", Ini(p, rede.Servidor()).string(), "--tempo-limite",
                     "2", PastaXml()});
    EXPECT_LT(Relogio::now() - inicio, kSemTravar);
    EXPECT_EQ(s.status, 3) << s.erros;
    EXPECT_TRUE(s.erros.starts_with(
        perdida ? "tessarin-cli: A conexão com o banco de dados foi perdida: "
                : "tessarin-cli: O banco de dados parou de responder: nenhuma resposta em 2 s.\n"))
        << s.erros;
    EXPECT_EQ(s.saida, "");
  }
}

// ---- The books' connection, closed once they are read.

TEST(LivrosDaSessao, TheirConnectionIsClosedOnceTheKeysAreRead) {
  setenv("QUORVEL_SENHA", teste::SenhaSysdba().c_str(), 1);
  unsetenv("QUORVEL_SENHA_ALTERNATIVA");
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Ligar();
  fixturas::PastaTemporaria p;
  const fs::path ini = Ini(p, rede.Servidor());
  auditoria::TPedidoAuditoria pedido;
  pedido.Pastas = {LivrosLongos::pasta->Caminho()};
  pedido.AbrirLivros = [&] { return auditoria::AbrirLivros({.Ini = ini}); };
  bool fechada = false;
  pedido.Progresso = [&](std::size_t feitos, std::size_t) {
    if (feitos == 0) return;  // listed; the books are not read yet
    const auto limite = Relogio::now() + std::chrono::seconds(10);
    while (rede.LigacoesAbertas() > 0 && Relogio::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fechada = rede.LigacoesAbertas() == 0;
    rede.Congelar();  // a server that stops answering now holds nothing up
  };
  auditoria::TAuditoriaExecutada r = auditoria::ExecutarAuditoria(pedido);
  EXPECT_EQ(rede.Aceitas(), 1u);
  EXPECT_TRUE(fechada);
  EXPECT_TRUE(r.Resultado.ComBanco);
  EXPECT_FALSE(r.SemLivros);
  ASSERT_EQ(r.Resultado.Documentos.size(), 1u);
  ASSERT_TRUE(r.Resultado.Documentos[0].valor_banco.has_value());
  EXPECT_EQ(*r.Resultado.Documentos[0].valor_banco, Currency::FromRaw(100000));
}

// ---- The front ends' policies when the books' database fails.

// The window's: the audit done without the books, and said so; the command
// line's: the database's failure to the caller.
TEST(PoliticaDoBanco, LostWhileReadingTheKeys) {
  setenv("QUORVEL_SENHA", teste::SenhaSysdba().c_str(), 1);
  unsetenv("QUORVEL_SENHA_ALTERNATIVA");
  const std::size_t todos = BytesDeUmaAuditoria();
  for (auto politica : {auditoria::sbSemLivros, auditoria::sbParar}) {
    SCOPED_TRACE(politica == auditoria::sbSemLivros ? "sem livros" : "parar");
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    rede.CortarAposBytes(todos / 2);
    rede.Ligar();
    fixturas::PastaTemporaria p;
    const fs::path ini = Ini(p, rede.Servidor());
    auditoria::TPedidoAuditoria pedido;
    pedido.Pastas = {LivrosLongos::pasta->Caminho()};
    pedido.AbrirLivros = [&] { return auditoria::AbrirLivros({.Ini = ini}); };
    pedido.SeBancoFalhar = politica;
    if (politica == auditoria::sbParar) {
      EXPECT_THROW(auditoria::ExecutarAuditoria(pedido), db::EConexaoPerdida);
      continue;
    }
    auditoria::TAuditoriaExecutada r = auditoria::ExecutarAuditoria(pedido);
    EXPECT_TRUE(r.SemLivros);
    EXPECT_FALSE(r.Resultado.ComBanco);
    ASSERT_EQ(r.Resultado.Documentos.size(), 1u);
    EXPECT_FALSE(r.Resultado.Documentos[0].valor_banco.has_value());
  }
}

// Nothing listens: the start-up's failure, by the same policies; an EFD file
// that cannot be read stops the command line's audit, not the window's.
TEST(PoliticaDoBanco, UnreachableAndAnUnreadableEfd) {
  setenv("QUORVEL_SENHA", teste::SenhaSysdba().c_str(), 1);
  fixturas::PastaTemporaria p;
  const fs::path ini = Ini(p, teste::Servidor() + "/1");
  auditoria::TPedidoAuditoria pedido;
  pedido.Pastas = {LivrosLongos::pasta->Caminho()};
  pedido.AbrirLivros = [&] { return auditoria::AbrirLivros({.Ini = ini}); };
  pedido.Efd = {p.Caminho() / "nao-existe.txt"};
  EXPECT_THROW(auditoria::ExecutarAuditoria(pedido), EFOpenError);
  pedido.SeEfdIlegivel = auditoria::seSeguir;
  EXPECT_THROW(auditoria::ExecutarAuditoria(pedido), db::EFalhaConexao);
  pedido.SeBancoFalhar = auditoria::sbSemLivros;
  auditoria::TAuditoriaExecutada r = auditoria::ExecutarAuditoria(pedido);
  EXPECT_TRUE(r.SemLivros);
  EXPECT_FALSE(r.Resultado.ComBanco);
  ASSERT_EQ(r.ErrosEfd.size(), 1u);
  EXPECT_NE(r.ErrosEfd[0].find("nao-existe.txt"), std::string::npos) << r.ErrosEfd[0];
  EXPECT_FALSE(r.Resultado.Efd.has_value());
}

}  // namespace
