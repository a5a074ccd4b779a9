/*
 * Runs each PDF writer in one wrapper, Chamar, which gives it a QGuiApplication and turns its
 * outcome into a result code and a message. The two exported functions differ only in the writer
 * they pass on.
 */
#include "relatorio_qt/ModuloPdf.h"

#include <type_traits>

#include "relatorio_qt/AplicacaoSemTela.h"
#include "relatorio_qt/RelatorioMesPdf.h"
#include "relatorio_qt/RelatorioPdf.h"

namespace {

template <typename Gravar>
int Chamar(std::string& erro, const Gravar& gravar) {
  try {
    // Inside the try, so a standard exception from creating it is reported too; it outlives the
    // painting.
    TAplicacaoSemTela aplicacao;
    gravar();
    return relatorio::rmGravado;
  } catch (const exportacao::EExportacao& e) {
    erro = e.what();
    return relatorio::rmFalhaExportacao;
  } catch (const std::exception& e) {
    erro = e.what();
    return relatorio::rmOutraFalha;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int tessarin_gravar_pdf(
    const std::filesystem::path& arquivo, const exportacao::TTabelaExportavel& tabela,
    std::string& erro) {
  return Chamar(erro, [&] { relatorio::GravarPdf(arquivo, tabela); });
}

extern "C" __attribute__((visibility("default"))) int tessarin_gravar_relatorio_mes_pdf(
    const std::filesystem::path& arquivo, const exportacao::TRelatorioMes& mes, std::string& erro) {
  return Chamar(erro, [&] { relatorio::GravarRelatorioMesPdf(arquivo, mes); });
}

// A function looked up by name gets its type from a cast, which no compiler checks; a signature
// that drifts from the header's alias stops the build here.
static_assert(std::is_same_v<decltype(&tessarin_gravar_pdf), relatorio::TGravarPdfModulo>);
static_assert(std::is_same_v<decltype(&tessarin_gravar_relatorio_mes_pdf),
                             relatorio::TGravarRelatorioMesPdfModulo>);
