/*
 * Writes a table or a monthly report to a PDF file, by one of two routes chosen when the program
 * is built. With TESSARIN_MODULO_PDF the writer lives in a shared library, loaded on first use,
 * and its result codes are turned into exceptions here. With TESSARIN_PDF alone the writer is
 * linked in and called directly. Both routes define the same two functions, so callers need not
 * know which one was built.
 */
#include "cli/EscritaPdf.h"

#ifdef TESSARIN_MODULO_PDF
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "db/Plataforma.h"
#include "exportacao/GravacaoArquivo.h"
#include "relatorio_qt/ModuloPdf.h"
#elif defined(TESSARIN_PDF)
#include "relatorio_qt/AplicacaoSemTela.h"
#include "relatorio_qt/RelatorioMesPdf.h"
#include "relatorio_qt/RelatorioPdf.h"
#endif

namespace cli {

#ifdef TESSARIN_MODULO_PDF
namespace {

namespace fs = std::filesystem;

// Beside the program in the build folder; under lib/tessarin of its prefix
// once installed. Loaded once and kept: Qt is not unloaded.
void* Modulo() {
  // Initialised by the first call, even with several threads. If the lambda throws, the variable
  // stays unset and the next call tries again.
  static void* const modulo = [] {
    const fs::path pasta = db::plataforma::PastaDoExecutavel();
    const fs::path lugares[] = {
        pasta / TESSARIN_MODULO_PDF,
        pasta.parent_path() / TESSARIN_MODULO_PDF_INSTALADO / TESSARIN_MODULO_PDF};
    std::string motivo;
    for (const fs::path& lugar : lugares) {
      if (!fs::exists(lugar)) continue;
      // RTLD_NOW resolves the functions at load time, so a missing dependency fails here with a
      // reason and not in the middle of writing.
      if (void* m = ::dlopen(lugar.c_str(), RTLD_NOW | RTLD_LOCAL)) return m;
      // Copied at once, because a later dl call may overwrite the text. When both places fail, the
      // last reason is reported.
      motivo = ::dlerror();
    }
    throw exportacao::EExportacao("o gravador de PDF (" + exportacao::CaminhoUtf8(lugares[1]) +
                                  ") não pôde ser carregado" +
                                  (motivo.empty() ? std::string() : ": " + motivo));
  }();
  return modulo;
}

// The cast is unchecked: `Funcao` must be the exact type with which the module defines `nome`.
template <typename Funcao>
Funcao Simbolo(const char* nome) {
  void* f = ::dlsym(Modulo(), nome);
  if (!f) throw exportacao::EExportacao(std::string("o gravador de PDF não tem ") + nome);
  return reinterpret_cast<Funcao>(f);
}

// The exception type separates an export failure from any other error of the module, and both
// carry its message.
void Conferir(int resultado, const std::string& erro) {
  if (resultado == relatorio::rmFalhaExportacao) throw exportacao::EExportacao(erro);
  if (resultado != relatorio::rmGravado) throw std::runtime_error(erro);
}

}  // namespace

void GravarTabelaPdf(const std::filesystem::path& arquivo,
                     const exportacao::TTabelaExportavel& tabela) {
  // Looked up once; later calls reuse the pointer, which stays valid because the module is never
  // closed.
  static const auto gravar = Simbolo<relatorio::TGravarPdfModulo>(relatorio::kSimboloGravarPdf);
  std::string erro;
  Conferir(gravar(arquivo, tabela, erro), erro);
}

void GravarRelatorioMesPdf(const std::filesystem::path& arquivo,
                           const exportacao::TRelatorioMes& mes) {
  static const auto gravar =
      Simbolo<relatorio::TGravarRelatorioMesPdfModulo>(relatorio::kSimboloGravarRelatorioMesPdf);
  std::string erro;
  Conferir(gravar(arquivo, mes, erro), erro);
}

#elif defined(TESSARIN_PDF)

void GravarTabelaPdf(const std::filesystem::path& arquivo,
                     const exportacao::TTabelaExportavel& tabela) {
  // Declared first so that it exists before the writing starts and is destroyed only after it
  // ends, even by an exception.
  TAplicacaoSemTela aplicacao;
  relatorio::GravarPdf(arquivo, tabela);
}

void GravarRelatorioMesPdf(const std::filesystem::path& arquivo,
                           const exportacao::TRelatorioMes& mes) {
  TAplicacaoSemTela aplicacao;
  relatorio::GravarRelatorioMesPdf(arquivo, mes);
}

#endif

}  // namespace cli
