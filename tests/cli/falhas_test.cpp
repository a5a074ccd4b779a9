// tessarin-cli when things outside it fail: a report that cannot be written,
// a database that is unreachable, silent or lost, and names or texts holding
// terminal control characters.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../db/apoio/Retransmissor.h"
#include "apoio/Cli.h"

namespace {

using namespace cli_teste;
using Relogio = std::chrono::steady_clock;

const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

std::size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

bool TemControle(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
  return false;
}

// A settings file of its own pointing at `servidor`, with more lines when given.
fs::path Ini(const fixturas::PastaTemporaria& pasta, const std::string& servidor,
             const std::string& mais = "") {
  fs::path ini = pasta.Caminho() / "quorvel.ini";
  Livros::EscreverIni(ini, servidor);
  std::ofstream(ini, std::ios::app) << mais;
  return ini;
}

TEST(Falhas, ReportThatCannotBeWrittenGives5) {
  for (const char* formato : {"tabela", "csv", "json"}) {
    std::vector<std::string> args = {"--formato", formato, "--tipo", "sat-vendas", Pasta("sat")};
    Saida cheia = Cli(args, "C", true, spCheia);
    EXPECT_EQ(cheia.status, 5) << formato << ": " << cheia.erros;
    EXPECT_EQ(cheia.erros,
              "tessarin-cli: não foi possível escrever o relatório: No space left on device\n");
    Saida fechada = Cli(args, "C", true, spFechada);
    EXPECT_EQ(fechada.status, 5) << formato << ": " << fechada.erros;
    EXPECT_EQ(fechada.erros,
              "tessarin-cli: não foi possível escrever o relatório: Bad file descriptor\n");
  }
}

TEST(Falhas, ReportFailureWinsOverAFailedRun) {
  fixturas::PastaTemporaria pasta;
  pasta.Copiar("sat_falhas/data_invalida.xml", "b.xml");
  Saida s = Cli({"--tipo", "sat-vendas", pasta.Caminho().string()}, "C", true, spCheia);
  EXPECT_EQ(s.status, 5);
  EXPECT_TRUE(s.erros.starts_with("tessarin-cli: b.xml: ")) << s.erros;  // the run's failure too
  EXPECT_NE(s.erros.find("não foi possível escrever o relatório"), std::string::npos);
}

TEST(Falhas, UnreachableDatabaseSaysFalhaNaConexaoOnce) {
  fixturas::PastaTemporaria pasta;
  fs::path ini = Ini(pasta, teste::Servidor() + "/1");  // nothing listens there
  for (const char* lote : {"--continuar", "--lote"}) {
    Saida s = Cli({"--ini", ini.string(), lote, "--tipo", "sat-vendas", Pasta("sat")}, "C", false);
    EXPECT_EQ(s.status, 3) << lote;
    EXPECT_EQ(Ocorrencias(s.erros, "Falha na conexão!!!"), 1u) << s.erros;
    // The run's own attempt gives the reason.
    EXPECT_NE(s.erros.find("tessarin-cli: Não foi possível conectar ao banco de dados: "),
              std::string::npos)
        << s.erros;
  }
}

TEST(Falhas, TempoLimiteMustBeWholeSecondsFrom1To86400) {
  for (const char* valor : {"0", "-1", "abc", "1.5", "86401", ""}) {
    Saida s = Cli({"--tempo-limite", valor, Pasta("sat")}, "C", false);
    EXPECT_EQ(s.status, 2) << valor;
    EXPECT_NE(s.erros.find("tempo limite inválido"), std::string::npos) << s.erros;
    EXPECT_NE(s.erros.find("[--tempo-limite N]"), std::string::npos);
  }
  Saida s = Cli({"--tempo-limite=30", "--tipo", "sat-vendas", Pasta("sat")});
  EXPECT_EQ(s.status, 0) << s.erros;
}

// A listener that accepts and never answers: the start-up ends within the
// limit (option or setting) with the start-up message, the run's attempt
// with the database's silence; exit 3.
TEST(Falhas, SilentDatabaseEndsWithinTheLimit) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Congelar();
  rede.Ligar();
  fixturas::PastaTemporaria comOpcao, comAjuste;
  const std::vector<std::string> casos[] = {
      {"--ini", Ini(comOpcao, rede.Servidor(), "TempoLimite=600\n").string(), "--tempo-limite",
       "2"},
      {"--ini", Ini(comAjuste, rede.Servidor(), "TempoLimite=2\n").string()},
  };
  for (auto args : casos) {
    args.insert(args.end(), {"--tipo", "sat-vendas", Pasta("sat")});
    auto inicio = Relogio::now();
    Saida s = Cli(args, "C", false);
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(12));
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.erros,
              "Falha na conexão!!!\n"
              "tessarin-cli: O banco de dados parou de responder: nenhuma resposta em 2 s.\n");
  }
}

// The link cut in the middle of a run: the database is blamed, not the file
// being read, and the exit status is the database's.
TEST(Falhas, DatabaseLostMidRunGives3) {
  std::size_t umArquivo = 0, todos = 0;
  fixturas::PastaTemporaria um;
  um.Copiar("nfce/101_confere.xml", "101_confere.xml");
  for (auto [pasta, bytes] :
       {std::pair{um.Caminho(), &umArquivo}, std::pair{fixturas::Pasta("nfce"), &todos}}) {
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    rede.Ligar();
    fixturas::PastaTemporaria p;
    Saida s = Cli({"--ini", Ini(p, rede.Servidor()).string(), pasta.string()}, "C", false);
    ASSERT_EQ(s.status, 0) << s.erros;
    *bytes = rede.BytesDoServidor();
  }
  ASSERT_LT(umArquivo, todos);
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.CortarAposBytes((umArquivo + todos) / 2);  // after the first lookups, before the last
  rede.Ligar();
  fixturas::PastaTemporaria p;
  Saida s = Cli({"--ini", Ini(p, rede.Servidor()).string(), "--formato", "csv", Pasta("nfce")}, "C",
                false);
  EXPECT_EQ(s.status, 3) << s.erros;
  EXPECT_TRUE(s.erros.starts_with("tessarin-cli: A conexão com o banco de dados foi perdida: "))
      << s.erros;
  EXPECT_EQ(s.erros.find(".xml"), std::string::npos) << s.erros;
  EXPECT_NE(s.saida.find("\n099_mesmo_numero.xml;"), std::string::npos) << s.saida;
}

// A name with ESC and CR, a key with an ESC sequence: escaped in the table
// and on standard error, so that none reaches the terminal raw.
TEST(Falhas, ControlCharactersAreEscapedInTheTableAndOnStandardError) {
  fixturas::PastaTemporaria pasta;
  const std::string nome = "a\x1b[31mb\r.xml";
  pasta.Copiar("sat_falhas/data_invalida.xml", nome);
  std::ifstream f(fixturas::Pasta("sat/venda_1.xml"), std::ios::binary);
  std::string venda((std::istreambuf_iterator<char>(f)), {});
  const std::string id = "Id=\"CFe35240611222333000181599000040190010010070079\"";
  venda.replace(venda.find(id), id.size(), "Id=\"CFe3524061122233300018159\x1b[2J\x9b\"");
  pasta.Escrever("v.xml", venda);
  Saida tabela = Cli({"--continuar", "--tipo", "sat-vendas", pasta.Caminho().string()});
  EXPECT_EQ(tabela.status, 1);
  EXPECT_FALSE(TemControle(tabela.saida)) << tabela.saida;
  EXPECT_NE(tabela.saida.find("a\\x1B[31mb\\x0D.xml: "), std::string::npos) << tabela.saida;
  EXPECT_NE(tabela.saida.find("3524061122233300018159\\x1B[2J"), std::string::npos) << tabela.saida;
  Saida parada = Cli({"--tipo", "sat-vendas", pasta.Caminho().string()});
  EXPECT_EQ(parada.status, 1);
  EXPECT_FALSE(TemControle(parada.erros)) << parada.erros;
  EXPECT_TRUE(parada.erros.starts_with("tessarin-cli: a\\x1B[31mb\\x0D.xml: ")) << parada.erros;
  // CSV keeps the exact bytes, quoted.
  Saida csv =
      Cli({"--continuar", "--formato", "csv", "--tipo", "sat-vendas", pasta.Caminho().string()});
  EXPECT_NE(csv.saida.find(nome), std::string::npos);
}

}  // namespace
