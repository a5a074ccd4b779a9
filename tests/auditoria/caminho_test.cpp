// TCaminho keeps a path's text and gives back the same path, whichever way
// it is made: from a std::filesystem::path, a std::string or a literal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "auditoria/Caminho.h"

namespace {

namespace fs = std::filesystem;
using auditoria::TCaminho;

struct CasoCaminho {
  const char* nome;
  const char* texto;
};

class CaminhoTest : public ::testing::TestWithParam<CasoCaminho> {};

TEST_P(CaminhoTest, DaDeVoltaOMesmoCaminho) {
  const fs::path original = fs::u8path(GetParam().texto);
  const TCaminho deCaminho(original);
  EXPECT_EQ(fs::path(deCaminho), original);
  EXPECT_EQ(deCaminho.native(), original.native());
  EXPECT_EQ(fs::path(deCaminho).filename(), original.filename());
  EXPECT_EQ(fs::path(deCaminho).parent_path(), original.parent_path());

  // From a text as std::filesystem::path takes one (on Windows its code
  // page is not the UTF-8 of path::string()).
  const std::string texto = original.string();
  EXPECT_EQ(fs::path(TCaminho(texto)), fs::path(texto));
  EXPECT_EQ(fs::path(TCaminho(texto.c_str())), fs::path(texto.c_str()));
  TCaminho atribuido;
  atribuido = original;
  EXPECT_EQ(fs::path(atribuido), original);
  atribuido = std::string("outro.xml");
  EXPECT_EQ(fs::path(atribuido), fs::path("outro.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CaminhoTest,
    ::testing::Values(CasoCaminho{"Vazio", ""}, CasoCaminho{"SoONome", "NFCe-1.xml"},
                      CasoCaminho{"Relativo", "pasta/sub/NFCe-1.xml"},
                      CasoCaminho{"Absoluto", "/tmp/tessarin_auditoria_1/NFCe-100000.xml"},
                      CasoCaminho{"BarraNoFim", "/tmp/pasta/"},
                      CasoCaminho{"PontosEEspacos", "../a pasta/./nota fiscal.xml"},
                      CasoCaminho{"Acentos", "/fiscal/emissões/notação.xml"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
