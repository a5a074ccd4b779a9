#pragma once
// The PDF writers as a module that tessarin-cli loads only when it writes a
// PDF: Qt's libraries, which a run without one never needs, then cost it no
// time at start. Each entry point writes the file and answers how it went,
// with the failure's message in `erro`; nothing is thrown across the module.
#include <filesystem>
#include <string>

#include "exportacao/RelatorioMes.h"
#include "exportacao/TabelaExportavel.h"

namespace relatorio {

enum TResultadoModuloPdf : int {
  rmGravado = 0,
  rmFalhaExportacao = 1,  // exportacao::EExportacao: the file could not be written
  rmOutraFalha = 2,       // any other exception
};

using TGravarPdfModulo = int (*)(const std::filesystem::path& arquivo,
                                 const exportacao::TTabelaExportavel& tabela, std::string& erro);
using TGravarRelatorioMesPdfModulo = int (*)(const std::filesystem::path& arquivo,
                                             const exportacao::TRelatorioMes& relatorio,
                                             std::string& erro);

inline constexpr const char* kSimboloGravarPdf = "tessarin_gravar_pdf";
inline constexpr const char* kSimboloGravarRelatorioMesPdf = "tessarin_gravar_relatorio_mes_pdf";

}  // namespace relatorio
