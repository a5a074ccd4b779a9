// Each shape a real folder holds is classified by its content and gives
// the documents, events, voiding or summary it carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "auditoria/LeituraArquivo.h"
#include "comum/NomesDeCasos.h"

namespace {

using namespace auditoria;

// The three arguments are model, series and number, the same values passed to docs::Nota beside
// the key. K1 and K2 differ only in the number, so a mixed-up key in a test that uses both shows
// at once.
const std::string K1 = docs::Chave(65, 1, 101);
const std::string K2 = docs::Chave(65, 1, 102);
const std::string K55 = docs::Chave(55, 3, 7);
// The model, 59, follows the 14-digit CNPJ in this key, and the next nine digits, 900004019, are
// the series expected further down. KCanc shares both but is a different key, which lets a test
// tell the cancellation's own key from the key of the sale it cancels.
const std::string KCFe = "35240611222333000181599000040190010010070079";
const std::string KCanc = "35240611222333000181599000040190020010140074";

// Builds a new reader on each call, so nothing one content leaves in the reader can reach the
// next. The source name is fixed, so two results from this helper can differ only through the
// bytes.
TLeituraArquivo Ler(const std::string& bytes) {
  TLeitorArquivos leitor;
  return leitor.Ler(TFonte{"x.xml", "", "x.xml"}, bytes);
}

// cStat stays 0 when the event has no answer from the authority, as in the evento_sem_retorno row.
struct EventoEsperado {
  std::string tpEvento;
  std::string chNFe;
  int cStat = 0;
};

// One row of the table. tipo also settles whether an error text is expected, and nome becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct Caso {
  const char* nome;
  std::string conteudo;
  TTipoArquivo tipo;
  std::size_t documentos;
  std::vector<EventoEsperado> eventos;
};

// Puts the event's answer after the protocol, inside the note's own file. The row expects both
// results from one read: the file still counts as one NFC-e, and the cancellation event is listed
// too.
std::string NFeComRetEvento() {
  docs::NFe n = docs::Nota(K1);
  n.depoisDoProtocolo = docs::RetornoEvento(K1, "110111", 135);
  return docs::TextoNFe(n);
}

// Both notes are built without a protocol. The row expects two documents from this single file.
std::string Lote() {  // enviNFe with two documents
  return "<enviNFe versao=\"4.00\"><idLote>1</idLote>" +
         docs::TextoNFe(docs::Nota(K1, 65, 1, 101, std::nullopt), false) +
         docs::TextoNFe(docs::Nota(K2, 65, 1, 102, std::nullopt), false) + "</enviNFe>";
}

// The event code picks the kind: 110111 and 110112 give tqEventoCancelamento, while 110110 gives
// the general tqEvento. Well-formed XML that is not fiscal is tqDesconhecido and carries no error,
// whereas plain text, empty content and a note cut at 300 bytes are tqErro.
std::vector<Caso> Casos() {
  return {
      {"nfce_autorizada", docs::TextoNFe(docs::Nota(K1)), tqNFCe, 1, {}},
      {"nfe_modelo_55", docs::TextoNFe(docs::Nota(K55, 55, 3, 7)), tqNFe, 1, {}},
      {"nfe_com_retEvento", NFeComRetEvento(), tqNFCe, 1, {{"110111", K1, 135}}},
      {"lote_enviNFe", Lote(), tqNFCe, 2, {}},
      {"procEventoNFe_cancelamento",
       docs::ProcEvento(K1, "110111", 135),
       tqEventoCancelamento,
       0,
       {{"110111", K1, 135}}},
      {"cancelamento_por_substituicao",
       docs::ProcEvento(K1, "110112", 155),
       tqEventoCancelamento,
       0,
       {{"110112", K1, 155}}},
      {"evento_sem_retorno",
       docs::PedidoEvento(K1, "110111"),
       tqEventoCancelamento,
       0,
       {{"110111", K1, 0}}},
      {"retEvento_sozinho",
       docs::RetornoEvento(K1, "110111", 135),
       tqEventoCancelamento,
       0,
       {{"110111", K1, 135}}},
      {"carta_de_correcao",
       docs::ProcEvento(K1, "110110", 135),
       tqEvento,
       0,
       {{"110110", K1, 135}}},
      {"cfe_venda", docs::TextoCFe({KCFe}), tqCFe, 1, {}},
      {"cfe_concatenados",
       docs::TextoCFeSemDeclaracao({KCFe}) + docs::TextoCFeSemDeclaracao({K2, 2}),
       tqCFe,
       2,
       {}},
      {"cfe_cancelamento", docs::CFeCanc(KCanc, KCFe), tqCFeCancelamento, 0, {}},
      {"inutilizacao", docs::Inutilizacao(65, 1, 5, 9), tqInutilizacao, 0, {}},
      {"resumo_nfe", docs::ResNFe(K1), tqResumo, 0, {}},
      {"resumo_evento", docs::ResEvento(K1, "110111"), tqResumo, 0, {}},
      {"xml_nao_fiscal",
       "<?xml version=\"1.0\"?><pedido><item>1</item></pedido>",
       tqDesconhecido,
       0,
       {}},
      {"nao_xml", "isto não é XML", tqErro, 0, {}},
      {"vazio", "", tqErro, 0, {}},
      {"nfe_truncada", docs::TextoNFe(docs::Nota(K1)).substr(0, 300), tqErro, 0, {}},
  };
}

class Classificacao : public ::testing::TestWithParam<Caso> {};

TEST_P(Classificacao, KindDocumentsAndEvents) {
  const Caso& c = GetParam();
  TLeituraArquivo r = Ler(c.conteudo);
  // The kinds are compared as text so that a failure prints their names, followed by the reader's
  // error if there is one. The std::string on one side makes the comparison go by content even if
  // Nome returns a char pointer.
  EXPECT_EQ(Nome(r.Arquivo.Tipo), std::string(Nome(c.tipo))) << r.Arquivo.Erro.value_or("");
  EXPECT_EQ(r.Arquivo.Documentos, c.documentos);
  // The count kept for the file and the list of documents are separate results and must agree, for
  // example 2 and 2 for the lote_enviNFe row.
  EXPECT_EQ(r.Documentos.size(), c.documentos);
  // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(r.Arquivo.Eventos.size(), c.eventos.size());
  for (std::size_t i = 0; i < c.eventos.size(); ++i) {
    EXPECT_EQ(r.Arquivo.Eventos[i].tpEvento, c.eventos[i].tpEvento);
    EXPECT_EQ(r.Arquivo.Eventos[i].chNFe, c.eventos[i].chNFe);
    EXPECT_EQ(r.Arquivo.Eventos[i].cStat, c.eventos[i].cStat);
  }
  // Works in both directions: an error text must come with tqErro and must be absent for every
  // other kind, tqDesconhecido included.
  EXPECT_EQ(r.Arquivo.Erro.has_value(), c.tipo == tqErro);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
  casos::Imprimir(c.nome, os);
}

// The prefix makes this suite Formas/Classificacao. That keeps it apart from the plain
// Classificacao tests below, which use another fixture class; GoogleTest rejects two fixture
// classes in one suite.
INSTANTIATE_TEST_SUITE_P(Formas, Classificacao, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// The name announces a cancellation event while the bytes hold a CF-e sale, and the kind must
// follow the bytes.
TEST(Classificacao, NameNeverDecides) {
  TLeitorArquivos leitor;
  TLeituraArquivo r = leitor.Ler(TFonte{"procEventoNFe-110111.xml", "", "procEventoNFe-110111.xml"},
                                 docs::TextoCFe({KCFe}));
  EXPECT_EQ(r.Arquivo.Tipo, tqCFe);
}

TEST(Classificacao, DocumentFieldsAsTheReconciliationReadsThem) {
  docs::NFe n = docs::Nota(K55, 55, 3, 7);
  // Four decimals show that the total is not rounded to cents on the way to ToString4.
  n.vNF = "1234.5678";
  n.tpAmb = 2;
  TLeituraArquivo r = Ler(docs::TextoNFe(n));
  ASSERT_EQ(r.Documentos.size(), 1u);
  const TDocumentoAuditado& d = r.Documentos[0];
  EXPECT_EQ(d.chave, K55);
  EXPECT_EQ(d.cnpj_emitente, docs::kCnpj);
  EXPECT_EQ(d.modelo, 55);
  EXPECT_EQ(d.serie, 3);
  EXPECT_EQ(d.numero, 7);
  EXPECT_EQ(d.emissao, EncodeDate(2024, 6, 10));
  EXPECT_EQ(d.ambiente, 2);
  EXPECT_EQ(d.valor.ToString4(), "1234.5678");
  EXPECT_EQ(d.situacao, stAutorizada);
  EXPECT_EQ(d.cStat, 100);

  // The number must come from the document's content: 42 is given here, while the key carries
  // 001001 after the series. The total 7.05 comes back padded as 7.0500.
  TLeituraArquivo c = Ler(docs::TextoCFe({KCFe, 42, "7.05", 1}));
  ASSERT_EQ(c.Documentos.size(), 1u);
  EXPECT_EQ(c.Documentos[0].chave, KCFe);
  EXPECT_EQ(c.Documentos[0].modelo, 59);
  EXPECT_EQ(c.Documentos[0].serie, 900004019);
  EXPECT_EQ(c.Documentos[0].numero, 42);
  EXPECT_EQ(c.Documentos[0].emissao, EncodeDate(2024, 6, 10));
  EXPECT_EQ(c.Documentos[0].ambiente, 1);
  EXPECT_EQ(c.Documentos[0].valor.ToString4(), "7.0500");
}

// The protocol's cStat decides what the document alone says.
TEST(Classificacao, SituationFromTheProtocol) {
  // 999 stands for a code outside the listed groups and falls to stOutra. A note with no protocol
  // has its own situation, and its cStat reads as 0.
  const std::pair<std::optional<int>, TSituacao> casos[] = {
      {100, stAutorizada},
      {150, stAutorizada},
      {101, stCancelada},
      {151, stCancelada},
      {110, stDenegada},
      {205, stDenegada},
      {301, stDenegada},
      {302, stDenegada},
      {303, stDenegada},
      {999, stOutra},
      {std::nullopt, stSemProtocolo},
  };
  for (const auto& [cStat, situacao] : casos) {
    TLeituraArquivo r = Ler(docs::TextoNFe(docs::Nota(K1, 65, 1, 1, cStat)));
    ASSERT_EQ(r.Documentos.size(), 1u);
    EXPECT_EQ(Nome(r.Documentos[0].situacao), std::string(Nome(situacao))) << cStat.value_or(0);
    EXPECT_EQ(r.Documentos[0].cStat, cStat.value_or(0));
  }
}

TEST(Classificacao, VoidingRangeAndAnswer) {
  // The arguments are model, series, first number and last number. Series 2 differs from the
  // series 1 used elsewhere, so a value mixed up with another field would show.
  TLeituraArquivo r = Ler(docs::Inutilizacao(65, 2, 5, 9));
  ASSERT_TRUE(r.Arquivo.Inutilizacao);
  const TInutilizacao& v = *r.Arquivo.Inutilizacao;
  EXPECT_EQ(v.CNPJ, docs::kCnpj);
  EXPECT_EQ(v.modelo, 65);
  EXPECT_EQ(v.serie, 2);
  EXPECT_EQ(v.nNFIni, 5);
  EXPECT_EQ(v.nNFFin, 9);
  EXPECT_EQ(v.ano, 24);
  EXPECT_EQ(v.cStat, 102);
  EXPECT_TRUE(v.Homologada());
  // With no answer the voiding is still read from the request, but cStat is 0 and it does not
  // count as granted.
  TLeituraArquivo pedido = Ler(docs::Inutilizacao(65, 2, 5, 9, std::nullopt));
  ASSERT_TRUE(pedido.Arquivo.Inutilizacao);
  EXPECT_EQ(pedido.Arquivo.Inutilizacao->cStat, 0);
  EXPECT_FALSE(pedido.Arquivo.Inutilizacao->Homologada());
}

TEST(Classificacao, KeysNamedBySummariesAndSaleCancellations) {
  EXPECT_EQ(Ler(docs::ResNFe(K1)).Arquivo.Chaves, std::vector<std::string>{K1});
  TLeituraArquivo e = Ler(docs::ResEvento(K2, "110111"));
  EXPECT_EQ(e.Arquivo.Chaves, std::vector<std::string>{K2});
  EXPECT_EQ(e.Arquivo.tpEvento, "110111");
  // The key reported is the cancelled sale's, KCFe, and not KCanc, the key of the cancellation
  // itself.
  EXPECT_EQ(Ler(docs::CFeCanc(KCanc, KCFe)).Arquivo.Chaves, std::vector<std::string>{KCFe});
}

TEST(Classificacao, ErrorsCarryTheReadersMessages) {
  EXPECT_EQ(Ler(docs::TextoNFe(docs::Nota(K1)).substr(0, 300)).Arquivo.Erro,
            "Argument out of range");
  // A date the reader cannot convert stops that document, with the reader's message.
  docs::NFe n = docs::Nota(K1);
  // Month 13 and day 45 make only the date invalid; the XML stays well formed. The whole file
  // still becomes tqErro and yields no document.
  n.dhEmi = "2024-13-45T10:00:00-03:00";
  TLeituraArquivo r = Ler(docs::TextoNFe(n));
  EXPECT_EQ(r.Arquivo.Tipo, tqErro);
  ASSERT_TRUE(r.Arquivo.Erro);
  EXPECT_FALSE(r.Arquivo.Erro->empty());
  EXPECT_TRUE(r.Documentos.empty());
}

// A UTF-8 byte-order mark or UTF-16 do not hide what a file holds.
TEST(Classificacao, EncodingsOfTheReaders) {
  std::string comBom = "\xEF\xBB\xBF" + docs::Inutilizacao(65, 1, 5, 9);
  EXPECT_EQ(Ler(comBom).Arquivo.Tipo, tqInutilizacao);
  std::string evento = docs::ProcEvento(K1, "110111", 135);
  std::string utf16 = "\xFF\xFE";
  // Follows each byte with a zero byte, which is valid little-endian UTF-16 only while the event
  // text is plain ASCII. The zero is appended as a char, since a "\0" literal would add nothing.
  for (char c : evento) {
    utf16 += c;
    utf16 += '\0';
  }
  TLeituraArquivo r = Ler(utf16);
  EXPECT_EQ(r.Arquivo.Tipo, tqEventoCancelamento);
  ASSERT_EQ(r.Arquivo.Eventos.size(), 1u);
  EXPECT_EQ(r.Arquivo.Eventos[0].chNFe, K1);
}

}  // namespace
