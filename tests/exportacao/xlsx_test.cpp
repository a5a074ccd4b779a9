// The workbook read back by openpyxl: sheets, types, formats, the frozen
// header, the filter, the totals and the summary.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>

#include "apoio/Exportacao.h"
#include "exportacao/TabelaApuracao.h"
#include "exportacao/Xlsx.h"

namespace {

using namespace exportacao;
using namespace exportacao_teste;

// Writes small tables to a workbook, reads it back as text lines through LerXlsx and compares
// those, so the checks rest on what another program finds in the file. The lines begin with their
// kind (planilha, celula, pagina or largura) and the sheet, with fields parted by a bar. Tem
// matches whole lines, and a prefix search serves where a value may vary or must be absent. Most
// tests start from the two rows of Tabela. Two of them change process-wide state, the locale and
// the file size limit, which later tests would inherit if it were not put back.
bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

// The page set-up lines read back, for a failure's message.
std::string Paginas(const std::vector<std::string>& linhas) {
  std::string r;
  for (const std::string& s : linhas)
    if (s.rfind("pagina|", 0) == 0) r += s + "\n";
  return r;
}

// The first row is booked with equal amounts of 10.50; the second starts as its copy, keeping
// series and key, and becomes a row not booked of 20.2401. The values are chosen to be easy to
// spoil: a name that starts like a formula, a key of 47 characters and an amount with four
// decimals.
TTabelaExportavel Tabela() {
  run::TLinhaXML a;
  a.NumeroNota = 3;
  a.SerieNota = 2;
  a.Chave = T("NFe35240112345678000190650010000000011000000019");
  a.Valor = Currency::FromRaw(105000);
  a.ValorBanco = Currency::FromRaw(105000);
  a.Consistente = T("SIM");
  a.Lancada = true;
  a.Arquivo = "=cmd.xml";
  run::TLinhaXML b = a;
  b.NumeroNota = 1;
  b.Valor = Currency::FromRaw(202401);
  b.ValorBanco = Currency::FromRaw(0);
  b.Consistente = T("NÃO");
  b.Lancada = false;  // not booked: no booked value, no difference
  b.Arquivo = Caminho("ação.xml");
  return TabelaDaApuracao({a, b}, "/dados/Dez", run::taNFe, {2026, 12, 15, 13, 5, 0});
}

TEST(Xlsx, ReadBackByASpreadsheetReader) {
  ASSERT_TRUE(XlsxDisponivel());
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "c.xlsx";
  GravarXlsx(arquivo, Tabela());
  const std::vector<std::string> l = LerXlsx(arquivo);
  ASSERT_FALSE(l.empty()) << "openpyxl could not read the file";
  const std::string f = "Conciliação de arquivos XML";
  // The format shows two decimals, but the stored value must keep all four, so 202401 is read back
  // as 20.2401.
  const std::string m = "\"R$ \"#,##0.00";
  // After the cell come its type (s text, n number, f formula), value, number format and a flag
  // that is 1 on headings and totals here. The filter range A1:I3 leaves out the total in row 4.
  // SUBTOTAL with 109 sums and with 103 counts filled cells, both skipping hidden rows, so the
  // totals follow the filter.
  const std::vector<std::string> esperadas = {
      "planilha|" + f + "|A2|A1:I3",
      "celula|" + f + "|A1|s|Arquivo|General|1",
      "celula|" + f + "|F1|s|Valor lançado|General|1",
      "celula|" + f + "|H1|s|OK|General|1",
      // A text that looks like a formula stays a text.
      "celula|" + f + "|A2|s|=cmd.xml|General|0",
      "celula|" + f + "|B2|n|3|0|0",
      "celula|" + f + "|D2|s|NFe35240112345678000190650010000000011000000019|General|0",
      "celula|" + f + "|E2|n|10.5|" + m + "|0",
      "celula|" + f + "|G2|n|0|" + m + "|0",
      "celula|" + f + "|A3|s|ação.xml|General|0",
      "celula|" + f + "|E3|n|20.2401|" + m + "|0",
      "celula|" + f + "|H3|s|NÃO|General|0",
      "celula|" + f + "|I1|s|Conciliação|General|1",
      "celula|" + f + "|I2|s|conferida|General|0",
      "celula|" + f + "|I3|s|não lançada|General|0",
      "celula|" + f + "|A4|s|Total|General|1",
      "celula|" + f + "|E4|f|=SUBTOTAL(109,E2:E3)|" + m + "|1",
      "celula|" + f + "|F4|f|=SUBTOTAL(109,F2:F3)|" + m + "|1",
      "celula|" + f + "|G4|f|=SUBTOTAL(109,G2:G3)|" + m + "|1",
      "celula|" + f + "|I4|f|=SUBTOTAL(103,I2:I3)|0|1",
      "planilha|Resumo||",
      "celula|Resumo|A1|s|" + f + "|General|1",
      "celula|Resumo|B2|s|/dados/Dez|General|0",
      "celula|Resumo|B3|s|NFC-e|General|0",
      "celula|Resumo|B4|s|15/12/2026 13:05:00|General|0",
      "celula|Resumo|A6|s|Situação|General|1",
      "celula|Resumo|C6|s|Valor|General|1",
      "celula|Resumo|E6|s|Diferença|General|1",
      "celula|Resumo|A7|s|conferida|General|0",
      "celula|Resumo|B7|n|1|0|0",
      "celula|Resumo|C7|n|10.5|" + m + "|0",
      "celula|Resumo|A8|s|divergente|General|0",
      "celula|Resumo|B8|n|0|0|0",
      "celula|Resumo|A9|s|não lançada|General|0",
      "celula|Resumo|C9|n|20.2401|" + m + "|0",
      // Nothing booked: nothing lançado, no difference.
      "celula|Resumo|D9|n|0|" + m + "|0",
      "celula|Resumo|E9|n|0|" + m + "|0",
      "celula|Resumo|A10|s|Total|General|1",
      "celula|Resumo|B10|n|2|0|1",
      "celula|Resumo|C10|n|30.7401|" + m + "|1",
  };
  for (const std::string& e : esperadas) EXPECT_TRUE(Tem(l, e)) << e;
  // The key not booked has neither a booked value nor a difference.
  for (const char* vazia : {"|F3|", "|G3|"})
    EXPECT_FALSE(std::any_of(l.begin(), l.end(), [&](const std::string& s) {
      // A blank cell yields no line at all, so absence is tested by prefix. The closing bar keeps
      // F3 from also matching F30.
      return s.rfind("celula|" + f + vazia, 0) == 0;
    })) << vazia;
  // The key column is wide enough for a key, amounts for their format.
  for (const std::string& s : l)
    if (s.rfind("largura|" + f + "|D|", 0) == 0) {
      // 47 is the length of a whole key: NFe and 44 digits. The width is the text after the last
      // bar.
      EXPECT_GE(std::stod(s.substr(s.rfind('|') + 1)), 47.0) << s;
    } else if (s.rfind("largura|" + f + "|E|", 0) == 0) {
      EXPECT_GE(std::stod(s.substr(s.rfind('|') + 1)), 14.0) << s;
    }
  // The loop above checks nothing when no width line was read, so the presence of one is asserted
  // apart.
  EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const std::string& s) {
    return s.rfind("largura|" + f + "|D|", 0) == 0;
  }));
  EXPECT_EQ(p.Nomes(), std::vector<std::string>{"c.xlsx"});
}

// A pt_BR desktop's LC_NUMERIC must not reach the file: numbers, widths and
// margins are read back as numbers, to the last decimal.
TEST(Xlsx, NumbersAreWrittenWithAPointWhateverTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the text the pointer refers
  // to.
  const std::string anterior = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR.UTF-8 locale here";
  char virgula[16];
  // Proves that the comma is really in force; without it the test would pass without testing
  // anything.
  std::snprintf(virgula, sizeof virgula, "%.2f", 149.08);
  ASSERT_EQ(std::string(virgula), "149,08") << "the locale does not use a decimal comma";
  PastaTemporaria p;
  GravarXlsx(p.Caminho() / "br.xlsx", Tabela());
  std::snprintf(virgula, sizeof virgula, "%.2f", 149.08);
  EXPECT_EQ(std::string(virgula), "149,08") << "the process's locale was changed";
  // Put back before the widths are parsed, because std::stod follows the C locale and under a
  // decimal comma would stop at the point.
  std::setlocale(LC_ALL, anterior.c_str());
  const std::vector<std::string> l = LerXlsx(p.Caminho() / "br.xlsx");
  ASSERT_FALSE(l.empty()) << "openpyxl could not read the file";
  const std::string f = "Conciliação de arquivos XML";
  const std::string m = "\"R$ \"#,##0.00";
  for (const std::string& e :
       {"celula|" + f + "|E3|n|20.2401|" + m + "|0", "celula|" + f + "|E2|n|10.5|" + m + "|0",
        "celula|Resumo|C10|n|30.7401|" + m + "|1", "pagina|" + f + "|landscape|9|1|0|$1:$1|0.7"})
    EXPECT_TRUE(Tem(l, e)) << e << "\n" << Paginas(l);
  for (const std::string& s : l) {
    if (s.rfind("largura|" + f + "|D|", 0) == 0) {
      EXPECT_GE(std::stod(s.substr(s.rfind('|') + 1)), 47.0) << s;
    }
  }
}

// Landscape A4, one page wide, the titles repeated on every page.
TEST(Xlsx, TheRowsSheetIsSetUpForPrinting) {
  PastaTemporaria p;
  GravarXlsx(p.Caminho() / "i.xlsx", Tabela());
  const std::vector<std::string> l = LerXlsx(p.Caminho() / "i.xlsx");
  ASSERT_FALSE(l.empty());
  // 9 is the paper size code of A4. The 1 and 0 fit the sheet to one page across and leave the
  // number of pages down open, and $1:$1 is the repeated row.
  EXPECT_TRUE(Tem(l, "pagina|Conciliação de arquivos XML|landscape|9|1|0|$1:$1|0.7")) << Paginas(l);
}

TEST(Xlsx, AnEmptyRunIsAHeaderAndAZeroTotal) {
  PastaTemporaria p;
  TTabelaExportavel t = Tabela();
  t.Linhas.clear();
  GravarXlsx(p.Caminho() / "v.xlsx", t);
  const std::vector<std::string> l = LerXlsx(p.Caminho() / "v.xlsx");
  ASSERT_FALSE(l.empty());
  // The total stays in row 10, as in the table with rows, because the three results in rows 7 to 9
  // are listed even when they count nothing.
  EXPECT_TRUE(Tem(l, "celula|Resumo|B10|n|0|0|1")) << "total count";
}

// Rows a filter chose: the summary sheet says what it left out, above the counts.
TEST(Xlsx, TheSummarySaysWhatAFilterLeftOut) {
  PastaTemporaria p;
  TTabelaExportavel t = Tabela();
  t.Filtro = "mostra não lançada; esconde conferida";
  t.Busca = "ação";
  t.Omitidas = "1 conferida";
  GravarXlsx(p.Caminho() / "f.xlsx", t);
  const std::vector<std::string> l = LerXlsx(p.Caminho() / "f.xlsx");
  ASSERT_FALSE(l.empty());
  // The three filter lines take rows 5 to 7 and push the Situação heading from row 6 to row 9.
  for (const char* e :
       {"celula|Resumo|A5|s|Filtro|General|1",
        "celula|Resumo|B5|s|mostra não lançada; esconde conferida|General|0",
        "celula|Resumo|A6|s|Pesquisa|General|1", "celula|Resumo|B6|s|ação|General|0",
        "celula|Resumo|A7|s|Fora do arquivo|General|1", "celula|Resumo|B7|s|1 conferida|General|0",
        "celula|Resumo|A9|s|Situação|General|1"})
    EXPECT_TRUE(Tem(l, e)) << e;
}

// Rows that count the same things again under other statuses: no grand
// total on either sheet, and empty amount cells left blank.
TEST(Xlsx, WithoutAGrandTotalAndWithEmptyCells) {
  PastaTemporaria p;
  TTabelaExportavel t = Tabela();
  t.SomaTotal = false;
  // Cell 5 is Valor lançado, column F, and the first row is row 2 of the sheet, hence the F2 line
  // that must not appear below.
  t.Linhas[0][5] = std::monostate{};
  GravarXlsx(p.Caminho() / "s.xlsx", t);
  const std::vector<std::string> l = LerXlsx(p.Caminho() / "s.xlsx");
  ASSERT_FALSE(l.empty());
  for (const std::string& linha : l) {
    EXPECT_EQ(linha.find("|Total|"), std::string::npos) << linha;
    EXPECT_EQ(linha.find("SUBTOTAL"), std::string::npos) << linha;
    EXPECT_NE(linha.rfind("celula|Conciliação de arquivos XML|F2|", 0), 0u) << linha;
  }
  // The counter-check: with the grand total on, the same search must find it. Otherwise a change
  // in the reader's line layout could let the checks above pass unnoticed.
  t.SomaTotal = true;
  GravarXlsx(p.Caminho() / "c.xlsx", t);
  const std::vector<std::string> c = LerXlsx(p.Caminho() / "c.xlsx");
  EXPECT_TRUE(std::any_of(c.begin(), c.end(), [](const std::string& x) {
    return x.find("|Total|") != std::string::npos;
  }));
}

TEST(Xlsx, AFolderThatDoesNotExistIsAnErrorNamingTheFile) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "nada" / "c.xlsx";
  try {
    GravarXlsx(arquivo, Tabela());
    FAIL() << "no error";
  } catch (const EExportacao& e) {
    // Only the start is compared, which leaves the reason after the colon open.
    EXPECT_EQ(std::string(e.what()).rfind("não foi possível gravar " + Utf8(arquivo) + ": ", 0), 0u)
        << e.what();
  }
}

// A disk that fills part-way (here a limit on the size of written files): the
// library's failure comes back in our words, and its own English lines never
// reach standard error.
TEST(Xlsx, AFailedWriteIsToldInOurWordsAndTheLibraryStaysQuiet) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "c.xlsx";
  rlimit antes{};
  getrlimit(RLIMIT_FSIZE, &antes);
  rlimit limite = antes;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  limite.rlim_cur = 2048;
  // Crossing the limit raises SIGXFSZ, which by default ends the process. Once ignored, the write
  // fails with an ordinary error that the writer can report.
  auto* const sinal = std::signal(SIGXFSZ, SIG_IGN);
  ::testing::internal::CaptureStderr();
  std::string mensagem = "no error";
  // The limit applies to every file the process writes, so it is set right before the call and
  // lifted before the captured text is fetched.
  setrlimit(RLIMIT_FSIZE, &limite);
  try {
    GravarXlsx(arquivo, Tabela());
  } catch (const EExportacao& e) {
    mensagem = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &antes);
  const std::string erros = ::testing::internal::GetCapturedStderr();
  std::signal(SIGXFSZ, sinal);
  EXPECT_EQ(mensagem,
            "não foi possível gravar " + Utf8(arquivo) + ": o arquivo passou do tamanho permitido");
  EXPECT_EQ(erros, "");
  // Neither a partial workbook nor a temporary file may remain in the folder.
  EXPECT_EQ(p.Nomes(), std::vector<std::string>{});
}

}  // namespace
