// The reform's members in the audit's exportable tables: the documents'
// columns vNF .. Finalidade only when some document carries them, the
// documents booked by vNF and every kind of anomaly among the findings.
#include <gtest/gtest.h>

#include "exportacao/Csv.h"
#include "exportacao/TabelaAuditoria.h"

namespace {

using namespace exportacao;
using namespace auditoria;

// Takes centavos. The raw unit is a ten-thousandth, hence the factor 100: C(1000) is raw 100000,
// that is 10,00.
Currency C(std::int64_t centavos) {
  return Currency::FromRaw(centavos * 100);
}

// Three files but a single document, of file 0. The tests add documents or findings for files 1
// and 2, and each refers to its file by its index in Arquivos.
TResultadoAuditoria Resultado() {
  TResultadoAuditoria r;
  r.Pastas = {"/pasta"};
  r.ComBanco = true;
  for (const char* n : {"1.xml", "2.xml", "3.xml"}) {
    TArquivoAuditado a;
    a.Fonte.Nome = std::string("pasta/") + n;
    r.Arquivos.push_back(a);
  }
  TDocumentoAuditado antiga;  // 2024: none of the reform's members
  antiga.Arquivo = 0;
  antiga.chave = "K1";
  antiga.numero = 1;
  // valor_nf is filled even in this old document, so the presence of vNF alone must not bring up
  // the reform's columns.
  antiga.valor = antiga.valor_nf = C(1000);
  antiga.finalidade = 1;
  antiga.conciliacao = ccConferida;
  antiga.valor_banco = C(1000);
  antiga.diferenca = C(0);
  r.Documentos.push_back(antiga);
  return r;
}

// A document whose total adds the new taxes to vNF: 100,00 + 0,10 + 0,90 + 1,50 = 102,50. The
// books hold only the 100,00, which gives the difference of 2,50 and the divergent result.
TDocumentoAuditado De2027(std::size_t arquivo) {
  TDocumentoAuditado d;
  d.Arquivo = arquivo;
  d.chave = "K2";
  d.numero = 2;
  d.valor = C(10250);
  d.valor_nf = C(10000);
  d.valor_total = C(10250);
  d.ibs = C(10);
  d.cbs = C(90);
  d.is = C(150);
  d.finalidade = 1;
  // Goes with valor being equal to valor_total above rather than to valor_nf.
  d.PeloVNFTot = true;
  d.conciliacao = ccDivergente;
  d.valor_banco = C(10000);
  d.diferenca = C(250);
  return d;
}

// The first line holds the titles and the others one row each. Every field ends in ";", so an
// empty cell shows as two in a row, and amounts come quoted because of their decimal comma.
std::vector<std::string> Csv(const TTabelaExportavel& t) {
  std::vector<std::string> linhas;
  std::string cabecalho;
  for (const TColuna& c : t.Colunas) cabecalho += c.Titulo + ";";
  linhas.push_back(cabecalho);
  for (const TLinha& l : t.Linhas) {
    std::string linha;
    for (const TCelula& c : l) linha += CampoCsv(c) + ";";
    linhas.push_back(linha);
  }
  return linhas;
}

struct CasoColunas {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* nome;
  // A plain function pointer, so the lambdas of the cases cannot capture anything; each one
  // changes the fresh result it is given.
  void (*preparar)(TResultadoAuditoria&);
  bool comReforma;
};

class ColunasDaReforma : public ::testing::TestWithParam<CasoColunas> {};

TEST_P(ColunasDaReforma, AppearOnlyWhenSomeDocumentCarriesThem) {
  TResultadoAuditoria r = Resultado();
  GetParam().preparar(r);
  EXPECT_EQ(ComDadosDaReforma(r), GetParam().comReforma);
  const TTabelaExportavel t = TabelaDaAuditoria(r, {});
  // The six columns come all together or not at all: 10 without them, 16 with them. No case has
  // EFD data, which would add one more.
  EXPECT_EQ(t.Colunas.size(), GetParam().comReforma ? 16u : 10u);
  // Cells must be left out along with their titles, or the rows would no longer line up with the
  // headings.
  for (const TLinha& l : t.Linhas) EXPECT_EQ(l.size(), t.Colunas.size());
}

// Each case changes one member of the single document. A vNFTot counts even when equal to the
// value (10,00 and 10,00), and so does a tax of one centavo. Of the purposes, 5 and 6 count, while
// 1, 4 and an absent one do not.
INSTANTIATE_TEST_SUITE_P(
    Casos, ColunasDaReforma,
    ::testing::Values(
        CasoColunas{"SemReforma", [](TResultadoAuditoria&) {}, false},
        CasoColunas{"ComVNFTot",
                    [](TResultadoAuditoria& r) { r.Documentos[0].valor_total = C(1000); }, true},
        CasoColunas{"SoComIBS", [](TResultadoAuditoria& r) { r.Documentos[0].ibs = C(1); }, true},
        CasoColunas{"SoComCBS", [](TResultadoAuditoria& r) { r.Documentos[0].cbs = C(1); }, true},
        CasoColunas{"SoComIS", [](TResultadoAuditoria& r) { r.Documentos[0].is = C(1); }, true},
        CasoColunas{"NotaDeCredito", [](TResultadoAuditoria& r) { r.Documentos[0].finalidade = 5; },
                    true},
        CasoColunas{"NotaDeDebito", [](TResultadoAuditoria& r) { r.Documentos[0].finalidade = 6; },
                    true},
        CasoColunas{"Devolucao", [](TResultadoAuditoria& r) { r.Documentos[0].finalidade = 4; },
                    false},
        CasoColunas{"CFe", [](TResultadoAuditoria& r) { r.Documentos[0].finalidade.reset(); },
                    false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TabelaAuditoriaReforma, DocumentsCarryTheReformsColumnsAfterTheOthers) {
  TResultadoAuditoria r = Resultado();
  r.Documentos.push_back(De2027(1));
  // Has neither purpose nor reconciliation. Its row therefore ends in an empty Finalidade and
  // reads "sem banco", although the audit as a whole was made with the books.
  TDocumentoAuditado cfe;
  cfe.Arquivo = 2;
  cfe.chave = "K3";
  cfe.numero = 3;
  cfe.modelo = 59;
  cfe.valor = cfe.valor_nf = C(1590);
  r.Documentos.push_back(cfe);
  // One document with the members is enough to give all rows the columns. The old one fills only
  // vNF and Finalidade, and what it lacks stays empty instead of becoming 0,00.
  EXPECT_EQ(
      Csv(TabelaDaAuditoria(r, {})),
      (std::vector<std::string>{
          "Arquivo;Número;Série;Chave;Situação;Valor;Valor lançado;Diferença;Conciliação;"
          "Mensagem;vNF;vNFTot;IBS;CBS;IS;Finalidade;",
          "pasta/1.xml;1;0;K1;autorizada;\"10,00\";\"10,00\";\"0,00\";conferida;;\"10,00\";;;;;1;",
          "pasta/"
          "2.xml;2;0;K2;autorizada;\"102,50\";\"100,00\";\"2,50\";divergente;;\"100,00\";\"102,"
          "50\";\"0,10\";"
          "\"0,90\";\"1,50\";1;",
          "pasta/3.xml;3;0;K3;autorizada;\"15,90\";;;sem banco;;\"15,90\";;;;;;",
      }));
  // With EFD files the EFD column keeps its place after Mensagem.
  r.Efd.emplace();
  // An empty comparison is enough to bring the EFD column in, since its presence depends on Efd
  // being set and not on what it found.
  const std::vector<std::string> comEfd = Csv(TabelaDaAuditoria(r, {}));
  EXPECT_EQ(comEfd[0],
            "Arquivo;Número;Série;Chave;Situação;Valor;Valor lançado;Diferença;Conciliação;"
            "Mensagem;EFD;vNF;vNFTot;IBS;CBS;IS;Finalidade;");
}

TEST(TabelaAuditoriaReforma, FindingsListTheBookedByVnfAndEveryKindOfAnomaly) {
  TResultadoAuditoria r = Resultado();
  r.Documentos.push_back(De2027(1));
  // Index 1 leads to pasta/2.xml and K2. The amounts end up in the description, as 100,00 and
  // 102,50, and the booked 100,00 also fills the Valor column.
  r.LancadasPeloVnf = {{1, C(10000), C(10250), C(10000)}};
  // The key is taken from the anomaly itself: K3 has no document in this audit and still appears,
  // and an empty key leaves the cell empty. The description is the kind's own label, a colon and
  // the text.
  r.Anomalias = {
      {0, "K1", anVnftotDiferenteEm2026, "vNFTot difere"},
      {1, "", anInutilizacaoComDocumento, "número 7 inutilizado"},
      {2, "K3", anChaveInvalida, "dígito errado"},
      {2, "K3", anCfeSpAposSat, "SAT encerrado"},
  };
  const TTabelaExportavel t = TabelaDeAchados(r, AchadosDaAuditoria(r), {});
  EXPECT_EQ(Csv(t), (std::vector<std::string>{
                        "Achado;Arquivos;Chave;Descrição;Valor;",
                        "Lançadas pelo vNF;pasta/2.xml;K2;\"lançada pelo vNF 100,00, sem o IBS, a "
                        "CBS e o IS do vNFTot 102,50\";\"100,00\";",
                        "Anomalias;pasta/1.xml;K1;vnftot-diferente-em-2026: vNFTot difere;;",
                        "Anomalias;pasta/2.xml;;inutilizacao-com-documento: número 7 inutilizado;;",
                        "Anomalias;pasta/3.xml;K3;chave-invalida: dígito errado;;",
                        "Anomalias;pasta/3.xml;K3;cfe-sp-apos-2025: SAT encerrado;;",
                    }));
  // The order lists every type of finding, including those with no row here, and is indexed by the
  // enum. A new type needs its title at the matching position.
  EXPECT_EQ(t.OrdemSituacoes.size(), kTiposAchado);
  EXPECT_EQ(t.OrdemSituacoes[taLancadaPeloVnf], "Lançadas pelo vNF");
  EXPECT_EQ(t.OrdemSituacoes[taAnomalia], "Anomalias");
}

}  // namespace
