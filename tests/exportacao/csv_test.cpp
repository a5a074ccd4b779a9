// The CSV written for Brazilian Excel: fields, lines and files.
#include <gtest/gtest.h>

#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "apoio/Exportacao.h"
#include "comum/NomesDeCasos.h"
#include "exportacao/Csv.h"

namespace {

using namespace exportacao;
using namespace exportacao_teste;

// Pins down the CSV format at three levels: CampoCsv turns one cell into text, EscreverCsv writes
// a whole table to a stream, and GravarCsv puts the same bytes in a file. The field rules run as a
// table of named cases, and the stream tests compare complete output. The file tests work in
// scratch folders and also look at what is left behind, both after success and after an error.
struct CasoCampo {
  const char* nome;
  TCelula celula;
  std::string escrito;
};

class CampoCsvTeste : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CampoCsvTeste, WritesTheCellAsExcelMustReadIt) {
  EXPECT_EQ(CampoCsv(GetParam().celula), GetParam().escrito);
}

// Text is quoted when it holds a separator, comma, quote, tab or line break. A first character of
// = + - @, tab or carriage return also gets an apostrophe, so a spreadsheet reads text, not a
// formula. Numbers never get that apostrophe, even when negative. Amounts are quoted for their
// decimal comma and show two to four decimals: raw 105000 gives 10,50 and 202501 gives 20,2501.
// INT64_MIN is there because its positive counterpart does not fit in 64 bits.
const CasoCampo kCasosCampo[] = {
    {"plain_text", std::string("nota.xml"), "nota.xml"},
    {"accents_stay_utf8", std::string("São João.xml"), "São João.xml"},
    {"empty_text", std::string(), ""},
    {"separator_is_quoted", std::string("a;b.xml"), "\"a;b.xml\""},
    {"quote_is_doubled", std::string("a\"b"), "\"a\"\"b\""},
    {"line_feed_is_quoted", std::string("a\nb"), "\"a\nb\""},
    {"carriage_return_inside_is_quoted", std::string("a\rb"), "\"a\rb\""},
    {"comma_is_quoted", std::string("a,b"), "\"a,b\""},
    {"tab_inside_is_quoted", std::string("a\tb"), "\"a\tb\""},
    {"equals_is_not_a_formula", std::string("=1+1"), "\"'=1+1\""},
    {"plus_is_not_a_formula", std::string("+5511.xml"), "\"'+5511.xml\""},
    {"minus_is_not_a_formula", std::string("-2+3"), "\"'-2+3\""},
    {"at_is_not_a_formula", std::string("@SUM(A1)"), "\"'@SUM(A1)\""},
    {"tab_is_not_a_formula", std::string("\t=1"), "\"'\t=1\""},
    {"leading_carriage_return", std::string("\r=1"), "\"'\r=1\""},
    {"formula_with_quote_and_separator", std::string("=HYPERLINK(\"x\";1)"),
     "\"'=HYPERLINK(\"\"x\"\";1)\""},
    {"formula_sign_later_is_text", std::string("a=b"), "a=b"},
    {"integer", std::int64_t{101}, "101"},
    {"negative_integer_is_a_number", std::int64_t{-7}, "-7"},
    {"zero_amount", Currency(), "\"0,00\""},
    {"amount_two_decimals", Currency::FromRaw(202400), "\"20,24\""},
    {"amount_one_decimal_padded", Currency::FromRaw(105000), "\"10,50\""},
    {"amount_keeps_fourth_decimal", Currency::FromRaw(202501), "\"20,2501\""},
    {"amount_keeps_third_decimal", Currency::FromRaw(12340), "\"1,234\""},
    {"no_thousands_separator", Currency::FromRaw(12345678900), "\"1234567,89\""},
    {"negative_amount_is_a_number", Currency::FromRaw(-1), "\"-0,0001\""},
    {"negative_amount_whole", Currency::FromRaw(-50000), "\"-5,00\""},
    {"most_negative_amount", Currency::FromRaw(INT64_MIN), "\"-922337203685477,5808\""},
    {"largest_amount", Currency::FromRaw(INT64_MAX), "\"922337203685477,5807\""},
    {"absent_amount_is_empty", std::monostate{}, ""},
};

// GoogleTest finds this overload through the namespace of CasoCampo, so it must stay beside the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoCampo& c, std::ostream* os) {
  casos::Imprimir(c.nome, os);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Csv, CampoCsvTeste, ::testing::ValuesIn(kCasosCampo),
                         [](const auto& info) { return std::string(info.param.nome); });

// The second row puts a leading minus and a separator in one text cell, next to the smallest
// negative amount, so both rules for text meet a number that must stay a number.
TTabelaExportavel Tabela() {
  TTabelaExportavel t;
  t.Titulo = "Teste";
  t.Colunas = {{"Arquivo", TTipoColuna::Texto},
               {"Número", TTipoColuna::Inteiro},
               {"Valor", TTipoColuna::Moeda},
               {"OK", TTipoColuna::Texto}};
  t.ColunaSituacao = 3;
  t.Linhas = {
      {std::string("a.xml"), std::int64_t{1}, Currency::FromRaw(105000), std::string("SIM")},
      {std::string("-b;c.xml"), std::int64_t{2}, Currency::FromRaw(-1), std::string("NÃO")}};
  return t;
}

TEST(Csv, StartsWithTheBomAndEndsEveryLineWithCrLf) {
  std::ostringstream s;
  EscreverCsv(s, Tabela());
  EXPECT_EQ(s.str(),
            "\xEF\xBB\xBF"
            "Arquivo;Número;Valor;OK\r\n"
            "a.xml;1;\"10,50\";SIM\r\n"
            "\"'-b;c.xml\";2;\"-0,0001\";NÃO\r\n");
}

TEST(Csv, AnEmptyTableIsItsHeader) {
  TTabelaExportavel t = Tabela();
  t.Linhas.clear();
  std::ostringstream s;
  EscreverCsv(s, t);
  EXPECT_EQ(s.str(),
            "\xEF\xBB\xBF"
            "Arquivo;Número;Valor;OK\r\n");
}

TEST(Csv, ACellOfTheWrongTypeIsRefusedBeforeAnythingIsWritten) {
  TTabelaExportavel t = Tabela();
  // The bad cell sits in the second row, so the empty stream proves that all rows are checked
  // before even the BOM or the header goes out.
  t.Linhas[1][2] = std::string("10,00");
  std::ostringstream s;
  EXPECT_THROW(EscreverCsv(s, t), EExportacao);
  EXPECT_EQ(s.str(), "");
}

TEST(GravarCsv, WritesTheFileAndLeavesNothingElse) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / Caminho("saída.csv");
  GravarCsv(arquivo, Tabela());
  std::ostringstream esperado;
  EscreverCsv(esperado, Tabela());
  EXPECT_EQ(Ler(arquivo), esperado.str());
  // The listing would also show a temporary file left beside the result.
  EXPECT_EQ(p.Nomes(), std::vector<std::string>{"saída.csv"});
}

TEST(GravarCsv, ReplacesAnExistingFile) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "x.csv";
  Escrever(arquivo, "antigo, mais longo que o novo ............................................");
  GravarCsv(arquivo, Tabela());
  // Ten bytes are the three of the BOM plus the seven letters of "Arquivo".
  EXPECT_EQ(Ler(arquivo).substr(0, 10),
            "\xEF\xBB\xBF"
            "Arquivo");
  EXPECT_EQ(p.Nomes().size(), 1u);
}

TEST(GravarCsv, AFolderThatDoesNotExistIsAnErrorNamingTheFile) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / Caminho("não existe") / "x.csv";
  try {
    GravarCsv(arquivo, Tabela());
    FAIL() << "no error";
  } catch (const EExportacao& e) {
    // The message must carry the path as UTF-8, accents included, whatever the system's own path
    // encoding.
    EXPECT_NE(std::string(e.what()).find(Utf8(arquivo)), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("não foi possível gravar ", 0), 0u) << e.what();
  }
  EXPECT_TRUE(p.Nomes().empty());
}

TEST(GravarCsv, AFolderInThePlaceOfTheFileIsAnError) {
  PastaTemporaria p;
  fs::create_directory(p.Caminho() / "x.csv");
  EXPECT_THROW(GravarCsv(p.Caminho() / "x.csv", Tabela()), EExportacao);
  EXPECT_TRUE(fs::is_directory(p.Caminho() / "x.csv"));
}

#ifndef _WIN32
TEST(GravarCsv, AFolderWithoutWritePermissionKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "x.csv";
  Escrever(arquivo, "antigo");
  // The folder loses its write bit but the old file keeps its own mode. Opening that file in place
  // would still work, so the expected error requires GravarCsv to need a new entry in the folder.
  fs::permissions(p.Caminho(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(GravarCsv(arquivo, Tabela()), EExportacao);
  // Write access comes back before the scratch folder is removed, since its entries cannot be
  // deleted without it.
  fs::permissions(p.Caminho(), fs::perms::owner_all);
  EXPECT_EQ(Ler(arquivo), "antigo");
}
#endif

}  // namespace
