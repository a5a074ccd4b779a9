#pragma once
// The PDFs tessarin-cli writes: the table of --saida x.pdf and the month's
// report. Where the writer is a module (Linux), it is loaded at the first
// PDF, so that a run without one starts without Qt.
#include <filesystem>

#include "exportacao/RelatorioMes.h"
#include "exportacao/TabelaExportavel.h"

namespace cli {

// Both throw exportacao::EExportacao naming the file when it cannot be written.
void GravarTabelaPdf(const std::filesystem::path& arquivo,
                     const exportacao::TTabelaExportavel& tabela);
void GravarRelatorioMesPdf(const std::filesystem::path& arquivo,
                           const exportacao::TRelatorioMes& mes);

}  // namespace cli
