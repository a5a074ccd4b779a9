#pragma once
// CSV that Excel and LibreOffice set to Brazilian Portuguese open by a
// double click: UTF-8 with a byte-order mark, ";" between fields, a decimal
// comma, CR LF after every line (RFC 4180), fields quoted when they hold ";",
// ",", a tab, a quote or a line break, quotes doubled inside.
//
// A text cell that a spreadsheet could take for a formula (one beginning
// with "=", "+", "-", "@", a tab or a carriage return) gets a single quote
// in front and is quoted, as OWASP's CSV injection guidance advises. Number
// cells are written as numbers, negative ones with their minus sign; amounts
// ("149,08") are quoted too, so that a reader splitting at commas as well
// keeps them whole, and still reads them as numbers.
#include <filesystem>
#include <ostream>
#include <string>

#include "exportacao/TabelaExportavel.h"

namespace exportacao {

inline constexpr char kBomUtf8[] = "\xEF\xBB\xBF";

// One field as written (no separator).
std::string CampoCsv(const TCelula& celula);
// The byte-order mark, the column titles, then a line per row.
void EscreverCsv(std::ostream& saida, const TTabelaExportavel& tabela);
// Writes the file; throws EExportacao naming it.
void GravarCsv(const std::filesystem::path& arquivo, const TTabelaExportavel& tabela);

}  // namespace exportacao
