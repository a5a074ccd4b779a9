// tessarin-cli --auditoria --relatorio: the month-closing report written to
// the file of --saida (PDF read back by pdftotext, XLSX by openpyxl) against
// books on the Firebird test server; the options it needs and its statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

const std::string K1 = docs::Chave(65, 1, 1);       // booked 10.00: conferida
const std::string K2 = docs::Chave(65, 1, 2);       // booked 21.00: divergente
const std::string K3 = docs::Chave(65, 1, 3);       // not booked
// Number 9 is known from the books alone. The report is expected to show a single gap, number 4,
// so 6 to 8 do not count as missing on account of this booking.
const std::string KSemXml = docs::Chave(65, 1, 9);  // booked, no file

// The books of this test in a database of its own, and a quorvel.ini for it.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(
    new LivrosDoPrograma({{K1, "10.00"}, {K2, "21.00"}, {KSemXml, "12.34"}}));

// Adds no option of its own, so the bad-argument cases run with exactly the arguments they list.
// The PDF test expects 12,34 with a decimal comma under this locale.
Saida Programa(const std::vector<std::string>& argumentos) {
  return Rodar(TESSARIN_CLI, argumentos,
               {{"QUORVEL_SENHA", teste::SenhaSysdba()},
                {"QUORVEL_SENHA_ALTERNATIVA", ""},
                {"LC_ALL", "pt_BR.UTF-8"},
                {"LANG", "pt_BR.UTF-8"}});
}

// For the runs that compare with the books; those with --sem-banco call Programa directly.
Saida Auditoria(std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), {"--auditoria", "--ini", LivrosDoPrograma::ini.string()});
  return Programa(argumentos);
}

class PastaRelatorio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The number is passed besides the key that already contains it, so both must be given the
    // same value.
    auto nota = [](const std::string& chave, long numero, const std::string& vNF) {
      docs::NFe n = docs::Nota(chave, 65, 1, numero);
      n.vNF = vNF;
      return docs::TextoNFe(n);
    };
    p.Escrever("1.xml", nota(K1, 1, "10.00"));
    p.Escrever("2.xml", nota(K2, 2, "20.00"));
    p.Escrever("3.xml", nota(K3, 3, "30.00"));
    p.Escrever("5.xml", nota(docs::Chave(65, 1, 5), 5, "1.00"));  // 4 is missing
    // Counted as unreadable without stopping the audit: runs over this folder still end with
    // status 0.
    p.Escrever("ruim.xml", "não é XML");
  }
  std::string Pasta() const { return p.Caminho().string(); }
  // Inside the fixture this name hides the type Saida, which is why the tests spell out
  // cli_teste::Saida. Pasta() likewise hides the helper that takes a fixture name.
  fs::path Saida(const std::string& nome) const { return saidas.Caminho() / nome; }

  docs::Pasta p;
  fixturas::PastaTemporaria saidas;
};

TEST_F(PastaRelatorio, PdfHoldsTheHeaderSummaryAndExceptions) {
#ifndef TESSARIN_PDF
  GTEST_SKIP() << "tessarin-cli built without Qt writes no PDF";
#endif
  const fs::path pdf = Saida("fechamento.pdf");
  cli_teste::Saida s = Auditoria({"--relatorio", "--saida", pdf.string(), Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  EXPECT_NE(s.saida.find(K2), std::string::npos) << "the table is still printed";
  const std::string t = Comando("pdftotext -layout '" + pdf.string() + "' -");
  // The counts follow from SetUp: K2 diverges; K3 and number 5 are not booked; KSemXml has no
  // file; number 4 is the gap; ruim.xml is unreadable.
  for (const std::string& e :
       {std::string("Fechamento do mês"), std::string("Loja Exemplo"),
        std::string("11.222.333/0001-81"), std::string("10/06/2024"), Pasta(),
        std::string("Divergentes (1)"), K2, std::string("Não lançadas (2)"), K3,
        std::string("Lançadas sem XML (1)"), KSemXml, std::string("12,34"),
        std::string("Lacunas e inutilizações (1)"), std::string("faltando"),
        std::string("Arquivos ilegíveis (1)"), std::string("ruim.xml"), std::string("Observações"),
        std::string("Página 1 de")})
    EXPECT_NE(t.find(e), std::string::npos) << e << "\n" << t;
  // Files by their name: the header names the folder.
  EXPECT_EQ(t.find(Pasta() + "/2.xml"), std::string::npos) << t;
  // The conferida is counted in the summary but not listed.
  EXPECT_EQ(t.find(K1), std::string::npos) << t;
}

TEST_F(PastaRelatorio, XlsxHasASheetPerSection) {
  const fs::path xlsx = Saida("fechamento.xlsx");
  cli_teste::Saida s = Auditoria({"--relatorio", "--saida", xlsx.string(), Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  // Row 2 is the first below the titles. The difference is the document less the booking, so 20
  // against 21 gives -1, and the cells hold numbers rather than formatted text.
  const std::string t = Comando(
      "/usr/bin/python3 -c \"import openpyxl,sys; l=openpyxl.load_workbook(sys.argv[1]); "
      "print([w.title for w in l.worksheets]); d=l['Divergentes']; "
      "print(d['D2'].value, d['E2'].value, d['F2'].value, d['G2'].value)\" '" +
      xlsx.string() + "'");
  EXPECT_EQ(t,
            "['Cabeçalho', 'Resumo', 'Divergentes', 'Não lançadas', 'Lançadas sem XML', "
            "'Lacunas e inutilizações', 'Arquivos ilegíveis']\n" +
                K2 + " 20 21 -1\n");
}

TEST_F(PastaRelatorio, AReportThatCannotBeWrittenIsStatusFiveAndTheOldFileStays) {
  const fs::path pdf = Saida("fechamento.pdf");
  std::ofstream(pdf) << "anterior";
  // A folder with the name of the target makes the write fail whatever the user's permissions,
  // even for root.
  fs::create_directory(Saida("pasta.xlsx"));
  cli_teste::Saida s = Auditoria({"--relatorio", "--saida", Saida("pasta.xlsx").string(), Pasta()});
  EXPECT_EQ(s.status, 5);
  EXPECT_NE(s.erros.find("não foi possível gravar " + Saida("pasta.xlsx").string()),
            std::string::npos)
      << s.erros;
  // Here the parent folder is missing, which gives the same status but a message of its own.
  s = Auditoria({"--relatorio", "--saida", (Saida("nao") / "r.xlsx").string(), Pasta()});
  EXPECT_EQ(s.status, 5);
  EXPECT_NE(s.erros.find("a pasta não existe"), std::string::npos) << s.erros;
  EXPECT_EQ(Ler(pdf), "anterior");
}

// Arguments the report does not take, and the message that says why.
struct TCasoArgumentos {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* Nome;
  std::vector<std::string> Argumentos;
  // Looked for anywhere in standard error, so a part of the message is enough.
  std::string Mensagem;
};

class ArgumentosDoRelatorio : public ::testing::TestWithParam<TCasoArgumentos> {};

TEST_P(ArgumentosDoRelatorio, AreABadArgument) {
  fixturas::PastaTemporaria pasta;
  std::vector<std::string> argumentos = GetParam().Argumentos;
  // The cases are built when the tests are registered, before there is a temporary folder, so
  // "PASTA" stands in for it until now. The folder exists, which leaves the arguments as the
  // reason for the refusal.
  for (std::string& a : argumentos)
    if (a == "PASTA") a = pasta.Caminho().string();
  cli_teste::Saida s = Programa(argumentos);
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.erros.find(GetParam().Mensagem), std::string::npos) << s.erros;
  EXPECT_NE(s.erros.find("uso: tessarin-cli"), std::string::npos);
}

// SaidaCsv gives r.CSV in capitals: the extension is compared and reported in lower case, while
// the file keeps its name as typed. Csv is refused for this report in particular, whereas .txt is
// an unknown extension altogether.
INSTANTIATE_TEST_SUITE_P(
    Relatorio, ArgumentosDoRelatorio,
    ::testing::Values(
        TCasoArgumentos{"SemSaida",
                        {"--auditoria", "--sem-banco", "--relatorio", "PASTA"},
                        "--relatorio pede --saida ARQUIVO.pdf ou ARQUIVO.xlsx"},
        TCasoArgumentos{"SaidaCsv",
                        {"--auditoria", "--sem-banco", "--relatorio", "--saida", "r.CSV", "PASTA"},
                        "o relatório do mês é .pdf ou .xlsx, não .csv: r.CSV"},
        TCasoArgumentos{"SaidaDeOutraExtensao",
                        {"--auditoria", "--relatorio", "--saida", "r.txt", "PASTA"},
                        "extensão desconhecida em --saida: r.txt"},
        TCasoArgumentos{"NaConciliacao",
                        {"--relatorio", "--saida", "r.pdf", "PASTA"},
                        "--relatorio só vale com --auditoria"},
        TCasoArgumentos{
            "ComVersao", {"--versao", "--relatorio"}, "--relatorio não vale com --versao"}),
    [](const auto& info) { return std::string(info.param.Nome); });

TEST_F(PastaRelatorio, WithoutTheBooksOnlySituations) {
  const fs::path xlsx = Saida("sem-banco.xlsx");
  // Uses the --saida=FILE form, while the other tests pass the file as a separate argument.
  cli_teste::Saida s =
      Programa({"--auditoria", "--sem-banco", "--relatorio", "--saida=" + xlsx.string(), Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  const std::string t = Comando(
      "/usr/bin/python3 -c \"import openpyxl,sys; l=openpyxl.load_workbook(sys.argv[1]); "
      "print([w.title for w in l.worksheets]); r=l['Resumo']; "
      "print(r['A2'].value, r['B2'].value, r['C2'].value, r['D2'].value)\" '" +
      xlsx.string() + "'");
  // The three sheets that depend on the books are left out. The four readable notes add up to 10 +
  // 20 + 30 + 1 = 61; ruim.xml is not among them.
  EXPECT_EQ(t,
            "['Cabeçalho', 'Resumo', 'Lacunas e inutilizações', 'Arquivos ilegíveis']\n"
            "Situação autorizada 4 61\n");
}

}  // namespace
