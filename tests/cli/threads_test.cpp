// --threads and the Threads setting: the number of reading threads changes
// nothing tessarin-cli prints or returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// Runs the same folder with different thread counts, given by option or by settings file, and
// requires output identical to a reference run. The fixture puts one failing file in the middle of
// 31, so that both the order of the rows and the point where a run stops would show a difference.
// Counts that cannot be used are refused on the command line but tolerated in the settings file.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

// 31 files, the one without an NF-e document at position 15.
class PastaGrandeComFalha : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* boas[] = {"nfce/101_confere.xml", "nfce/102_diferenca.xml",
                          "nfce/099_mesmo_numero.xml", "nfce/105_duas_notas.xml"};
    for (int i = 0; i < 31; ++i) {
      char nome[16];
      // Two digits keep name order equal to number order: n02.xml sorts before n10.xml, so n15.xml
      // has exactly 15 files before it.
      std::snprintf(nome, sizeof nome, "n%02d.xml", i);
      pasta.Copiar(i == 15 ? "nfce_falhas/sem_documento.xml" : boas[i % 4], nome);
    }
  }
  std::string Caminho() const { return pasta.Caminho().string(); }
  fixturas::PastaTemporaria pasta;
};

TEST_F(PastaGrandeComFalha, SameOutputWithOneThreadOrMany) {
  for (const char* formato : {"csv", "json"}) {
    for (bool continuar : {false, true}) {
      SCOPED_TRACE(std::string(formato) + (continuar ? " --continuar" : ""));
      auto argumentos = [&](const std::string& threads) {
        std::vector<std::string> a = {"--formato", formato, "--threads", threads};
        if (continuar) a.push_back("--continuar");
        a.push_back(Caminho());
        return a;
      };
      const Saida uma = Cli(argumentos("1"));
      EXPECT_EQ(uma.status, 1);
      // Named on standard error when it stopped the run, as an error row otherwise.
      const std::string& onde = continuar ? uma.saida : uma.erros;
      EXPECT_NE(onde.find("n15.xml"), std::string::npos) << onde;
      // Stopped: the 15 files before the failing one; continued: every file.
      const std::string csvLinhas = continuar ? "32" : "16";
      if (std::string(formato) == "csv") {
        EXPECT_EQ(std::to_string(std::count(uma.saida.begin(), uma.saida.end(), '\n')), csvLinhas);
      }
      for (const char* threads : {"2", "4", "0", "=3"}) {
        SCOPED_TRACE(threads);
        std::vector<std::string> a = argumentos(threads);
        if (threads[0] == '=') {  // "--threads=3"
          // Positions 2 and 3 hold "--threads" and "=3". They are removed and the joined form goes
          // first, giving {"--threads=3", "--formato", "csv", ...}, so the option is also tried in
          // another position.
          a.erase(a.begin() + 2, a.begin() + 4);
          a.insert(a.begin(), std::string("--threads") + threads);
        }
        const Saida varias = Cli(a);
        EXPECT_EQ(varias.status, uma.status);
        EXPECT_EQ(varias.saida, uma.saida);
        EXPECT_EQ(varias.erros, uma.erros);
      }
    }
  }
}

TEST_F(PastaGrandeComFalha, ThreadsSettingIsUsedWithoutTheOption) {
  const Saida padrao = Cli({"--formato", "csv", "--continuar", Caminho()});
  // "muitas" is not a number, yet the run must behave as usual, whereas --threads x ends with
  // status 2.
  for (const char* valor : {"1", "3", "0", "muitas"}) {
    SCOPED_TRACE(valor);
    fs::path ini = pasta.Caminho() / "threads.ini";
    Livros::EscreverIni(ini, teste::ServidorComPorta());
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // program starts.
    std::ofstream(ini, std::ios::app) << "Threads=" << valor << "\n";
    Saida s = Cli({"--ini", ini.string(), "--formato", "csv", "--continuar", Caminho()},
                  "pt_BR.UTF-8", false);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.saida, padrao.saida);
  }
}

TEST(Threads, BadCountGives2AndTheUsage) {
  for (const char* valor : {"-1", "x", "", "2.5", " 2", "99999"}) {
    SCOPED_TRACE(valor);
    Saida s = Cli({"--threads", valor, Pasta("nfce")});
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.erros.find("número de threads inválido"), std::string::npos) << s.erros;
    EXPECT_NE(s.erros.find("uso: tessarin-cli"), std::string::npos);
    EXPECT_EQ(s.saida, "");
  }
  // The option comes last on purpose: placed before the folder, it would take the folder as its
  // value.
  Saida semValor = Cli({Pasta("nfce"), "--threads"});
  EXPECT_EQ(semValor.status, 2);
}

}  // namespace
