// tessarin-cli loads Qt only to write a PDF: its PDF writer is a module found
// beside the program (the build folder) or under lib/tessarin of its prefix
// (installed), and a program without it says so when asked for a PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

#ifdef TESSARIN_MODULO_PDF

// What the dynamic loader says it loads while the program runs.
std::string Carregados(const std::vector<std::string>& argumentos) {
  return Rodar(TESSARIN_CLI, argumentos, {{"LD_DEBUG", "files"}, {"LC_ALL", "C"}}).erros;
}

TEST(ModuloPdf, AStartWithoutAPdfLoadsNoQt) {
  const std::string versao = Carregados({"--versao"});
  EXPECT_TRUE(Contem(versao, "libfbclient")) << versao;  // the loader does report
  EXPECT_FALSE(Contem(versao, "libQt6")) << versao;
  const std::string auditoria = Carregados({"--auditoria", "--sem-banco", Pasta("nfce")});
  EXPECT_FALSE(Contem(auditoria, "libQt6"));
  EXPECT_FALSE(Contem(auditoria, fs::path(TESSARIN_MODULO_PDF).filename().string()));
}

// The program copied into PREFIX/bin, and a folder of one document.
struct Instalacao {
  fixturas::PastaTemporaria raiz;
  fs::path exe = raiz.Caminho() / "bin" / "tessarin-cli";
  fs::path pdf = raiz.Caminho() / "relatório.pdf";
  Instalacao() {
    fs::create_directories(exe.parent_path());
    fs::copy_file(TESSARIN_CLI, exe);
  }
  Saida Auditoria() const {
    return Rodar(exe, {"--auditoria", "--sem-banco", "--saida", pdf.string(), Pasta("nfce")},
                 {{"LC_ALL", "C.UTF-8"}});
  }
};

TEST(ModuloPdf, WithoutTheModuleAPdfFailsNamingWhereItLooked) {
  Instalacao i;
  const Saida s = i.Auditoria();
  EXPECT_EQ(s.status, 5) << s.erros;
  const std::string lugar =
      (i.raiz.Caminho() / "lib/tessarin" / fs::path(TESSARIN_MODULO_PDF).filename()).string();
  EXPECT_TRUE(Contem(s.erros, "o gravador de PDF (" + lugar + ") não pôde ser carregado"))
      << s.erros;
  EXPECT_FALSE(fs::exists(i.pdf));
}

TEST(ModuloPdf, InstalledUnderLibTessarinItIsFound) {
  Instalacao i;
  const fs::path modulo =
      i.raiz.Caminho() / "lib/tessarin" / fs::path(TESSARIN_MODULO_PDF).filename();
  fs::create_directories(modulo.parent_path());
  fs::copy_file(TESSARIN_MODULO_PDF, modulo);
  const Saida s = i.Auditoria();
  EXPECT_EQ(s.status, 0) << s.erros;
  const std::string texto = Comando("pdftotext -layout '" + i.pdf.string() + "' -");
  EXPECT_TRUE(Contem(texto, "101_confere.xml")) << texto;
}

#else

TEST(ModuloPdf, NotAModuleInThisBuild) {
  GTEST_SKIP() << "this build links its PDF writer, or writes no PDF";
}

#endif

}  // namespace
