// --saida: the run's rows written to a CSV, XLSX or PDF file besides what is
// printed, read back with real readers; bad extensions and write failures.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// Runs tessarin-cli with --saida over fixture folders and reads the result back: the CSV as exact
// bytes, the XLSX through a Python reader and the PDF through pdftotext. kLinhasCsv, put together
// by Linha, is the body that the CSV tests on the nfce folder share. Other tests make the export
// fail through an unknown extension, an unusable destination or a limit on file size, and check
// that the status tells these apart. Exports go to temporary folders, so counting a folder's
// entries shows whether a stray file was left behind.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

// One line of the CSV: the fields given, ";" between them, CR LF.
std::string Linha(std::initializer_list<std::string> campos) {
  std::string r;
  // The separator depends on r being non-empty, so the first field must not be empty: {"", "b"}
  // would give "b" without its semicolon. Later empty fields are kept, {"a", "", "b"} giving
  // "a;;b". Quotes are the caller's to add.
  for (const std::string& c : campos) r += (r.empty() ? "" : ";") + c;
  return r + "\r\n";
}

// The prefix stops two digits into the three-digit series, so what follows begins with the series'
// last digit and nine digits of number: 2 000000101 is number 101 of series 2. These 24 digits and
// the 20 added make a key of 44. The row of 107 adds 123, giving 47, and is still expected as
// conferida.
const std::string kPrefixo = "NFe352406112223330001816500";

// The keys not booked have neither a booked value nor a difference; "OK"
// stays as the grid shows it (SIM for a zero total not booked).
const std::string kLinhasCsv =
    Linha({"099_mesmo_numero.xml", "101", "2", kPrefixo + "20000001011000901018", "\"30,00\"",
           "\"30,00\"", "\"0,00\"", "SIM", "conferida"}) +
    Linha({"101_confere.xml", "101", "1", kPrefixo + "10000001011000001010", "\"10,50\"",
           "\"10,50\"", "\"0,00\"", "SIM", "conferida"}) +
    Linha({"102_diferenca.xml", "102", "1", kPrefixo + "10000001021000001026", "\"20,2501\"",
           "\"20,25\"", "\"0,0001\"", "NÃO", "divergente"}) +
    Linha({"103_sem_lancamento.xml", "103", "1", kPrefixo + "10000001031000001031", "\"5,00\"", "",
           "", "NÃO", "não lançada"}) +
    Linha({"104_total_zero.xml", "104", "1", kPrefixo + "10000001041000001047", "\"0,00\"", "", "",
           "SIM", "não lançada"}) +
    Linha({"105_duas_notas.xml", "105", "1", kPrefixo + "10000001051000001052", "\"12,34\"",
           "\"12,34\"", "\"0,00\"", "SIM", "conferida"}) +
    Linha({"107_chave_longa.XML", "107", "1", kPrefixo + "10000001071000001073123", "\"7,77\"",
           "\"7,77\"", "\"0,00\"", "SIM", "conferida"});

TEST(Exportacao, CsvForBrazilianExcelBesidesThePrintedTable) {
  fixturas::PastaTemporaria destino;
  const fs::path arquivo = destino.Caminho() / "saída.csv";
  const Saida s = Cli({"--saida", arquivo.string(), Pasta("nfce")});
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(s.erros, "");
  EXPECT_TRUE(Contem(s.saida, "Total de Arquivos: 7")) << s.saida;
  // The byte order mark is what lets Excel take the file as UTF-8. Equality, not a search, also
  // rules out an extra row or a total at the end.
  EXPECT_EQ(Ler(arquivo),
            "\xEF\xBB\xBF"
            "Arquivo;Número;Série;Chave;Valor;Valor lançado;Diferença;OK;Conciliação\r\n" +
                kLinhasCsv);
}

TEST(Exportacao, TheExtensionIsMatchedWithoutRegardToCaseAndAfterAnEqualsSign) {
  fixturas::PastaTemporaria destino;
  const fs::path arquivo = destino.Caminho() / "X.CSV";
  const Saida s = Cli({"--saida=" + arquivo.string(), Pasta("nfce")});
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_TRUE(Contem(Ler(arquivo), kLinhasCsv));
}

TEST(Exportacao, XlsxOpensInASpreadsheetReader) {
  fixturas::PastaTemporaria destino;
  const fs::path arquivo = destino.Caminho() / "c.xlsx";
  const Saida s = Cli({"--tipo", "sat-vendas", "--saida", arquivo.string(), Pasta("sat")});
  ASSERT_EQ(s.status, 0) << s.erros;
  // The reader script belongs to the export tests, two levels above the fixtures folder.
  const fs::path leitor =
      fs::path(TESSARIN_FIXTURES_DIR) / ".." / ".." / "exportacao" / "apoio" / "ler_xlsx.py";
  const std::string l =
      Comando("/usr/bin/python3 '" + leitor.string() + "' '" + arquivo.string() + "'");
  ASSERT_NE(l, "") << "openpyxl could not read the file";
  // The reader prints one line per cell: sheet, cell, type, value, number format and a last flag.
  // The type matters as much as the value, n for a number, s for text and f for a formula.
  const std::string f = "celula|Conciliação de arquivos XML|";
  EXPECT_TRUE(Contem(l, f + "A2|s|venda_1.xml|General|0")) << l;
  EXPECT_TRUE(Contem(l, f + "E2|n|15.9|\"R$ \"#,##0.00|0")) << l;
  // Two sales fill rows 2 and 3, so the total is in row 4. SUBTOTAL with 109 leaves hidden rows
  // out, so the sum follows a filter set in the spreadsheet.
  EXPECT_TRUE(Contem(l, f + "E4|f|=SUBTOTAL(109,E2:E3)|")) << l;
  EXPECT_TRUE(Contem(l, "celula|Resumo|B3|s|SAT - VENDAS|General|0")) << l;
  EXPECT_TRUE(Contem(l, f + "I2|s|conferida|General|0")) << l;
  EXPECT_TRUE(Contem(l, "celula|Resumo|A10|s|Total|General|1")) << l;
  EXPECT_TRUE(Contem(l, "celula|Resumo|C10|n|22.9|")) << l;
}

// Without a display and whatever QT_QPA_PLATFORM says, nothing to set by hand.
TEST(Exportacao, PdfWithoutADisplay) {
#ifndef TESSARIN_PDF
  GTEST_SKIP() << "tessarin-cli built without Qt writes no PDF";
#endif
  for (const char* plataforma : {"", "xcb"}) {
    // A new folder for each platform, so the PDF of the first run cannot pass for that of the
    // second.
    fixturas::PastaTemporaria destino;
    const fs::path arquivo = destino.Caminho() / "relatório.pdf";
    // Qt's xcb plugin needs an X server, and DISPLAY is emptied here, so the program has to manage
    // without the platform named in the environment.
    const Saida s = Rodar(
        TESSARIN_CLI, {"--ini", Livros::ini.string(), "--saida", arquivo.string(), Pasta("nfce")},
        {{"QUORVEL_SENHA", teste::SenhaSysdba()},
         {"LC_ALL", "pt_BR.UTF-8"},
         {"DISPLAY", ""},
         {"WAYLAND_DISPLAY", ""},
         {"XDG_RUNTIME_DIR", ""},
         {"QT_QPA_PLATFORM", plataforma}});
    EXPECT_EQ(s.status, 0) << plataforma << ": " << s.erros;
    // Warnings printed by Qt would fail this as well.
    EXPECT_EQ(s.erros, "") << plataforma;
    const std::string texto = Comando("pdftotext -layout '" + arquivo.string() + "' -");
    for (const char* parte : {"Conciliação de arquivos XML", "NFC-e", "Página 1 de 1",
                              "102_diferenca.xml", "20,2501", "107_chave_longa.XML", "Total"})
      EXPECT_TRUE(Contem(texto, parte)) << plataforma << ": " << parte << "\n" << texto;
    EXPECT_TRUE(Contem(texto, Pasta("nfce"))) << texto;
  }
}

TEST(Exportacao, AnUnknownExtensionIsABadArgumentAndNothingRuns) {
  fixturas::PastaTemporaria destino;
  // Only the last extension counts, so x.csv.bak is refused, and x.xls is not taken for .xlsx.
  for (const char* nome : {"x.txt", "x", "x.csv.bak", "x.xls"}) {
    const fs::path arquivo = destino.Caminho() / nome;
    const Saida s = Cli({"--saida", arquivo.string(), Pasta("nfce")});
    EXPECT_EQ(s.status, 2) << nome;
    EXPECT_EQ(s.saida, "") << nome;
    EXPECT_TRUE(Contem(s.erros, "tessarin-cli: extensão desconhecida em --saida: " +
                                    arquivo.string() + " (use .csv, .xlsx ou .pdf)\nuso:"))
        << s.erros;
  }
  // The option takes the next argument whatever it is, so the folder becomes the output name and
  // fails for want of a known extension.
  const Saida s = Cli({"--saida", Pasta("nfce")});
  EXPECT_EQ(s.status, 2) << "the folder taken as the option's value";
  EXPECT_TRUE(std::filesystem::is_empty(destino.Caminho()));
}

TEST(Exportacao, AFileThatCannotBeWrittenGives5AfterPrinting) {
  fixturas::PastaTemporaria destino;
#ifdef TESSARIN_PDF
  const auto extensoes = {"csv", "xlsx", "pdf"};
#else
  const auto extensoes = {"csv", "xlsx"};
#endif
  for (const char* extensao : extensoes) {
    const fs::path arquivo = destino.Caminho() / "não existe" / (std::string("x.") + extensao);
    const Saida s = Cli({"--saida", arquivo.string(), Pasta("nfce")});
    EXPECT_EQ(s.status, 5) << extensao;
    EXPECT_TRUE(Contem(s.saida, "Total de Arquivos: 7")) << extensao;
    EXPECT_EQ(s.erros, "tessarin-cli: não foi possível gravar " + arquivo.string() +
                           ": a pasta não existe\n");
  }
  // The name ends in .csv and passes the extension check, so the failure comes at the writing and
  // gives 5, not 2.
  fs::create_directory(destino.Caminho() / "pasta.csv");
  const Saida s = Cli({"--saida", (destino.Caminho() / "pasta.csv").string(), Pasta("nfce")});
  EXPECT_EQ(s.status, 5);
  EXPECT_TRUE(Contem(s.erros, "pasta.csv: é uma pasta")) << s.erros;
}

// A limit on the size of the files this process and its children write, as a
// filling disk would stop them part-way; writes past it fail with EFBIG.
class LimiteDeTamanho {
 public:
  explicit LimiteDeTamanho(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &antes_);
    // By default SIGXFSZ ends the process. An ignored signal stays ignored in programs started
    // from here, as the limit itself is inherited, so the child sees a failed write instead of
    // being killed.
    sinal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit novo = antes_;
    // Only the soft limit is lowered. The hard one stays, which lets the destructor raise the soft
    // limit again without privileges.
    novo.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &novo);
  }
  ~LimiteDeTamanho() {
    // The limit goes back before the handler, so the low limit is never in force with the signal's
    // old action.
    setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, sinal_);
  }

 private:
  rlimit antes_{};
  void (*sinal_)(int) = nullptr;
};

TEST(Exportacao, AWriteCutShortGives5AndKeepsTheOldFile) {
#ifdef TESSARIN_PDF
  const auto extensoes = {"xlsx", "pdf"};
#else
  const auto extensoes = {"xlsx"};
#endif
  // CSV is not tried: its seven short rows come to less than 1 KB and would fit under the limit of
  // 4096 bytes.
  for (const char* extensao : extensoes) {
    fixturas::PastaTemporaria destino;
    const fs::path arquivo = destino.Caminho() / (std::string("antigo.") + extensao);
    const std::string antigo = "o relatório de ontem";
    std::ofstream(arquivo) << antigo;
    // Declared outside the block so that the result outlives the limit, which must be lifted
    // before the checks and the next round write anything.
    Saida s;
    {
      // The printed table fits, the export does not.
      LimiteDeTamanho limite(4096);
      s = Cli({"--saida", arquivo.string(), Pasta("nfce")});
    }
    EXPECT_EQ(s.status, 5) << extensao << ": " << s.erros;
    EXPECT_TRUE(Contem(s.saida, "Total de Arquivos: 7")) << extensao;
    // The system's reason in our words, and nothing from the libraries.
    EXPECT_EQ(s.erros, "tessarin-cli: não foi possível gravar " + arquivo.string() +
                           ": o arquivo passou do tamanho permitido\n")
        << extensao;
    // Comparing inside EXPECT_TRUE keeps the bytes of a half-written file out of the failure
    // message.
    EXPECT_TRUE(Ler(arquivo) == antigo) << extensao << ": the old file is gone";
    EXPECT_EQ(std::distance(fs::directory_iterator(destino.Caminho()), fs::directory_iterator()), 1)
        << extensao << ": the temporary file is left";
  }
}

// A run with failing files still writes what it printed; its own status stays.
TEST(Exportacao, ErrorRowsAreExportedAsErro) {
  fixturas::PastaTemporaria pasta, destino;
  pasta.Copiar("nfce/101_confere.xml", "a.xml");
  pasta.Copiar("nfce_falhas/sem_documento.xml", "b.xml");
  const fs::path arquivo = destino.Caminho() / "c.csv";
  // --continuar carries the run past b.xml. Status 1 comes from that file; the export itself
  // succeeds and does not turn it into 0 or 5.
  const Saida s = Cli({"--continuar", "--saida", arquivo.string(), pasta.Caminho().string()});
  EXPECT_EQ(s.status, 1);
  const std::string csv = Ler(arquivo);
  EXPECT_TRUE(Contem(csv, Linha({"a.xml", "101", "1", kPrefixo + "10000001011000001010",
                                 "\"10,50\"", "\"10,50\"", "\"0,00\"", "SIM", "conferida"})))
      << csv;
  EXPECT_TRUE(Contem(csv, "\r\nb.xml;")) << csv;
  // The three semicolons before ERRO mean that the booked value and the difference are empty. What
  // the row gives as the file's own value is not fixed here.
  EXPECT_TRUE(Contem(csv, ";;;ERRO;erro\r\n")) << csv;
}

TEST(Exportacao, AnExistingFileIsReplacedAndNothingElseIsLeft) {
  fixturas::PastaTemporaria destino;
  const fs::path arquivo = destino.Caminho() / "c.csv";
  std::ofstream(arquivo) << "antigo";
  const Saida s = Cli({"--saida", arquivo.string(), Pasta("nfce")});
  EXPECT_EQ(s.status, 0);
  EXPECT_TRUE(Contem(Ler(arquivo), kLinhasCsv));
  // One entry means that the new file took the old one's place and no temporary file remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(destino.Caminho()), fs::directory_iterator()), 1);
}

}  // namespace
