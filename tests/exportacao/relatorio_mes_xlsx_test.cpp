// The month-closing workbook read back by openpyxl, written from a process in
// pt_BR.UTF-8: one sheet per section, the CNPJ column with two stores,
// amounts as numbers to the centavo, the A4 print set-up, the header and the
// signature block; a failed write leaves the file that was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

#include "apoio/AuditoriaDoMes.h"
#include "apoio/Exportacao.h"
#include "exportacao/RelatorioMes.h"
#include "exportacao/Xlsx.h"

namespace {

using namespace exportacao;
using namespace exportacao_teste;
using namespace relatorio_teste;

// Fixed so that the generation time is predictable: it comes back in cell B6 of the header sheet
// as 02/07/2024 09:30:00.
const TDataHora kQuando{2024, 7, 2, 9, 30, 0};
// The number format expected on amount cells. The stored value stays a plain number (79.5) and the
// format alone adds the currency sign and two decimals; comma and point in a format code do not
// follow the locale.
const std::string kMoeda = "\"R$ \"#,##0.00";

// Matches a whole line, so a cell passes only if its type, value, format and last field all agree.
// Tests can thus pin chosen cells without fixing the rest of the workbook.
bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

// Sheet names in the order of the dump. The prefix "planilha|" is 9 characters long, so the name
// runs from position 9 to the next bar: "planilha|Divergentes|A2|A1:I3" gives "Divergentes".
std::vector<std::string> Planilhas(const std::vector<std::string>& linhas) {
  std::vector<std::string> r;
  for (const std::string& s : linhas)
    if (s.rfind("planilha|", 0) == 0) r.push_back(s.substr(9, s.find('|', 9) - 9));
  return r;
}

// Joins the dump into one text for failure messages, so that a missing cell can be compared with
// what was really read.
std::string Todas(const std::vector<std::string>& linhas) {
  std::string r;
  for (const std::string& s : linhas) r += s + "\n";
  return r;
}

// Written in pt_BR.UTF-8 (when the machine has it), read back in C.
std::vector<std::string> Gravado(const TRelatorioMes& m, const fs::path& arquivo) {
  // Copied into a string because setlocale returns a pointer to storage that the next call may
  // overwrite; without the copy there would be no reliable name to restore.
  const std::string anterior = std::setlocale(LC_ALL, nullptr);
  // In this locale the decimal separator is a comma, so a writer that formats numbers through the
  // locale would store 79,5 instead of 79.5. When the locale is not installed the call changes
  // nothing and the file is written under the current one.
  std::setlocale(LC_ALL, "pt_BR.UTF-8");
  GravarRelatorioMesXlsx(arquivo, m);
  std::setlocale(LC_ALL, anterior.c_str());
  return LerXlsx(arquivo);
}

TEST(RelatorioMesXlsx, OneSheetPerSectionWithTheStoresCnpj) {
  // A missing requirement fails the test here, while a missing locale further down only skips it.
  ASSERT_TRUE(XlsxDisponivel());
  const std::string anterior = std::setlocale(LC_ALL, nullptr);
  // Gravado ignores a failed switch of locale, so the test probes for it first; otherwise it would
  // pass without having tried the decimal comma at all. The old locale is put back before anything
  // is written.
  const bool brasileiro = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
  std::setlocale(LC_ALL, anterior.c_str());
  if (!brasileiro) GTEST_SKIP() << "no pt_BR.UTF-8 locale here";
  PastaTemporaria p;
  const std::vector<std::string> l =
      Gravado(MontarRelatorioMes(AuditoriaDoMes(), kQuando), p.Caminho() / "mes.xlsx");
  // Stops at an unreadable file. Past this point an empty dump would fail every expected cell and
  // satisfy the check for an absent one.
  ASSERT_FALSE(l.empty()) << "openpyxl could not read the file";
  // Compares the full list, so a section added, renamed or moved must be changed here too.
  EXPECT_EQ(Planilhas(l),
            (std::vector<std::string>{"Cabeçalho", "Resumo", "Divergentes", "Não lançadas",
                                      "Lançadas sem XML", "Canceladas mas lançadas",
                                      "Lacunas e inutilizações", "Cancelamentos sem documento",
                                      "Duplicadas", "Conflitos de numeração", "Arquivos ilegíveis",
                                      "Achados da EFD", "Lançadas pelo vNF", "Anomalias"}));
  const std::string d = "Divergentes";
  // Cells are given as sheet, address, s for text or n for number, value, format and a last field
  // that is 1 on headings and labels and 0 on data. In Divergentes the range A1:I3 is the heading
  // plus one row per store, and H is F minus G: 20 - 21 = -1 in row 2.
  for (const std::string& e : std::vector<std::string>{
           "planilha|" + d + "|A2|A1:I3",
           "pagina|" + d + "|landscape|9|1|0|$1:$1|0.7",
           "celula|" + d + "|A1|s|CNPJ|General|1",
           "celula|" + d + "|E1|s|Chave|General|1",
           "celula|" + d + "|A2|s|11.222.333/0001-81|General|0",
           "celula|" + d + "|B2|n|2|0|0",
           "celula|" + d + "|E2|s|" + Chave(kCnpjA, 1, 2) + "|General|0",
           "celula|" + d + "|F2|n|20|" + kMoeda + "|0",
           "celula|" + d + "|G2|n|21|" + kMoeda + "|0",
           "celula|" + d + "|H2|n|-1|" + kMoeda + "|0",
           "celula|" + d + "|A3|s|99.888.777/0001-66|General|0",
           "celula|" + d + "|G3|n|79.5|" + kMoeda + "|0",
           "celula|" + d + "|H3|n|0.5|" + kMoeda + "|0",
           // Findings of no store: no CNPJ.
           "celula|Arquivos ilegíveis|B2|s|ruim.xml|General|0",
           "celula|Lançadas sem XML|C2|n|12.34|" + kMoeda + "|0",
           "celula|Resumo|F13|n|79.5|" + kMoeda + "|0",
           "pagina|Cabeçalho|portrait|9|1|0|$1:$1|0.7",
           "celula|Cabeçalho|A1|s|Fechamento do mês|General|1",
           "celula|Cabeçalho|B3|s|01/06/2024 a 08/06/2024|General|0",
           "celula|Cabeçalho|B4|s|/fiscal/loja-a|General|0",
           "celula|Cabeçalho|B5|s|/fiscal/loja-b|General|0",
           "celula|Cabeçalho|B6|s|02/07/2024 09:30:00|General|0",
           "celula|Cabeçalho|B7|s|nenhum: todos os documentos da auditoria|General|0",
           "celula|Cabeçalho|B8|s|1 documento de homologação fora do relatório|General|0",
           "celula|Cabeçalho|B12|s|Mercadinho São Jorge Ltda|General|0",
           "celula|Cabeçalho|D13|n|3|0|0",
           "celula|Cabeçalho|A16|s|Observações|General|1",
           "celula|Cabeçalho|A26|s|Contador:|General|1",
       })
    EXPECT_TRUE(Tem(l, e)) << e << "\n" << Todas(l);
  // An unreadable file belongs to no store, so its row names the file in B2 and must not borrow a
  // CNPJ in A2.
  EXPECT_FALSE(Tem(l, "celula|Arquivos ilegíveis|A2|s|11.222.333/0001-81|General|0"));
  // The exact listing also shows that writing left no temporary file beside the workbook.
  EXPECT_EQ(p.Nomes(), std::vector<std::string>{"mes.xlsx"});
}

TEST(RelatorioMesXlsx, OneStoreNamedInTheHeaderWithoutTheCnpjColumn) {
  TResultadoAuditoria r = AuditoriaDoMes();
  // Keeps the first six documents. Together with the two clears below, this leaves findings of one
  // store only, which is the condition for the CNPJ column to disappear. Efd is dereferenced
  // unchecked, so the fixture must have filled it.
  r.Documentos.resize(6);
  r.ConflitosNumeracao.clear();
  r.Efd->Resultado.valorDivergente.clear();
  PastaTemporaria p;
  const std::vector<std::string> l =
      Gravado(MontarRelatorioMes(r, kQuando), p.Caminho() / "uma.xlsx");
  ASSERT_FALSE(l.empty()) << "openpyxl could not read the file";
  // Without the CNPJ column everything moves one place left: the key is in D2 here, against E2
  // with two stores. The store is named in B3 and B4 of the header instead.
  for (const std::string& e : {
           std::string("celula|Cabeçalho|A3|s|Emitente|General|1"),
           std::string("celula|Cabeçalho|B3|s|Mercadinho São Jorge Ltda|General|0"),
           std::string("celula|Cabeçalho|B4|s|11.222.333/0001-81|General|0"),
           std::string("celula|Divergentes|A1|s|Número|General|1"),
           "celula|Divergentes|D2|s|" + Chave(kCnpjA, 1, 2) + "|General|0",
       })
    EXPECT_TRUE(Tem(l, e)) << e << "\n" << Todas(l);
}

TEST(RelatorioMesXlsx, AFailedWriteLeavesTheFileThatWasThere) {
  PastaTemporaria p;
  const fs::path arquivo = p.Caminho() / "mes.xlsx";
  Escrever(arquivo, "anterior");
  // A directory with the target's name makes the write fail at a path that exists; the second case
  // fails because the folder "nao" does not.
  fs::create_directory(p.Caminho() / "ocupado.xlsx");
  EXPECT_THROW(GravarRelatorioMesXlsx(p.Caminho() / "ocupado.xlsx",
                                      MontarRelatorioMes(AuditoriaDoMes(), kQuando)),
               EExportacao);
  EXPECT_THROW(
      GravarRelatorioMesXlsx(p.Caminho() / "nao" / "mes.xlsx", MontarRelatorioMes({}, kQuando)),
      EExportacao);
  // The neighbouring file is untouched by both failures. The write that follows shows that an
  // existing file is replaced when all goes well.
  EXPECT_EQ(Ler(arquivo), "anterior");
  GravarRelatorioMesXlsx(arquivo, MontarRelatorioMes(AuditoriaDoMes(), kQuando));
  EXPECT_NE(Ler(arquivo), "anterior");
  // Sorted because the order of a folder listing is not fixed. The exact names show that the
  // failures left no partial file and did not create "nao".
  std::vector<std::string> nomes = p.Nomes();
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"mes.xlsx", "ocupado.xlsx"}));
}

TEST(RelatorioMesXlsx, AnAuditWithoutDocumentsHasTheHeaderAlone) {
  PastaTemporaria p;
  const std::vector<std::string> l =
      Gravado(MontarRelatorioMes({}, kQuando), p.Caminho() / "vazio.xlsx");
  ASSERT_FALSE(l.empty()) << "openpyxl could not read the file";
  EXPECT_EQ(Planilhas(l), std::vector<std::string>{"Cabeçalho"});
  EXPECT_TRUE(Tem(l, "celula|Cabeçalho|B3|s|sem datas de emissão|General|0")) << Todas(l);
  // A7 must be absent here, so that its presence below can only come from the Cancelada flag, the
  // one difference between the two audits.
  EXPECT_FALSE(Tem(l, std::string("celula|Cabeçalho|A7|s|Atenção|General|1")));
  TResultadoAuditoria interrompida;
  interrompida.Cancelada = true;
  const std::vector<std::string> i =
      Gravado(MontarRelatorioMes(interrompida, kQuando), p.Caminho() / "interrompida.xlsx");
  EXPECT_TRUE(Tem(i, std::string("celula|Cabeçalho|A7|s|Atenção|General|1"))) << Todas(i);
  EXPECT_TRUE(Tem(i, std::string("celula|Cabeçalho|B7|s|") + kTextoInterrompida + "|General|0"));
}

}  // namespace
