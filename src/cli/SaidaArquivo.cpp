#include "cli/SaidaArquivo.h"

#include "cli/Argumentos.h"
#include "exportacao/Csv.h"
#include "exportacao/GravacaoArquivo.h"
#include "exportacao/Xlsx.h"
#include "xml/Texto.h"

#include "cli/EscritaPdf.h"

namespace cli {

TFormatoArquivo FormatoDoArquivo(const std::filesystem::path& arquivo) {
  const std::string extensao = TextoToUtf8(LowerAscii(CaminhoParaTexto(arquivo.extension())));
  if (extensao == ".csv") return faCsv;
  if (extensao == ".xlsx") {
    // Spreadsheet support is asked at run time, while PDF support is fixed at compile time by
    // TESSARIN_PDF.
    if (!exportacao::XlsxDisponivel())
      throw EArgumentos(std::string("esta compilação não grava planilhas do Excel (.xlsx)"));
    return faXlsx;
  }
  if (extensao == ".pdf") {
#ifndef TESSARIN_PDF
    throw EArgumentos(std::string("esta compilação não grava PDF"));
#endif
    return faPdf;
  }
  throw EArgumentos("extensão desconhecida em --saida: " + exportacao::CaminhoUtf8(arquivo) +
                    " (use .csv, .xlsx ou .pdf)");
}

void GravarTabela(const std::filesystem::path& arquivo,
                  const exportacao::TTabelaExportavel& tabela) {
  switch (FormatoDoArquivo(arquivo)) {
    case faCsv:
      exportacao::GravarCsv(arquivo, tabela);
      break;
    case faXlsx:
      exportacao::GravarXlsx(arquivo, tabela);
      break;
    case faPdf: {
#ifdef TESSARIN_PDF
      GravarTabelaPdf(arquivo, tabela);
#endif
      break;
    }
  }
}

}  // namespace cli
