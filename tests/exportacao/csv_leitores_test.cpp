// The CSV read back by real readers: Python's csv module, and LibreOffice
// Calc importing it with "Vírgula" ticked beside "Ponto e vírgula", as its
// dialog comes on a Brazilian desktop. Amounts must arrive whole, as numbers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "apoio/Exportacao.h"
#include "exportacao/Csv.h"

namespace {

using namespace exportacao;
using namespace exportacao_teste;

// Checks the exported CSV through two independent parsers rather than by its bytes. One table goes
// through GravarCsv into a scratch folder; Python's reader returns a line per record, while Calc
// converts the file to XLSX, whose cells are then listed. The rows mix commas, semicolons, a tab
// and accents in text with amounts of two and four decimals, a negative one and an absent one. Raw
// amounts count ten-thousandths, so 1490800 must come back as 149.08.
TTabelaExportavel Tabela() {
  TTabelaExportavel t;
  t.Titulo = "Leitores";
  t.Colunas = {{"Arquivo", TTipoColuna::Texto},
               {"Número", TTipoColuna::Inteiro},
               {"Valor", TTipoColuna::Moeda},
               {"Diferença", TTipoColuna::Moeda},
               {"Descrição", TTipoColuna::Texto}};
  t.ColunaSituacao = 4;
  t.Linhas = {
      {std::string("a.xml"), std::int64_t{1}, Currency::FromRaw(1490800), Currency::FromRaw(-90000),
       std::string("lançada pelo vNF 100,00, sem o IBS")},
      {std::string("b,c.xml"), std::int64_t{-2}, Currency::FromRaw(1),
       Currency::FromRaw(25232157500), std::string("x;y")},
      {std::string("São João.xml"), std::int64_t{3}, Currency::FromRaw(202501), std::monostate{},
       std::string("tab\taqui")},
  };
  return t;
}

TEST(CsvLidoPeloPython, EveryFieldWholeAndTheAmountsAsNumbers) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "leitores.csv";
  GravarCsv(arquivo, Tabela());
  // The absent Diferença of the last row comes back as empty text, "s:", not as a zero.
  EXPECT_EQ(LerCsvPython(arquivo),
            (std::vector<std::string>{
                "s:Arquivo|s:Número|s:Valor|s:Diferença|s:Descrição",
                "s:a.xml|n:1|n:149.08|n:-9.00|s:lançada pelo vNF 100,00, sem o IBS",
                "s:b,c.xml|n:-2|n:0.0001|n:2523215.75|s:x;y",
                "s:São João.xml|n:3|n:20.2501|s:|s:tab\taqui",
            }));
}

bool TemCalc() {
  return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// The cells Calc makes of the file, as ler_xlsx.py prints them ("A2|n|149.08").
std::vector<std::string> CelulasDoCalc(const PastaTemporaria& p, const fs::path& csv) {
  // Separators "," and ";", quote '"', UTF-8, from line 1, Portuguese (Brazil).
  const std::string comando = "soffice -env:UserInstallation=file://" + p.Caminho().string() +
                              "/perfil --headless --infilter=CSV:44/59,34,76,1,,1046 " +
                              "--convert-to xlsx --outdir '" + p.Caminho().string() + "' '" +
                              csv.string() + "' >/dev/null 2>&1";
  // An empty result makes the comparison fail instead of reading a file that was not converted.
  if (std::system(comando.c_str()) != 0) return {};
  std::vector<std::string> celulas;
  fs::path xlsx = csv;
  // Calc keeps the stem and writes into the scratch folder, so the path matches only for a CSV
  // lying in that same folder.
  for (const std::string& l : LerXlsx(xlsx.replace_extension(".xlsx"))) {
    if (l.rfind("celula|", 0) != 0) continue;
    // celula|SHEET|REF|TYPE|VALUE|FORMAT|BOLD: keep REF|TYPE|VALUE.
    const std::size_t ref = l.find('|', 7) + 1;
    // Counting two bars from the end lets VALUE hold bars of its own. In
    // "celula|calc|A2|n|149.08|0.00|0", ref is 12 and formato is 23, which leaves "A2|n|149.08".
    const std::size_t formato = l.rfind('|', l.rfind('|') - 1);
    celulas.push_back(l.substr(ref, formato - ref));
  }
  return celulas;
}

TEST(CsvLidoPeloCalc, CommaAndSemicolonTickedKeepEveryAmountWholeAsANumber) {
  if (!TemCalc()) GTEST_SKIP() << "LibreOffice (soffice) is not installed here";
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "calc.csv";
  GravarCsv(arquivo, Tabela());
  // D4 is missing from the list because the absent amount yields no cell.
  EXPECT_EQ(CelulasDoCalc(p, arquivo),
            (std::vector<std::string>{
                "A1|s|Arquivo",   "B1|s|Número",
                "C1|s|Valor",     "D1|s|Diferença",
                "E1|s|Descrição", "A2|s|a.xml",
                "B2|n|1",         "C2|n|149.08",
                "D2|n|-9",        "E2|s|lançada pelo vNF 100,00, sem o IBS",
                "A3|s|b,c.xml",   "B3|n|-2",
                "C3|n|0.0001",    "D3|n|2523215.75",
                "E3|s|x;y",       "A4|s|São João.xml",
                "B4|n|3",         "C4|n|20.2501",
                "E4|s|tab\taqui",
            }));
}

}  // namespace
