// The reader's frame: the infNFe checks, the version, the single-byte copy
// around the items and reading into a model that already holds values.
#include <gtest/gtest.h>

#include <string>

#include "DocumentoNFe.h"
#include "comum/NomesDeCasos.h"
#include "nfe/NFe.h"
#include "nfe/NFeR.h"
#include "xml/Erros.h"

namespace {

using nfe::TNFe;
using teste::Documento;

// The message of the exception that reading `texto` raises, or "" when none.
std::string MensagemAoLer(TNFe& nfe, std::string_view texto) {
  // The caller's model is filled directly, so whatever was stored before the exception can still
  // be inspected afterwards. Exceptions not derived from Exception pass through and fail the test.
  try {
    nfe.SetXMLString(T(texto));
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

TEST(LeitorNFeQuadro, TakesTheWholeIdWithItsPrefixInEitherQuote) {
  for (const char* abertura :
       {"<infNFe Id=\"NFe%\" versao=\"4.00\">", "<infNFe Id='NFe%' versao='4.00'>",
        "<infNFe versao=\"4.00\" Id='NFe%'>"}) {
    std::string inicio = abertura;
    // The percent sign only marks where the key goes; it is replaced before parsing, so all three
    // shapes of the tag carry the same Id.
    inicio.replace(inicio.find('%'), 1, teste::kChave);
    TNFe nfe;
    EXPECT_TRUE(nfe.SetXMLString(T("<NFe>" + inicio + "</infNFe></NFe>"))) << abertura;
    EXPECT_EQ(nfe.infNFe.ID, T("NFe" + std::string(teste::kChave))) << abertura;
    EXPECT_EQ(nfe.infNFe.Versao(), 4.0) << abertura;
  }
}

// The start tag of infNFe; the groups after it must stay unread.
struct CasoFalha {
  const char* descricao;
  const char* infNFe;
  const char* mensagem;
  const char16_t* idLido;
};

class LeitorNFeFalhas : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(LeitorNFeFalhas, StopsWithTheMessageAndReadsNothingMore) {
  TNFe nfe;
  // The presets 3.1 and 7 differ from the 4.00 and 5 in the text, so any reading past the failed
  // check would show.
  nfe.infNFe.SetVersao(3.1);
  nfe.Ide.nNF = 7;
  const std::string texto =
      std::string("<NFe>") + GetParam().infNFe +
      "<ide><nNF>5</nNF></ide><emit><xNome>E</xNome></emit><total><ICMSTot><vNF>1.00</vNF>"
      "</ICMSTot></total></infNFe></NFe>";
  EXPECT_EQ(MensagemAoLer(nfe, texto), GetParam().mensagem);
  // The Id is stored before it is judged, so a rejected one such as NFeABC remains in the model;
  // the version is stored only once accepted.
  EXPECT_EQ(nfe.infNFe.ID, GetParam().idLido);
  EXPECT_EQ(nfe.infNFe.Versao(), 3.1);
  EXPECT_EQ(nfe.Ide.nNF, 7);
  EXPECT_TRUE(nfe.Emit.xNome.empty());
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency());
}

constexpr const char* kSemId = "Não encontrei o atributo: Id";
constexpr const char* kSemVersao = "Não encontrei o atributo: versao";

void PrintTo(const CasoFalha& c, std::ostream* os) {
  casos::Imprimir(c.descricao, os);
}

// An Id without digits is reported as missing, just like an absent, empty or unclosed one.
// Likewise an empty version, letters, -1 and a number with two decimal marks all give the message
// for an absent version. The Id is checked first, so version cases need a good Id to get that far.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorNFeFalhas,
    ::testing::Values(
        CasoFalha{"IdOfLetters", "<infNFe Id=\"NFeABC\" versao=\"4.00\">", kSemId, u"NFeABC"},
        CasoFalha{"NoId", "<infNFe versao=\"4.00\">", kSemId, u""},
        CasoFalha{"EmptyId", "<infNFe Id=\"\" versao=\"4.00\">", kSemId, u""},
        CasoFalha{"UnclosedId", "<infNFe Id=\"NFe1 versao=4.00>", kSemId, u""},
        CasoFalha{"NoVersion", "<infNFe Id=\"NFe1\">", kSemVersao, u"NFe1"},
        CasoFalha{"EmptyVersion", "<infNFe Id=\"NFe1\" versao=\"\">", kSemVersao, u"NFe1"},
        CasoFalha{"LettersVersion", "<infNFe Id=\"NFe1\" versao=\"quatro\">", kSemVersao, u"NFe1"},
        CasoFalha{"MinusOneVersion", "<infNFe Id=\"NFe1\" versao=\"-1\">", kSemVersao, u"NFe1"},
        CasoFalha{"TwoMarksVersion", "<infNFe Id=\"NFe1\" versao=\"4.0,0\">", kSemVersao, u"NFe1"}),
    [](const auto& info) { return std::string(info.param.descricao); });

TEST(LeitorNFeQuadro, AcceptsACommaAsTheVersionDecimalMark) {
  TNFe nfe;
  nfe.SetXMLString(T("<NFe><infNFe Id=\"NFe1\" versao=\"3,10\"></infNFe></NFe>"));
  EXPECT_EQ(nfe.infNFe.Versao(), 3.1);
}

// The checks look at the attributes, not at the element name, so infCFe passes too. The similarly
// named versaoDadosEnt must not disturb the reading of versao.
TEST(LeitorNFeQuadro, OtherDocumentKindPassesTheChecksWithItsOwnAttributes) {
  TNFe nfe;
  nfe.SetXMLString(
      T("<CFe><infCFe Id=\"CFe35170108723218000186599000040190000241114257\" versao=\"0.07\" "
        "versaoDadosEnt=\"0.07\"><ide><nCFe>1</nCFe></ide><emit><xNome>LOJA</xNome></emit>"
        "</infCFe></CFe>"));
  EXPECT_EQ(nfe.infNFe.ID, u"CFe35170108723218000186599000040190000241114257");
  EXPECT_EQ(nfe.infNFe.Versao(), 0.07);
  EXPECT_EQ(nfe.Emit.xNome, u"LOJA");
}

TEST(LeitorNFeQuadro, GroupsAfterTheItemsSeeTheTextBackFromTheSingleByteCopy) {
  TNFe nfe;
  // The reader is driven directly because the test needs its text after the run. Passing through
  // the single-byte copy turns Ω, which has no place there, into a question mark, while €
  // survives. The issuer's name is read before that conversion and keeps its Ω.
  nfe::TNFeR leitor(nfe);
  leitor.Leitor().SetArquivo(Documento(
      "4.00", "<emit><xNome>Ω LTDA</xNome></emit><infAdic><infCpl>Ω €</infCpl></infAdic>"));
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(nfe.Emit.xNome, u"Ω LTDA");  // read before the items
  EXPECT_NE(leitor.Leitor().Arquivo().find(u"<infCpl>? €</infCpl>"), Texto::npos);
}

TEST(LeitorNFeQuadro, WritesOverTheModelWithoutResettingIt) {
  TNFe nfe;
  nfe.Emit.xNome = u"ANTES";
  nfe.Retirada.xNome = u"FICA";
  nfe.autXML.New().CNPJCPF = u"111";
  nfe.SetXMLString(Documento("4.00", "<emit><CNPJ>1</CNPJ></emit>"));
  EXPECT_TRUE(nfe.Emit.xNome.empty());     // present group: absent tag assigned
  EXPECT_EQ(nfe.Retirada.xNome, u"FICA");  // absent group untouched
  EXPECT_EQ(nfe.autXML.Count(), 0u);       // emptied whether or not present
}

// There is no rollback: nNF comes before the bad date and stays in the model, while tpNF comes
// after it and is never reached, so it keeps tnEntrada although the text says 1.
TEST(LeitorNFeQuadro, AMalformedDateStopsTheReadingKeepingWhatWasRead) {
  TNFe nfe;
  EXPECT_THROW(nfe.SetXMLString(Documento(
                   "4.00", "<ide><nNF>9</nNF><dhEmi>17/05/2024</dhEmi><tpNF>1</tpNF></ide>")),
               EConvertError);
  EXPECT_EQ(nfe.Ide.nNF, 9);
  EXPECT_EQ(nfe.Ide.tpNF, tnEntrada);
}

}  // namespace
