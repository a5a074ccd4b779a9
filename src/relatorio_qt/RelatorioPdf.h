#pragma once
// The printable report of an exportable table (Qt's QPdfWriter): A4 in
// landscape; on the first page the title, the folder, the kind, the date and
// time of the run and the counts and sums per status; then the rows, their
// column titles repeated at the top of every page, and "Página N de M" at
// the foot of each. Needs a QGuiApplication (see TAplicacaoSemTela).
#include <filesystem>

#include "exportacao/TabelaExportavel.h"

namespace relatorio {

// Writes the file; throws exportacao::EExportacao naming it.
void GravarPdf(const std::filesystem::path& arquivo, const exportacao::TTabelaExportavel& tabela);

}  // namespace relatorio
