// tessarin-cli --versao: the version, the settings file it would read and the
// Firebird client library it loads, without a folder or a database.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// tessarin-cli copied alone into a folder of its own, so that what lies beside it is the test's.
struct CliCopiado {
  fixturas::PastaTemporaria pasta;
  // Initialized from pasta, which therefore has to be declared first. The bin level leaves room
  // beside it for the test's own configuration folders.
  fs::path exe = pasta.Caminho() / "bin" / "tessarin-cli";
  CliCopiado() {
    fs::create_directories(exe.parent_path());
    fs::copy_file(TESSARIN_CLI, exe);
  }
};

// Sets both variables that lead to a user's settings, so the files of whoever runs the tests
// cannot be picked up. No folder argument is added, since --versao has to work without one.
Saida Versao(const fs::path& exe, const std::vector<std::string>& argumentos,
             const std::string& xdg, const std::string& home) {
  std::vector<std::string> args = {"--versao"};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  return Rodar(exe, args, {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}, {"LC_ALL", "C"}});
}

void EsperarVersaoECliente(const Saida& s) {
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(s.erros, "");
  EXPECT_TRUE(std::regex_search(s.saida, std::regex(R"(^Tessarin \d+\.\d+\.\d+\n)"))) << s.saida;
  std::smatch m;
  // ASSERT_TRUE leaves this function before m[1] is read from a failed match, but the calling test
  // goes on. The pattern wants an absolute path on the last line of the output.
  ASSERT_TRUE(std::regex_search(s.saida, m, std::regex("\nCliente do Firebird: (/[^\n]+)\n$")))
      << s.saida;
  EXPECT_TRUE(fs::is_regular_file(m[1].str())) << m[1];
  // A prefix check, so a name with a version suffix such as libfbclient.so.2 passes too.
  EXPECT_TRUE(fs::path(m[1].str()).filename().string().starts_with("libfbclient.so")) << m[1];
}

TEST(Versao, NamesTheFileFoundInOrderAndTheClientLibrary) {
  CliCopiado cli;
  const fs::path raiz = cli.pasta.Caminho();
  const fs::path aoLado = cli.exe.parent_path() / "quorvel.ini";
  const fs::path usuario = raiz / "xdg" / "tessarin" / "quorvel.ini";
  const fs::path casa = raiz / "casa" / ".config" / "tessarin" / "quorvel.ini";
  for (const fs::path& p : {usuario, casa}) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "[Quorvel]\n";
  }
  std::ofstream(aoLado) << "[Quorvel]\n";
  struct Caso {
    const char* descricao;
    std::string xdg;
    fs::path esperado;
  } casos[] = {
      {"beside the executable first", (raiz / "xdg").string(), aoLado},
      {"then $XDG_CONFIG_HOME/tessarin", (raiz / "xdg").string(), usuario},
      {"else ~/.config/tessarin", "", casa},
  };
  // All three files exist at first, and each pass deletes the one it found so that the next in
  // order takes over. The order of casos therefore matters: usuario can only be found once aoLado
  // is gone. The last pass also empties XDG_CONFIG_HOME, which sends the search to HOME/.config.
  for (const Caso& c : casos) {
    Saida s = Versao(cli.exe, {}, c.xdg, (raiz / "casa").string());
    EsperarVersaoECliente(s);
    EXPECT_NE(s.saida.find("\nConfigurações: " + c.esperado.string() + "\n"), std::string::npos)
        << c.descricao << "\n"
        << s.saida;
    fs::remove(c.esperado);
  }
}

TEST(Versao, SaysWhenNoFileIsFoundAndWhereItLooked) {
  CliCopiado cli;
  const fs::path raiz = cli.pasta.Caminho();
  Saida s = Versao(cli.exe, {}, (raiz / "xdg").string(), (raiz / "casa").string());
  EsperarVersaoECliente(s);
  // No variable set here redirects this path, so the expected answer depends on the machine.
  if (fs::is_regular_file("/etc/tessarin/quorvel.ini")) {
    // This machine has the installed package's file: that one is found.
    EXPECT_NE(s.saida.find("\nConfigurações: /etc/tessarin/quorvel.ini\n"), std::string::npos);
    return;
  }
  // The places are listed in search order. The one under casa/.config is absent because
  // XDG_CONFIG_HOME is set and takes its place.
  EXPECT_NE(s.saida.find("\nConfigurações: nenhum arquivo encontrado, valem os padrões\n"
                         "  procurado em " +
                         (cli.exe.parent_path() / "quorvel.ini").string() +
                         "\n"
                         "  procurado em " +
                         (raiz / "xdg" / "tessarin" / "quorvel.ini").string() +
                         "\n"
                         "  procurado em /etc/tessarin/quorvel.ini\n"),
            std::string::npos)
      << s.saida;
}

TEST(Versao, TheFileGivenWithIniIsTheOneNamedAndMustExist) {
  CliCopiado cli;
  const fs::path ini = cli.pasta.Caminho() / "outra.ini";
  std::ofstream(ini) << "[Quorvel]\n";
  // The name outra.ini is not one the search looks for, so it can only be reported because of
  // --ini.
  Saida s = Versao(cli.exe, {"--ini", ini.string()}, "", "");
  EsperarVersaoECliente(s);
  EXPECT_NE(s.saida.find("\nConfigurações: " + ini.string() + "\n"), std::string::npos) << s.saida;

  // A missing --ini file is an error even for --versao: status 2 and nothing on standard output,
  // with no fallback to the search.
  Saida falta = Versao(cli.exe, {"--ini", (cli.pasta.Caminho() / "nao-ha.ini").string()}, "", "");
  EXPECT_EQ(falta.status, 2);
  EXPECT_EQ(falta.saida, "");
  EXPECT_NE(falta.erros.find("arquivo de configuração não encontrado"), std::string::npos);
}

TEST(Versao, WithoutItAFolderIsStillRequired) {
  // --formato csv is valid by itself, which leaves the missing folder as the reason for the
  // refusal.
  Saida s = Rodar(TESSARIN_CLI, {"--formato", "csv"}, {});
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.erros.find("falta a PASTA"), std::string::npos);
  EXPECT_NE(s.erros.find("tessarin-cli --versao"), std::string::npos);  // in the usage
}

}  // namespace
