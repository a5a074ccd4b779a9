#pragma once
// The month-closing report on paper (Qt's QPdfWriter): A4 in landscape; the
// header on the first page, then store by store the summary and each section
// of exceptions (its title and column titles again at the top of a page it
// continues on), the findings of no store, and a last block for observations
// and signatures; "Página N de M" at the foot of each page. Keys, numbers and
// amounts are never shortened. Needs a QGuiApplication (see TAplicacaoSemTela).
#include <filesystem>

#include "exportacao/RelatorioMes.h"

namespace relatorio {

// Replaces `arquivo` only when complete; throws exportacao::EExportacao naming it.
void GravarRelatorioMesPdf(const std::filesystem::path& arquivo,
                           const exportacao::TRelatorioMes& relatorio);

}  // namespace relatorio
