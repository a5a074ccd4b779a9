// Where quorvel.ini is looked for: beside the executable, then the user's
// configuration folder, then the system's; the first existing file wins.
#include "db/LocalConfiguracao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "comum/VariavelAmbiente.h"
#include "db/Configuracao.h"
#include "db/Plataforma.h"
#include "db/Sobre.h"

namespace fs = std::filesystem;

namespace {

using ambiente::VariavelTemporaria;

// A scratch tree: exe/ (the program's folder), xdg/, home/ and etc/.
class LocalConfiguracaoTest : public ::testing::Test {
 protected:
  // The process-unique part and the test's name keep trees of different tests apart; anything left
  // at that path is deleted before the four empty folders are made.
  void SetUp() override {
    raiz_ = fs::temp_directory_path() /
            ("tessarin-local-" + ambiente::NomeUnico() + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz_);
    for (const char* pasta : {"exe", "xdg", "home", "etc"}) fs::create_directories(raiz_ / pasta);
  }
  void TearDown() override { fs::remove_all(raiz_); }

  // Takes a path relative to raiz_ and returns the full one. Parent folders are made first, since
  // opening a file for writing does not create them. The stream is a temporary, so the file is
  // closed by the end of its statement and can be read at once.
  fs::path Criar(const fs::path& relativo) {
    fs::create_directories((raiz_ / relativo).parent_path());
    std::ofstream(raiz_ / relativo) << "[Quorvel]\nServidor=x\n";
    return raiz_ / relativo;
  }

  fs::path raiz_;
};

// Paths relative to raiz_. The user's places have a tessarin folder in between, while the
// executable's and the system's folders hold the file directly.
constexpr const char* kExe = "exe/quorvel.ini";
constexpr const char* kXdg = "xdg/tessarin/quorvel.ini";
constexpr const char* kHome = "home/.config/tessarin/quorvel.ini";
constexpr const char* kEtc = "etc/quorvel.ini";

TEST_F(LocalConfiguracaoTest, OPrimeiroArquivoExistenteNaOrdemVence) {
#ifdef _WIN32
  GTEST_SKIP() << "XDG_CONFIG_HOME, HOME and /etc are looked at on Linux only";
#endif
  // Each row says which files exist and which variables are set. With only kHome and kEtc present
  // and XDG_CONFIG_HOME set, the search tries xdg/tessarin, finds nothing, does not turn to
  // ~/.config, and ends at kEtc.
  struct Caso {
    const char* descricao;
    std::vector<const char*> existentes;
    bool xdg;              // XDG_CONFIG_HOME names raiz/xdg
    bool home;             // HOME names raiz/home
    const char* esperado;  // nullptr: none
  } casos[] = {
      {"nenhum arquivo", {}, true, true, nullptr},
      {"todos: o do executável", {kExe, kXdg, kHome, kEtc}, true, true, kExe},
      {"usuário e sistema: o do usuário", {kXdg, kEtc}, true, true, kXdg},
      {"só o do sistema", {kEtc}, true, true, kEtc},
      {"XDG_CONFIG_HOME definido esconde ~/.config", {kHome, kEtc}, true, true, kEtc},
      {"sem XDG_CONFIG_HOME vale ~/.config", {kXdg, kHome, kEtc}, false, true, kHome},
      {"sem XDG_CONFIG_HOME nem HOME: o do sistema", {kXdg, kHome, kEtc}, false, false, kEtc},
      {"só o do executável, sem variáveis", {kExe}, false, false, kExe},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    // The tree is rebuilt for each case, or a file from an earlier row would still be there and
    // could win.
    fs::remove_all(raiz_);
    for (const char* pasta : {"exe", "xdg", "home", "etc"}) fs::create_directories(raiz_ / pasta);
    for (const char* arquivo : c.existentes) Criar(arquivo);
    // Named strings, because the c_str() pointers passed below are valid only while these live.
    const std::string xdg = (raiz_ / "xdg").string(), home = (raiz_ / "home").string();
    // A null value stands for a variable that is not set. The two objects are named so that they
    // last until the end of the iteration, past the search.
    VariavelTemporaria v1("XDG_CONFIG_HOME", c.xdg ? xdg.c_str() : nullptr);
    VariavelTemporaria v2("HOME", c.home ? home.c_str() : nullptr);
    std::optional<fs::path> achado = db::LocalizarConfiguracao(raiz_ / "exe", raiz_ / "etc");
    // The null case is split off because a path cannot be built from a null pointer.
    if (c.esperado)
      EXPECT_EQ(achado, raiz_ / c.esperado);
    else
      EXPECT_EQ(achado, std::nullopt);
  }
}

// Checks the list of candidates alone, so none of these paths has to exist. An empty
// XDG_CONFIG_HOME counts as not set and falls back to HOME; with HOME empty or not set as well,
// the user's place drops out and two entries remain.
TEST_F(LocalConfiguracaoTest, LocaisNaOrdemEmQueSaoProcurados) {
#ifdef _WIN32
  GTEST_SKIP() << "XDG_CONFIG_HOME, HOME and /etc are looked at on Linux only";
#endif
  struct Caso {
    const char* xdg;
    const char* home;
    std::vector<fs::path> esperados;
  } casos[] = {
      {"/x", "/h", {"/p/quorvel.ini", "/x/tessarin/quorvel.ini", "/s/quorvel.ini"}},
      {"", "/h", {"/p/quorvel.ini", "/h/.config/tessarin/quorvel.ini", "/s/quorvel.ini"}},
      // A relative XDG_CONFIG_HOME is not valid: the default under HOME applies.
      {"relativa", "/h", {"/p/quorvel.ini", "/h/.config/tessarin/quorvel.ini", "/s/quorvel.ini"}},
      {nullptr, nullptr, {"/p/quorvel.ini", "/s/quorvel.ini"}},
      {nullptr, "", {"/p/quorvel.ini", "/s/quorvel.ini"}},
  };
  for (const Caso& c : casos) {
    VariavelTemporaria v1("XDG_CONFIG_HOME", c.xdg);
    VariavelTemporaria v2("HOME", c.home);
    EXPECT_EQ(db::LocaisConfiguracao("/p", "/s"), c.esperados)
        << (c.xdg ? c.xdg : "(sem XDG)") << " " << (c.home ? c.home : "(sem HOME)");
  }
}

TEST_F(LocalConfiguracaoTest, UmaPastaComONomeDoArquivoNaoConta) {
  // The folder sits at the first place searched, so a check for mere existence would stop here
  // instead of going on to the file in etc.
  fs::create_directories(raiz_ / kExe);  // a folder named quorvel.ini
  const fs::path etc = Criar(kEtc);
  // Points at the empty xdg folder, so that no quorvel.ini of the real user can be found before
  // the one in etc.
  VariavelTemporaria v1("XDG_CONFIG_HOME", (raiz_ / "xdg").string());
#ifdef _WIN32
  // With the executable's folder as the only place, there is nothing to go on to.
  EXPECT_EQ(db::LocalizarConfiguracao(raiz_ / "exe", raiz_ / "etc"), std::nullopt);
#else
  EXPECT_EQ(db::LocalizarConfiguracao(raiz_ / "exe", raiz_ / "etc"), etc);
#endif
}

// On Windows the program's folder is the only place, whatever the variables
// of the Linux places say.
TEST_F(LocalConfiguracaoTest, NoWindowsSoAoLadoDoExecutavel) {
#ifndef _WIN32
  GTEST_SKIP() << "Windows looks beside the executable only";
#endif
  // In the last row files exist in all the other places and both variables lead to them, yet
  // nothing may be found.
  struct Caso {
    const char* descricao;
    std::vector<const char*> existentes;
    const char* esperado;  // nullptr: none
  } casos[] = {
      {"nenhum arquivo", {}, nullptr},
      {"todos: o do executável", {kExe, kXdg, kHome, kEtc}, kExe},
      {"usuário e sistema não contam", {kXdg, kHome, kEtc}, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    fs::remove_all(raiz_);
    for (const char* pasta : {"exe", "xdg", "home", "etc"}) fs::create_directories(raiz_ / pasta);
    for (const char* arquivo : c.existentes) Criar(arquivo);
    VariavelTemporaria v1("XDG_CONFIG_HOME", (raiz_ / "xdg").string());
    VariavelTemporaria v2("HOME", (raiz_ / "home").string());
    // The list has a single entry even though a system folder is passed in.
    EXPECT_EQ(db::LocaisConfiguracao(raiz_ / "exe", raiz_ / "etc"),
              std::vector<fs::path>{raiz_ / kExe});
    std::optional<fs::path> achado = db::LocalizarConfiguracao(raiz_ / "exe", raiz_ / "etc");
    if (c.esperado)
      EXPECT_EQ(achado, raiz_ / c.esperado);
    else
      EXPECT_EQ(achado, std::nullopt);
  }
}

// Calls with one argument, so the system folder is the default one; it comes last in the list
// whatever XDG_CONFIG_HOME holds.
TEST_F(LocalConfiguracaoTest, OSistemaPadraoEhEtcTessarin) {
#ifdef _WIN32
  GTEST_SKIP() << "XDG_CONFIG_HOME, HOME and /etc are looked at on Linux only";
#endif
  VariavelTemporaria v1("XDG_CONFIG_HOME", "/x");
  EXPECT_EQ(db::LocaisConfiguracao("/p").back(), fs::path("/etc/tessarin/quorvel.ini"));
}

// The running program (this test) looks beside itself, then in the user's folder.
TEST_F(LocalConfiguracaoTest, OProgramaEmExecucaoUsaAProcura) {
  const fs::path exe = db::plataforma::PastaDoExecutavel();
  // A precondition: a file beside the test program would win over the user's one and upset the
  // checks below, so the test stops here if there is one.
  ASSERT_FALSE(fs::exists(exe / "quorvel.ini"));
  VariavelTemporaria v1("XDG_CONFIG_HOME", (raiz_ / "xdg").string());
  const fs::path usuario = Criar(kXdg);
#ifdef _WIN32
  // Windows has no user's folder to fall back on.
  EXPECT_EQ(db::ArquivoConfiguracaoPadrao(), exe / "quorvel.ini");
  // No file exists at that path, so this value is the default.
  EXPECT_EQ(db::LerConfiguracao().Servidor, u"localhost");
  return;
#endif
  EXPECT_EQ(db::ArquivoConfiguracaoPadrao(), usuario);
  // Opening for writing replaces the content Criar wrote, so reading back do-usuario shows that
  // this very file was used.
  std::ofstream(usuario) << "[Quorvel]\nServidor=do-usuario\n";
  EXPECT_EQ(db::LerConfiguracao().Servidor, u"do-usuario");
  fs::remove(usuario);
  // Nothing found: beside the executable (its absence gives the defaults),
  // unless this machine has a system-wide file.
  const fs::path sistema = db::kPastaConfiguracaoSistema / "quorvel.ini";
  // When no file exists anywhere the answer is still a path, the one beside the executable. The
  // expectation depends on the machine because the real system folder is searched here.
  EXPECT_EQ(db::ArquivoConfiguracaoPadrao(),
            fs::is_regular_file(sistema) ? sistema : exe / "quorvel.ini");
}

TEST(SobreTest, TextoComArquivoEClienteOuOQueFalta) {
  // Filled by position: version, file found, places searched, client library, reason the client
  // failed to load.
  db::Instalacao achou{
      "1.2.3", fs::path("/etc/tessarin/quorvel.ini"), {}, fs::path("/lib/fb.so"), ""};
  EXPECT_EQ(db::TextoSobre(achou),
            "Tessarin 1.2.3\n"
            "Configurações: /etc/tessarin/quorvel.ini\n"
            "Cliente do Firebird: /lib/fb.so\n");
  // With no file found, each place searched gets its own indented line, in the order given, and
  // the client's failure text follows on the same line as "nenhum carregado."
  db::Instalacao faltou{"1.2.3",
                        std::nullopt,
                        {"/usr/bin/quorvel.ini", "/etc/tessarin/quorvel.ini"},
                        std::nullopt,
                        "Não foi possível carregar a biblioteca cliente do Firebird (x)."};
  EXPECT_EQ(db::TextoSobre(faltou),
            "Tessarin 1.2.3\n"
            "Configurações: nenhum arquivo encontrado, valem os padrões\n"
            "  procurado em /usr/bin/quorvel.ini\n"
            "  procurado em /etc/tessarin/quorvel.ini\n"
            "Cliente do Firebird: nenhum carregado. Não foi possível carregar a biblioteca "
            "cliente do Firebird (x).\n");
}

TEST(SobreTest, DescreveOArquivoDadoEOClienteCarregado) {
  const fs::path ini = fs::temp_directory_path() / ("tessarin-sobre-" + ambiente::NomeUnico());
  std::ofstream(ini) << "[Quorvel]\n";
  // Described while the file exists and deleted straight after, so a failed check below leaves
  // nothing behind. The result keeps the path it found.
  db::Instalacao i = db::DescreverInstalacao(ini);
  fs::remove(ini);
  EXPECT_EQ(i.Configuracao, ini);
  EXPECT_EQ(i.LocaisProcurados, std::vector<fs::path>{ini});
  // The same path is looked up afresh, and now that the file is gone the configuration is empty.
  EXPECT_EQ(db::DescreverInstalacao(ini).Configuracao, std::nullopt);  // removed: defaults
#ifdef _WIN32
  // A missing client is accepted on Windows as long as the failure text names the library; the
  // checks on its path are then skipped.
  if (!i.ClienteFirebird) {
    // The Windows test run has no fbclient.dll: the description names it.
    EXPECT_NE(i.FalhaCliente.find("(fbclient.dll)"), std::string::npos) << i.FalhaCliente;
    return;
  }
#endif
  // Has to stop the test on failure, since the lines below dereference the optional.
  ASSERT_TRUE(i.ClienteFirebird) << i.FalhaCliente;
  EXPECT_TRUE(i.ClienteFirebird->is_absolute());
  EXPECT_TRUE(fs::is_regular_file(*i.ClienteFirebird));
#ifdef _WIN32
  EXPECT_EQ(i.ClienteFirebird->filename(), "fbclient.dll");
#else
  // Only the start of the name is compared, because shared libraries on Linux often carry a
  // version after .so, as in libfbclient.so.2.
  EXPECT_TRUE(i.ClienteFirebird->filename().string().starts_with("libfbclient.so"));
#endif
}

}  // namespace
