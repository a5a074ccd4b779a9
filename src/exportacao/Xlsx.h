#pragma once
// The Excel workbook (libxlsxwriter): a first sheet with the rows (bold,
// frozen header with an autofilter; amounts as numbers formatted
// "R$ #,##0.00"; a totals row of SUBTOTAL formulas that follows the filter)
// and a second sheet "Resumo" with the counts and sums per status.
#include <filesystem>

#include "exportacao/TabelaExportavel.h"

namespace exportacao {

// R$ #,##0.00 with the currency text quoted, as Excel stores it.
inline constexpr char kFormatoMoedaXlsx[] = "\"R$ \"#,##0.00";
inline constexpr char kPlanilhaResumo[] = "Resumo";

// False in a build without libxlsxwriter (GravarXlsx then throws).
bool XlsxDisponivel();
// Writes the file; throws EExportacao naming it.
void GravarXlsx(const std::filesystem::path& arquivo, const TTabelaExportavel& tabela);

}  // namespace exportacao
