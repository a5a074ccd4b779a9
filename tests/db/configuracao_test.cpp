/*
 * Checks how the text of an INI file becomes a db::Configuracao and how the two passwords come
 * from the environment. Each fixture test gets a folder of its own, where Ini writes the given
 * bytes as quorvel.ini and Ler reads them back through LerConfiguracao. Bad or missing values are
 * expected to give the default instead of an error, so the tests compare fields and expect no
 * exception. The test of the default location also writes beside the test binary itself, and has
 * to remove that file again.
 */
#include "db/Configuracao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "comum/VariavelAmbiente.h"
#include "db/Plataforma.h"
#include "db/Senhas.h"

namespace fs = std::filesystem;

namespace {

class ConfiguracaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so two tests of this suite do not share a
    // quorvel.ini.
    pasta_ = fs::temp_directory_path() /
             ("tessarin-ini-" + ambiente::NomeUnico() + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  fs::path Ini(const std::string& conteudo) {
    fs::path p = pasta_ / "quorvel.ini";
    // Binary mode keeps the bytes as given, since on Windows text mode would turn each \n into
    // \r\n. The unnamed stream closes at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(p, std::ios::binary) << conteudo;
    return p;
  }
  db::Configuracao Ler(const std::string& conteudo) {
    return db::LerConfiguracao(Ini(conteudo), exe_);
  }

  fs::path pasta_;
  // Only the base of the default database path; the folder need not exist.
  fs::path exe_ = "/opt/quorvel";
};

TEST_F(ConfiguracaoTest, SemArquivoValemOsPadroes) {
  auto c = db::LerConfiguracao(pasta_ / "quorvel.ini", exe_);
  EXPECT_EQ(c.Servidor, u"localhost");
  EXPECT_EQ(c.Caminho, (exe_ / "QUORVEL.FDB").u16string());
  EXPECT_FALSE(c.ConsultaEmLote);
}

// Beside the executable comes first, even when the user's folder has one too.
TEST_F(ConfiguracaoTest, ArquivoPadraoAoLadoDoExecutavelVemPrimeiro) {
  const fs::path exe = db::plataforma::PastaDoExecutavel();
  EXPECT_TRUE(exe.is_absolute()) << exe;
#ifdef _WIN32
  EXPECT_TRUE(fs::is_regular_file(exe / "db_configuracao_test.exe")) << exe;
#else
  EXPECT_EQ(exe, fs::canonical("/proc/self/exe").parent_path());
#endif
  const fs::path aoLado = exe / "quorvel.ini";
  // Stops before touching a quorvel.ini that is already there, which this test would overwrite and
  // then delete.
  ASSERT_FALSE(fs::exists(aoLado));
  fs::create_directories(pasta_ / "tessarin");
  // The rival file has no Servidor, so reading it by mistake would give the default and not
  // "ao-lado".
  std::ofstream(pasta_ / "tessarin" / "quorvel.ini") << "[Quorvel]\n";
  ambiente::VariavelTemporaria xdg("XDG_CONFIG_HOME", pasta_.string());
  std::ofstream(aoLado) << "[Quorvel]\nServidor=ao-lado\n";
  const fs::path escolhido = db::ArquivoConfiguracaoPadrao();
  const Texto servidor = db::LerConfiguracao().Servidor;
  // Removed before the results are checked: left behind, it would make the ASSERT_FALSE above fail
  // on the next run.
  fs::remove(aoLado);
  EXPECT_EQ(escolhido, aoLado);
  EXPECT_EQ(servidor, u"ao-lado");
}

TEST_F(ConfiguracaoTest, SecaoEChavesSemConsiderarCaixa) {
  auto c = Ler("[QUORVEL]\nSERVIDOR=srv01\ncaminho=C:\\Dados\\LOJA.FDB\nconsultaemlote=1\n");
  EXPECT_EQ(c.Servidor, u"srv01");
  EXPECT_EQ(c.Caminho, u"C:\\Dados\\LOJA.FDB");
  EXPECT_TRUE(c.ConsultaEmLote);
}

TEST_F(ConfiguracaoTest, OutraSecaoOuChaveAusenteDaoOPadrao) {
  auto c = Ler("[Outra]\nServidor=nao\n[Quorvel]\nCaminho=/d/x.fdb\n");
  EXPECT_EQ(c.Servidor, u"localhost");
  EXPECT_EQ(c.Caminho, u"/d/x.fdb");
}

// An empty value is not an absent one: without the Servidor line the result would be localhost.
TEST_F(ConfiguracaoTest, ServidorPresenteEVazioPedeAcessoEmbutido) {
  auto c = Ler("[Quorvel]\nServidor=\nCaminho=/d/x.fdb\n");
  EXPECT_EQ(c.Servidor, u"");
}

TEST_F(ConfiguracaoTest, PrimeiroValorDeChaveRepetidaVale) {
  EXPECT_EQ(Ler("[Quorvel]\nServidor=a\nServidor=b\n").Servidor, u"a");
}

// Only the exact value 1 turns it on, after spaces around it are dropped; 11 and true do not.
TEST_F(ConfiguracaoTest, ConsultaEmLoteSoComUm) {
  struct Caso {
    const char* linha;
    bool esperado;
  } casos[] = {
      {"ConsultaEmLote=1", true},     {"ConsultaEmLote = 1 ", true},
      {"ConsultaEmLote=0", false},    {"ConsultaEmLote=sim", false},
      {"ConsultaEmLote=", false},     {"ConsultaEmLote=11", false},
      {"ConsultaEmLote=true", false}, {"Outra=1", false},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(Ler(std::string("[Quorvel]\n") + caso.linha + "\n").ConsultaEmLote, caso.esperado)
        << caso.linha;
}

// A value out of range gives the default and is not clamped: 86401 becomes 60, not 86400. The
// twenty-digit case does not even fit in 64 bits.
TEST_F(ConfiguracaoTest, TempoLimiteEmSegundosDe1A86400) {
  struct Caso {
    const char* linha;
    long long segundos;
  } casos[] = {
      {"", 60},  // absent
      {"TempoLimite=5", 5},
      {"tempolimite = 1 ", 1},
      {"TempoLimite=86400", 86400},
      {"TempoLimite=0", 60},
      {"TempoLimite=86401", 60},
      {"TempoLimite=-5", 60},
      {"TempoLimite=2.5", 60},
      {"TempoLimite=dez", 60},
      {"TempoLimite=", 60},
      {"TempoLimite=99999999999999999999", 60},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(Ler(std::string("[Quorvel]\n") + caso.linha + "\n").TempoLimite.count(),
              caso.segundos)
        << caso.linha;
  EXPECT_EQ(db::LerConfiguracao(pasta_ / "ausente.ini", exe_).TempoLimite.count(), 60);
}

// The whole value must be plain ASCII digits, so 2x, +2 and the Arabic digit one give 0. 9999 is
// accepted as it stands, while 99999 gives 0 and is not cut down to a limit.
TEST_F(ConfiguracaoTest, ThreadsSaoUmNumeroEZeroOuInvalidoSaoTodosOsNucleos) {
  const struct {
    const char* linha;
    unsigned esperado;
  } casos[] = {
      {"Threads=1", 1},       {"threads = 4 ", 4}, {"Threads=0", 0},  {"Threads=", 0},
      {"Threads=-2", 0},      {"Threads=2x", 0},   {"Threads=+2", 0}, {"Threads=99999", 0},
      {"Threads=9999", 9999}, {"Threads=١", 0},    {"Outra=3", 0},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(Ler(std::string("[Quorvel]\n") + caso.linha + "\n").Threads, caso.esperado)
        << caso.linha;
  EXPECT_EQ(db::LerConfiguracao(pasta_ / "ausente.ini", exe_).Threads, 0u);
}

// A semicolon inside a value does not start a comment, enclosing quotes and outer spaces are
// dropped, and the same accented path is read from UTF-8 or Windows-1252 bytes. The literals are
// split after the \x escapes because the b of "bil" would otherwise be taken as one more hex
// digit.
TEST_F(ConfiguracaoTest, ValoresComoNumCaminhoDoWindows) {
  struct Caso {
    std::string linha;
    std::u16string esperado;
  } casos[] = {
      {"Caminho=C:\\Meus Dados\\A;B\\X.FDB", u"C:\\Meus Dados\\A;B\\X.FDB"},
      {"Caminho=C:\\Loja ;velha\\X.FDB", u"C:\\Loja ;velha\\X.FDB"},
      {"Caminho=\"C:\\Com Aspas\\X.FDB\"", u"C:\\Com Aspas\\X.FDB"},
      {"Caminho=  /d/x.fdb  ", u"/d/x.fdb"},
      {"Caminho=C:\\Cont\xc3\xa1"
       "bil\\X.FDB",
       u"C:\\Contábil\\X.FDB"},  // UTF-8
      {"Caminho=C:\\Cont\xe1"
       "bil\\X.FDB",
       u"C:\\Contábil\\X.FDB"},  // Windows-1252
      {std::string("Caminho=/").append(400, 'p').append(".fdb"),
       std::u16string(u"/").append(400, u'p').append(u".fdb")},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(Ler("[Quorvel]\n" + caso.linha + "\n").Caminho, caso.esperado) << caso.linha;
}

// If the mark were not skipped, the first line would not be read as the section and Servidor would
// be localhost; a \r left in place would end up in the values.
TEST_F(ConfiguracaoTest, MarcaDeOrdemDeBytesECrLf) {
  auto c = Ler("\xEF\xBB\xBF[Quorvel]\r\nServidor=srv\r\n; comentario\r\nCaminho=/x.fdb\r\n");
  EXPECT_EQ(c.Servidor, u"srv");
  EXPECT_EQ(c.Caminho, u"/x.fdb");
}

TEST_F(ConfiguracaoTest, LinhasInvalidasNaoImpedemAsOutras) {
  auto c = Ler("lixo sem igual\n[Quorvel\nServidor=a\n[Quorvel]\nsem valor\nCaminho=/x.fdb\n");
  EXPECT_EQ(c.Caminho, u"/x.fdb");
}

// The path exists but cannot be read as a file, which must count as no file.
TEST_F(ConfiguracaoTest, UmaPastaNoLugarDoArquivoDaOPadrao) {
  fs::create_directories(pasta_ / "quorvel.ini");
  EXPECT_EQ(db::LerConfiguracao(pasta_ / "quorvel.ini", exe_).Servidor, u"localhost");
}

TEST(SenhasTest, VemDoAmbienteEAusenteEhVazia) {
  ambiente::VariavelTemporaria primaria("QUORVEL_SENHA", "primária");
  ambiente::VariavelTemporaria alternativa("QUORVEL_SENHA_ALTERNATIVA", nullptr);
  auto s = db::LerSenhasDoAmbiente();
  EXPECT_EQ(s.Primaria, "primária");
  EXPECT_EQ(s.Alternativa, "");
  // The second reading must see the new value, so the passwords cannot be kept from the first
  // call.
  ambiente::DefinirVariavel("QUORVEL_SENHA_ALTERNATIVA", "outra");
  EXPECT_EQ(db::LerSenhasDoAmbiente().Alternativa, "outra");
}

TEST(SenhasTest, ApagarZeraEEsvazia) {
  std::string s = "segredo";
  db::Apagar(s);
  EXPECT_TRUE(s.empty());
}

}  // namespace
