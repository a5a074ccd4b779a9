// Events that do not cancel, cancellations kept within their environment,
// files of other fiscal systems (CT-e, MDF-e, NFS-e) that hold NF-e keys or
// event codes of their own, and a homologated voiding covering a number that
// has a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "apoio/OutrosSistemas.h"
#include "auditoria/Auditoria.h"
#include "auditoria/LeituraArquivo.h"

namespace {

using namespace auditoria;
using namespace docs;

// Checks how event files are classified and which of them touch a document, first one text at a
// time and then through a whole audit. The parameterized cases hand a text to TLeitorArquivos and
// compare its type, message and events; the other tests write files into a docs::Pasta and run
// AuditarPasta over it. K55, series 3 number 7, is the key most of them share, so whether an event
// or a voiding reaches the note depends on its code, environment, series and range rather than on
// a different key.
const std::string K55 = Chave(55, 3, 7);

// What one event read from a file must hold. It is filled by position, so the order of the fields
// matters to the tables in Casos.
struct EventoEsperado {
  std::string tpEvento;
  std::string chNFe;
  std::string descricao;
  // Production (1) unless a case says otherwise; only cancelamento_em_homologacao gives the fourth
  // value, 2.
  int ambiente = 1;
};

// One text and what the reader must make of it. An absent mensagem demands that the file carry no
// message, and an empty eventos that no event come out of it.
struct Caso {
  const char* nome;
  std::string conteudo;
  TTipoArquivo tipo;
  std::optional<std::string> mensagem;
  std::vector<EventoEsperado> eventos;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

// The code alone does not decide the type: 110112 is a cancellation in an NF-e event but the
// closing of a manifest in an MDF-e one, which must come out as tqDesconhecido with no events. An
// unlisted code such as 999999 is still an event, with an empty description. Other fiscal systems
// get a message naming them, while XML of no known kind gets none.
std::vector<Caso> Casos() {
  const std::string naoNFe = ": não é NF-e";
  const std::string naoEvento = ": não é evento de NF-e";
  return {
      {"cancelamento_de_evento_110001",
       EventoNFe(K55, "110001"),
       tqEvento,
       std::nullopt,
       {{"110001", K55, "Cancelamento de Evento"}}},
      {"reforma_112110_do_emitente",
       EventoNFe(K55, "112110"),
       tqEvento,
       std::nullopt,
       {{"112110", K55,
         "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente"}}},
      {"reforma_211120_do_destinatario",
       EventoNFe(K55, "211120"),
       tqEvento,
       std::nullopt,
       {{"211120", K55, "Destinação de item para consumo pessoal"}}},
      {"reforma_212120_do_fisco",
       EventoNFe(K55, "212120"),
       tqEvento,
       std::nullopt,
       {{"212120", K55,
         "Manifestação do Fisco sobre pedido de transferência de crédito de CBS em operações de "
         "sucessão"}}},
      {"cancelamento_110111",
       EventoNFe(K55, "110111"),
       tqEventoCancelamento,
       std::nullopt,
       {{"110111", K55, "Cancelamento"}}},
      {"cancelamento_em_homologacao",
       EventoNFe(K55, "110112", 2),
       tqEventoCancelamento,
       std::nullopt,
       {{"110112", K55, "Cancelamento por substituição", 2}}},
      {"codigo_nao_listado_sem_descricao",
       EventoNFe(K55, "999999"),
       tqEvento,
       std::nullopt,
       {{"999999", K55, ""}}},
      // The NF-e's key comes first; its details name a CT-e's.
      {"evento_de_nfe_que_cita_um_cte",
       EventoNFe(K55, "610600", 1, 1,
                 "<descEvento>CT-e Autorizado</descEvento><CTe><chCTe>" + KCTe + "</chCTe></CTe>"),
       tqEvento,
       std::nullopt,
       {{"610600", K55, ""}}},
      {"cte_com_as_nfe_transportadas",
       CTe(K55),
       tqDesconhecido,
       "CT-e (conhecimento de transporte eletrônico)" + naoNFe,
       {}},
      {"mdfe_com_as_nfe_transportadas",
       MDFe(K55),
       tqDesconhecido,
       "MDF-e (manifesto eletrônico de documentos fiscais)" + naoNFe,
       {}},
      {"encerramento_de_mdfe_110112",
       EncerramentoMDFe(),
       tqDesconhecido,
       "Evento de MDF-e" + naoEvento,
       {}},
      {"inclusao_de_dfe_no_mdfe",
       InclusaoDFeMDFe(K55),
       tqDesconhecido,
       "Evento de MDF-e" + naoEvento,
       {}},
      {"resposta_de_mdfe_sem_chave",
       RejeicaoMDFe(),
       tqDesconhecido,
       "Evento de MDF-e" + naoEvento,
       {}},
      {"cancelamento_de_cte", CancelamentoCTe(), tqDesconhecido, "Evento de CT-e" + naoEvento, {}},
      {"cancelamento_de_nfse",
       EventoCancelamentoNFSe(),
       tqDesconhecido,
       "Evento de NFS-e" + naoEvento,
       {}},
      {"pedido_de_cancelamento_de_nfse",
       Declaracao() + PedidoCancelamentoNFSe(),
       tqDesconhecido,
       "Evento de NFS-e" + naoEvento,
       {}},
      {"nfse", NFSe(), tqDesconhecido, "NFS-e (nota fiscal de serviço eletrônica)" + naoNFe, {}},
      {"xml_de_outra_coisa", "<?xml version=\"1.0\"?><pedido/>", tqDesconhecido, std::nullopt, {}},
  };
}

// The plain TESTs that reuse this name do not clash with the fixture, because the parameterized
// ones are registered under "Arquivos/OutrosEventos".
class OutrosEventos : public ::testing::TestWithParam<Caso> {};

TEST_P(OutrosEventos, KindMessageAndEvents) {
  const Caso& c = GetParam();
  TLeitorArquivos leitor;
  TLeituraArquivo r = leitor.Ler(TFonte{"x.xml", "", "x.xml"}, c.conteudo);
  // Comparing names instead of enum values makes a failure readable, and the std::string on one
  // side makes it a comparison of text, not of pointers. The reader's error, if there is one, is
  // added to the message.
  EXPECT_EQ(Nome(r.Arquivo.Tipo), std::string(Nome(c.tipo))) << r.Arquivo.Erro.value_or("");
  EXPECT_EQ(r.Arquivo.Mensagem, c.mensagem);
  EXPECT_FALSE(r.Arquivo.Erro);
  EXPECT_TRUE(r.Documentos.empty());
  // Stops here on a different count, since the loop indexes both lists by the same i.
  ASSERT_EQ(r.Arquivo.Eventos.size(), c.eventos.size());
  for (std::size_t i = 0; i < c.eventos.size(); ++i) {
    const TEvento& e = r.Arquivo.Eventos[i];
    EXPECT_EQ(e.tpEvento, c.eventos[i].tpEvento);
    EXPECT_EQ(e.chNFe, c.eventos[i].chNFe);
    EXPECT_EQ(e.descricao, c.eventos[i].descricao);
    EXPECT_EQ(e.ambiente, c.eventos[i].ambiente);
    EXPECT_EQ(e.cStat, 135);  // request and answer merged
  }
}

// The name becomes part of the test's name, so each nome must be unique and made only of ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Arquivos, OutrosEventos, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// An answer of another environment than its request is not its answer.
TEST(OutrosEventos, AnswerOfAnotherEnvironmentStandsAlone) {
  TLeitorArquivos leitor;
  // The last two arguments are the environments of the request and of the answer. With 1 and 2
  // they are not merged: the request stays with cStat 0, as nothing answered it, and the answer is
  // an event of its own with 135.
  TLeituraArquivo r = leitor.Ler(TFonte{"x.xml", "", "x.xml"}, EventoNFe(K55, "110111", 1, 2));
  ASSERT_EQ(r.Arquivo.Eventos.size(), 2u);
  EXPECT_EQ(r.Arquivo.Eventos[0].ambiente, 1);
  EXPECT_EQ(r.Arquivo.Eventos[0].cStat, 0);
  EXPECT_EQ(r.Arquivo.Eventos[1].ambiente, 2);
  EXPECT_EQ(r.Arquivo.Eventos[1].cStat, 135);
}

// Lists and reads the folder anew on each call, so a test can add a file and audit again.
TResultadoAuditoria AuditarPasta(const docs::Pasta& p) {
  return Auditar(ListarFontes({p.Caminho()}, false));
}

// Being declared in this namespace, it hides the docs::Nota of the using directive, whose
// parameters would also accept these four arguments. Inside the file the plain name is this one,
// and the other has to be written with docs::.
std::string Nota(const std::string& chave, int serie, long numero, int tpAmb) {
  docs::NFe n = docs::Nota(chave, 55, serie, numero);
  // The access key has no field for the environment, so notes of production and of homologation
  // can carry the same K55 and differ in tpAmb alone.
  n.tpAmb = tpAmb;
  return docs::TextoNFe(n);
}

// Environments of the note, of the event's request and of its answer, 1 for production and 2 for
// homologation, and whether the note ends up cancelled.
struct Ambientes {
  const char* nome;
  int documento;
  int evento;
  int resposta;
  bool cancela;
};

void PrintTo(const Ambientes& c, std::ostream* os) {
  *os << c.nome;
}

class CancelamentoPorAmbiente : public ::testing::TestWithParam<Ambientes> {};

TEST_P(CancelamentoPorAmbiente, OnlyWithinOneEnvironment) {
  const Ambientes& c = GetParam();
  docs::Pasta p;
  p.Escrever("a_nfe.xml", Nota(K55, 3, 7, c.documento));
  p.Escrever("b_canc.xml", EventoNFe(K55, "110111", c.evento, c.resposta));
  TResultadoAuditoria r = AuditarPasta(p);
  ASSERT_EQ(r.Documentos.size(), 1u);
  const TDocumentoAuditado& d = r.Documentos[0];
  EXPECT_EQ(Nome(d.situacao), std::string(c.cancela ? "cancelada" : "autorizada"));
  // The evidence must come and go with the cancellation: a note left authorized may not point to
  // the event that failed to cancel it.
  EXPECT_EQ(d.evidencia.has_value(), c.cancela);
  // A cancellation of the other environment has no document in the folders.
  EXPECT_EQ(r.EventosSemDocumento.size(), c.cancela ? 0u : 1u);
  for (const TEventoSemDocumento& e : r.EventosSemDocumento) EXPECT_EQ(e.chave, K55);
}

// The last case splits its event in two, a production request without an answer and a homologation
// answer. Neither cancels the note, and the list of events without a document must still hold one
// entry, not two.
INSTANTIATE_TEST_SUITE_P(
    Ambientes, CancelamentoPorAmbiente,
    ::testing::Values(Ambientes{"producao_cancela_producao", 1, 1, 1, true},
                      Ambientes{"homologacao_cancela_homologacao", 2, 2, 2, true},
                      Ambientes{"homologacao_nao_cancela_producao", 1, 2, 2, false},
                      Ambientes{"producao_nao_cancela_homologacao", 2, 1, 1, false},
                      Ambientes{"resposta_de_homologacao_nao_cancela_producao", 1, 1, 2, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// A retEvento inside the document's own file links by environment too.
TEST(CancelamentoPorAmbiente, AppendedAnswerOfTheTestEnvironment) {
  docs::Pasta p;
  docs::NFe n = docs::Nota(K55, 55, 3, 7);
  // Apart from tpAmb 2, this answer has all that a registered cancellation of the note needs:
  // cStat 135, type 110111 and the note's own key. A link made by key alone would therefore show
  // up as a cancelled note.
  n.depoisDoProtocolo =
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat><chNFe>" + K55 +
      "</chNFe><tpEvento>110111</tpEvento></infEvento></retEvento>";
  p.Escrever("a.xml", docs::TextoNFe(n));
  TResultadoAuditoria r = AuditarPasta(p);
  ASSERT_EQ(r.Documentos.size(), 1u);
  EXPECT_EQ(r.Documentos[0].situacao, stAutorizada);
}

// None of these cancels, nor is listed as a cancellation without its document.
TEST(OutrosEventos, NeitherCancelsNorLacksADocument) {
  docs::Pasta p;
  p.Escrever("a_nfe.xml", Nota(K55, 3, 7, 1));
  p.Escrever("b_110001.xml", EventoNFe(K55, "110001"));
  p.Escrever("c_reforma.xml", EventoNFe(K55, "211128"));
  p.Escrever("d_encerramento.xml", EncerramentoMDFe());
  // This file and the next carry K55 inside them, so taking either for an NF-e file because of the
  // key would disturb the counts below.
  p.Escrever("e_mdfe.xml", MDFe(K55));
  p.Escrever("f_cte.xml", CTe(K55));
  p.Escrever("g_nfse.xml", EventoCancelamentoNFSe());
  TResultadoAuditoria r = AuditarPasta(p);
  ASSERT_EQ(r.Documentos.size(), 1u);
  EXPECT_EQ(r.Documentos[0].situacao, stAutorizada);
  EXPECT_TRUE(r.EventosSemDocumento.empty());
  EXPECT_TRUE(r.Erros.empty());
  // The two events are b and c; d to g, from other systems, are the four unknown files.
  EXPECT_EQ(r.Totais.Arquivos[tqEvento], 2u);
  EXPECT_EQ(r.Totais.Arquivos[tqDesconhecido], 4u);
  EXPECT_EQ(r.Totais.Arquivos[tqEventoCancelamento], 0u);
}

// Hides docs::Inutilizacao in the same way as Nota above, hence the qualified call. An absent
// cStat gives the request without an answer.
std::string Inutilizacao(int serie, long inicio, long fim, int tpAmb, std::optional<int> cStat) {
  std::string v = docs::Inutilizacao(55, serie, inicio, fim, cStat);
  const std::string campo = "<tpAmb>" + std::to_string(tpAmb) + "</tpAmb>";
  // Changes each tpAmb in the text, so that request and answer agree. The search resumes after the
  // inserted text; otherwise a tpAmb of 1, replaced by itself, would be found again forever. The
  // 16 is the length of "<tpAmb>1</tpAmb>".
  for (std::size_t p = 0; (p = v.find("<tpAmb>1</tpAmb>", p)) != std::string::npos;
       p += campo.size())
    v.replace(p, 16, campo);
  return v;
}

// The test sorts the keys it finds before comparing, so chaves must be listed in ascending order.
struct Voiding {
  const char* nome;
  std::string inutilizacao;
  std::vector<std::string> chaves;  // of the documents it covers
};

void PrintTo(const Voiding& c, std::ostream* os) {
  *os << c.nome;
}

const std::string K5 = docs::Chave(55, 3, 5);
const std::string K9 = docs::Chave(55, 3, 9);

// The notes are 5, 7 and 9 of series 3 in production. A range of 6 to 8 covers only 7, and 5 to 9
// includes both ends; each later case changes one condition, the answer, series, range or
// environment, and must cover nothing.
std::vector<Voiding> Inutilizacoes() {
  return {
      {"cobre_um_documento", Inutilizacao(3, 6, 8, 1, 102), {K55}},
      {"cobre_as_pontas_da_faixa", Inutilizacao(3, 5, 9, 1, 102), {K5, K55, K9}},
      {"nao_homologada", Inutilizacao(3, 5, 9, 1, 241), {}},
      {"so_o_pedido", Inutilizacao(3, 5, 9, 1, std::nullopt), {}},
      {"outra_serie", Inutilizacao(4, 5, 9, 1, 102), {}},
      {"fora_da_faixa", Inutilizacao(3, 10, 20, 1, 102), {}},
      {"homologacao_nao_cobre_producao", Inutilizacao(3, 5, 9, 2, 102), {}},
  };
}

class InutilizacaoComDocumento : public ::testing::TestWithParam<Voiding> {};

TEST_P(InutilizacaoComDocumento, AnomalyPerCoveredDocument) {
  const Voiding& c = GetParam();
  docs::Pasta p;
  p.Escrever("a5.xml", Nota(K5, 3, 5, 1));
  p.Escrever("a7.xml", Nota(K55, 3, 7, 1));
  p.Escrever("a9.xml", Nota(K9, 3, 9, 1));
  p.Escrever("b_inut.xml", c.inutilizacao);
  TResultadoAuditoria r = AuditarPasta(p);
  std::vector<std::string> chaves;
  for (const TAnomalia& a : r.Anomalias) {
    // Other kinds of anomaly are passed over, so these cases depend only on the voidings.
    if (a.tipo != anInutilizacaoComDocumento) continue;
    chaves.push_back(a.chave);
    // The anomaly points to the file of the voiding, not to that of the note it covers.
    EXPECT_EQ(std::filesystem::path(r.Arquivos[a.Arquivo].Fonte.Nome).filename(), "b_inut.xml");
    // Holds for each case that gets here, since the voiding of series 4 must yield no anomaly of
    // this kind.
    EXPECT_NE(a.mensagem.find("série 3"), std::string::npos) << a.mensagem;
  }
  std::sort(chaves.begin(), chaves.end());
  EXPECT_EQ(chaves, c.chaves);
}

INSTANTIATE_TEST_SUITE_P(Faixas, InutilizacaoComDocumento, ::testing::ValuesIn(Inutilizacoes()),
                         [](const auto& info) { return std::string(info.param.nome); });

// Environments have to be equal, not both production: a homologation voiding does cover a
// homologation note. The range 7 to 7 also checks that a single number is covered.
TEST(InutilizacaoComDocumento, TestEnvironmentVoidingAndDocument) {
  docs::Pasta p;
  p.Escrever("a7.xml", Nota(K55, 3, 7, 2));
  p.Escrever("b_inut.xml", Inutilizacao(3, 7, 7, 2, 102));
  TResultadoAuditoria r = AuditarPasta(p);
  ASSERT_EQ(r.Anomalias.size(), 1u);
  EXPECT_EQ(r.Anomalias[0].tipo, anInutilizacaoComDocumento);
  EXPECT_EQ(r.Anomalias[0].chave, K55);
  EXPECT_EQ(r.Anomalias[0].mensagem,
            "A inutilização homologada dos números 7 a 7 (modelo 55, série 3) cobre o documento de "
            "número 7");
}

// A voiding of the test environment leaves a production gap missing.
TEST(InutilizacaoComDocumento, TestEnvironmentVoidingCoversNoProductionGap) {
  docs::Pasta p;
  p.Escrever("a5.xml", Nota(K5, 3, 5, 1));
  p.Escrever("a9.xml", Nota(K9, 3, 9, 1));
  // Notes 5 and 9 leave 6 to 8 missing, exactly the range voided here, so the environment is all
  // that keeps the gap from being credited.
  p.Escrever("b_teste.xml", Inutilizacao(3, 6, 8, 2, 102));
  TResultadoAuditoria r = AuditarPasta(p);
  ASSERT_EQ(r.Lacunas.size(), 1u);
  EXPECT_EQ(r.Lacunas[0].inicio, 6);
  EXPECT_EQ(r.Lacunas[0].fim, 8);
  EXPECT_FALSE(r.Lacunas[0].Inutilizada);
  // The same range voided in production turns that one gap into a voided one, without splitting it
  // or removing it from the list.
  p.Escrever("c_producao.xml", Inutilizacao(3, 6, 8, 1, 102));
  r = AuditarPasta(p);
  ASSERT_EQ(r.Lacunas.size(), 1u);
  EXPECT_TRUE(r.Lacunas[0].Inutilizada);
}

}  // namespace
