#pragma once
// --saida ARQUIVO: the rows written to a file in the format its extension
// names (.csv, .xlsx, .pdf), besides what is printed.
#include <filesystem>

#include "exportacao/TabelaExportavel.h"

namespace cli {

enum TFormatoArquivo { faCsv, faXlsx, faPdf };

// From the extension, without regard to case; throws EArgumentos for any
// other extension and for a format this build cannot write.
TFormatoArquivo FormatoDoArquivo(const std::filesystem::path& arquivo);

// Writes `tabela` in the format of `arquivo`'s extension; throws
// exportacao::EExportacao (naming the file) when it cannot be written.
void GravarTabela(const std::filesystem::path& arquivo,
                  const exportacao::TTabelaExportavel& tabela);

}  // namespace cli
