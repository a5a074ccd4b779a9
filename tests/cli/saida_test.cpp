// The output formats of tessarin-cli, byte for byte: people script against them.
#include <gtest/gtest.h>

#include <string>

#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

// A folder a.xml (good), b.xml (no NF-e document in it), c.xml (good).
class PastaComFalha : public ::testing::Test {
 protected:
  // The names set the order. With the bad file in the middle, a run that stops has one row before
  // the failure and one file it never lists.
  void SetUp() override {
    pasta.Copiar("nfce/101_confere.xml", "a.xml");
    pasta.Copiar("nfce_falhas/sem_documento.xml", "b.xml");
    pasta.Copiar("nfce/102_diferenca.xml", "c.xml");
  }
  std::string Caminho() const { return pasta.Caminho().string(); }
  fixturas::PastaTemporaria pasta;
};

TEST(Saida, CsvListsRowsInNumberOrderWithPointAmounts) {
  Saida s = Cli({"--formato", "csv", Pasta("nfce")});
  EXPECT_EQ(s.status, 0);
  // 102 differs by 0.0001 and is already NÃO, so amounts are compared to four decimals. 103 has
  // nothing booked and shows 0.0000; 104 is truly zero and matches. Of the two notes numbered 101,
  // the one of series 2 comes first, so ties are not settled by ascending series. The empty
  // mensagem still gets its separator.
  EXPECT_EQ(
      s.saida,
      "arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem\n"
      "099_mesmo_numero.xml;101;2;NFe35240611222333000181650020000001011000901018;30.0000;30.0000;"
      "SIM;\n"
      "101_confere.xml;101;1;NFe35240611222333000181650010000001011000001010;10.5000;10.5000;SIM;\n"
      "102_diferenca.xml;102;1;NFe35240611222333000181650010000001021000001026;20.2501;20.2500;NÃO;"
      "\n"
      "103_sem_lancamento.xml;103;1;NFe35240611222333000181650010000001031000001031;5.0000;0.0000;"
      "NÃO;\n"
      "104_total_zero.xml;104;1;NFe35240611222333000181650010000001041000001047;0.0000;0.0000;SIM;"
      "\n"
      "105_duas_notas.xml;105;1;NFe35240611222333000181650010000001051000001052;12.3400;12.3400;"
      "SIM;\n"
      "107_chave_longa.XML;107;1;NFe35240611222333000181650010000001071000001073123;7.7700;7.7700;"
      "SIM;\n");
  EXPECT_EQ(s.erros, "");  // no progress bar when standard error is not a terminal
}

TEST(Saida, JsonIsOneObjectWithAmountsAsStrings) {
  Saida s = Cli({"--formato", "json", "--tipo", "sat-vendas", Pasta("sat")});
  EXPECT_EQ(s.status, 0);
  // Strings keep the four decimals that a JSON number could lose: 15.9000 + 7.0000 = "22.9000".
  // Sales keys appear without the CFe prefix of the file's Id, while NFC-e keys keep their NFe.
  // Rows without an error have no mensagem member.
  EXPECT_EQ(
      s.saida,
      "{\"tipo\": \"sat-vendas\", \"pasta\": \"" + Pasta("sat") +
          "\", \"arquivos\": 2, \"valor_total\": \"22.9000\", \"linhas\": [\n"
          "  {\"arquivo\": \"venda_1.xml\", \"numero\": 1001, \"serie\": 900004019, \"chave\": "
          "\"35240611222333000181599000040190010010070079\", \"valor\": \"15.9000\", "
          "\"valor_banco\": "
          "\"15.9000\", \"ok\": \"SIM\"},\n"
          "  {\"arquivo\": \"venda_2.xml\", \"numero\": 1002, \"serie\": 900004019, \"chave\": "
          "\"35240611222333000181599000040190010020070144\", \"valor\": \"7.0000\", "
          "\"valor_banco\": "
          "\"7.1000\", \"ok\": \"NÃO\"}\n"
          "], \"erro\": null}\n");
}

TEST(Saida, TableHasTheGridTitlesAndTheSummaryTextsInTheUsersLocale) {
  // The locale changes just the decimal sign; titles, R$ and SIM / NÃO stay the same. The rows add
  // up to 85.8601, shown with two decimals in the summary. The key column is as wide as its
  // longest key, the 50 characters of number 107, and the other keys of 47 are padded.
  struct Caso {
    std::string local, tabela;
  } casos[] = {
      {"pt_BR.UTF-8",
       "Número  Série  Chave                                                 Valor  OK\n"
       "   101      2  NFe35240611222333000181650020000001011000901018     30,0000  SIM\n"
       "   101      1  NFe35240611222333000181650010000001011000001010     10,5000  SIM\n"
       "   102      1  NFe35240611222333000181650010000001021000001026     20,2501  NÃO\n"
       "   103      1  NFe35240611222333000181650010000001031000001031      5,0000  NÃO\n"
       "   104      1  NFe35240611222333000181650010000001041000001047      0,0000  SIM\n"
       "   105      1  NFe35240611222333000181650010000001051000001052     12,3400  SIM\n"
       "   107      1  NFe35240611222333000181650010000001071000001073123   7,7700  SIM\n"
       "\n"
       "Total de Arquivos: 7\n"
       "Valor Total: R$ 85,86\n"},
      {"C",
       "Número  Série  Chave                                                 Valor  OK\n"
       "   101      2  NFe35240611222333000181650020000001011000901018     30.0000  SIM\n"
       "   101      1  NFe35240611222333000181650010000001011000001010     10.5000  SIM\n"
       "   102      1  NFe35240611222333000181650010000001021000001026     20.2501  NÃO\n"
       "   103      1  NFe35240611222333000181650010000001031000001031      5.0000  NÃO\n"
       "   104      1  NFe35240611222333000181650010000001041000001047      0.0000  SIM\n"
       "   105      1  NFe35240611222333000181650010000001051000001052     12.3400  SIM\n"
       "   107      1  NFe35240611222333000181650010000001071000001073123   7.7700  SIM\n"
       "\n"
       "Total de Arquivos: 7\n"
       "Valor Total: R$ 85.86\n"},
  };
  for (const auto& c : casos) {
    Saida s = Cli({Pasta("nfce")}, c.local);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.saida, c.tabela) << c.local;
  }
}

TEST(Saida, CancellationsShowTheirOwnKeyAndTheCancelledSalesBookedTotal) {
  Saida s = Cli({"--formato", "csv", "--tipo", "sat-cancelamentos", Pasta("canc")});
  EXPECT_EQ(s.status, 0);
  // canc_2 has no booked total to compare with, so it shows 0.0000 and NÃO, as an unbooked note
  // does.
  EXPECT_EQ(s.saida,
            "arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem\n"
            "canc_1.xml;2001;900004019;35240611222333000181599000040190020010140074;15.9000;15."
            "9000;SIM;\n"
            "canc_2.xml;2002;900004019;35240611222333000181599000040190020020140140;3.0000;0.0000;"
            "NÃO;\n");
}

TEST(Saida, BatchLookupGivesTheSameOutput) {
  // All nine pairs are run, including types that do not fit the folder, so that failing runs are
  // compared too. Nothing fixed is expected: the two ways must agree in status and standard
  // output.
  for (const char* tipo : {"nfce", "sat-vendas", "sat-cancelamentos"}) {
    for (const char* pasta : {"nfce", "sat", "canc"}) {
      Saida porArquivo = Cli({"--formato", "json", "--tipo", tipo, Pasta(pasta)});
      Saida emLote = Cli({"--formato", "json", "--lote", "--tipo", tipo, Pasta(pasta)});
      EXPECT_EQ(emLote.status, porArquivo.status);
      EXPECT_EQ(emLote.saida, porArquivo.saida) << tipo << " " << pasta;
    }
  }
}

TEST_F(PastaComFalha, StoppedRunListsThePostedRowsAndNamesTheFailingFile) {
  Saida s = Cli({"--formato", "json", Caminho()});
  EXPECT_EQ(s.status, 1);
  // arquivos counts the files found, 3, not the rows listed. The total covers the one posted row,
  // and c.xml is absent because the run ended at b.xml. The output is still a complete JSON
  // object, with the failure in erro.
  EXPECT_EQ(
      s.saida,
      "{\"tipo\": \"nfce\", \"pasta\": \"" + Caminho() +
          "\", \"arquivos\": 3, \"valor_total\": \"10.5000\", \"linhas\": [\n"
          "  {\"arquivo\": \"a.xml\", \"numero\": 101, \"serie\": 1, \"chave\": "
          "\"NFe35240611222333000181650010000001011000001010\", \"valor\": \"10.5000\", "
          "\"valor_banco\": \"10.5000\", \"ok\": \"SIM\"}\n"
          "], \"erro\": {\"arquivo\": \"b.xml\", \"mensagem\": \"Argument out of range\"}}\n");
  EXPECT_EQ(s.erros, "tessarin-cli: b.xml: Argument out of range\n");

  // CSV has no place for the failure of a stopped run: a script learns of it from the status and
  // standard error.
  s = Cli({"--formato", "csv", Caminho()});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.saida,
            "arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem\n"
            "a.xml;101;1;NFe35240611222333000181650010000001011000001010;10.5000;10.5000;SIM;\n");
  EXPECT_EQ(s.erros, "tessarin-cli: b.xml: Argument out of range\n");
}

TEST_F(PastaComFalha, ContinuingListsAnErrorRowSortedLikeAnyOther) {
  Saida s = Cli({"--formato", "json", "--continuar", Caminho()});
  EXPECT_EQ(s.status, 1);
  // The error row has number 0 and so sorts ahead of 101, though b.xml is the second file. It adds
  // nothing to the total: 10.5000 + 20.2501 = 30.7501. erro is null because the run was not
  // stopped, yet the status is 1.
  EXPECT_EQ(
      s.saida,
      "{\"tipo\": \"nfce\", \"pasta\": \"" + Caminho() +
          "\", \"arquivos\": 3, \"valor_total\": \"30.7501\", \"linhas\": [\n"
          "  {\"arquivo\": \"b.xml\", \"numero\": 0, \"serie\": 0, \"chave\": \"\", \"valor\": "
          "\"0.0000\", \"valor_banco\": \"0.0000\", \"ok\": \"ERRO\", \"mensagem\": \"Argument out "
          "of "
          "range\"},\n"
          "  {\"arquivo\": \"a.xml\", \"numero\": 101, \"serie\": 1, \"chave\": "
          "\"NFe35240611222333000181650010000001011000001010\", \"valor\": \"10.5000\", "
          "\"valor_banco\": \"10.5000\", \"ok\": \"SIM\"},\n"
          "  {\"arquivo\": \"c.xml\", \"numero\": 102, \"serie\": 1, \"chave\": "
          "\"NFe35240611222333000181650010000001021000001026\", \"valor\": \"20.2501\", "
          "\"valor_banco\": \"20.2500\", \"ok\": \"NÃO\"}\n"
          "], \"erro\": null}\n");

  s = Cli({"--formato", "csv", "--continuar", Caminho()});
  EXPECT_EQ(s.saida,
            "arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem\n"
            "b.xml;0;0;;0.0000;0.0000;ERRO;Argument out of range\n"
            "a.xml;101;1;NFe35240611222333000181650010000001011000001010;10.5000;10.5000;SIM;\n"
            "c.xml;102;1;NFe35240611222333000181650010000001021000001026;20.2501;20.2500;NÃO;\n");

  // The Mensagem column appears when some row has a message. The table has no file column, so the
  // message starts with the file's name. Called without a locale, Cli is expected to give a
  // decimal comma.
  s = Cli({"--continuar", Caminho()});
  EXPECT_EQ(
      s.saida,
      "Número  Série  Chave                                              Valor  OK    Mensagem\n"
      "     0      0                                                    0,0000  ERRO  b.xml: "
      "Argument out of range\n"
      "   101      1  NFe35240611222333000181650010000001011000001010  10,5000  SIM\n"
      "   102      1  NFe35240611222333000181650010000001021000001026  20,2501  NÃO\n"
      "\n"
      "Total de Arquivos: 3\n"
      "Valor Total: R$ 30,75\n");
}

TEST(Saida, FileNamesAreEscapedForJsonAndCsv) {
  fixturas::PastaTemporaria pasta;
  // CSV quotes a name that holds a quote or a semicolon, doubling the quote and leaving the
  // backslash alone; control characters pass through unchanged. JSON escapes quotes, backslashes
  // and control characters.
  struct Caso {
    std::string nome, json, csv;
  } casos[] = {
      {"a\"b\\c.xml", "a\\\"b\\\\c.xml", "\"a\"\"b\\c.xml\""},
      {"d;e.xml", "d;e.xml", "\"d;e.xml\""},
      {"f\x01g.xml", "f\\u0001g.xml", "f\x01g.xml"},
      {"h\tj.xml", "h\\tj.xml", "h\tj.xml"},
  };
  // The copies share one key and number, so the rows can be told apart by file name alone.
  for (const auto& c : casos) pasta.Copiar("sat/venda_1.xml", c.nome);
  Saida json = Cli({"--formato", "json", "--tipo", "sat-vendas", pasta.Caminho().string()});
  Saida csv = Cli({"--formato", "csv", "--tipo", "sat-vendas", pasta.Caminho().string()});
  EXPECT_EQ(json.status, 0) << json.erros;
  for (const auto& c : casos) {
    EXPECT_NE(json.saida.find("{\"arquivo\": \"" + c.json + "\", \"numero\": 1001"),
              std::string::npos)
        << c.json;
    // The line break in front ties the name to the start of a row, so its opening quote, or the
    // lack of one, is checked too.
    EXPECT_NE(csv.saida.find("\n" + c.csv + ";1001;"), std::string::npos) << c.csv;
  }
}

TEST(Saida, FolderNameThatIsNotUtf8IsWrittenAsLatin1) {
  fixturas::PastaTemporaria raiz;
  // The byte E7 opens a three-byte UTF-8 sequence, and the letter o cannot continue it, so the
  // name is invalid as UTF-8.
  fs::path pasta = raiz.Caminho() / "Mar\xe7o";  // Latin-1, not UTF-8
  fs::create_directory(pasta);
  fs::copy_file(fixturas::Pasta("sat/venda_1.xml"), pasta / "a.xml");
  // --continuar: whether the reader takes such a path is not this test's concern.
  Saida s = Cli({"--formato", "json", "--continuar", "--tipo", "sat-vendas", pasta.string()});
  // The byte is read as Latin-1 and written as UTF-8: E7 is ç, which becomes C3 A7, so the JSON
  // stays valid. The status is left unchecked.
  EXPECT_NE(s.saida.find("/Mar\xC3\xA7o\", \"arquivos\": 1"), std::string::npos) << s.saida;
}

}  // namespace
