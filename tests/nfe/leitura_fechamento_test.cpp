// The groups after the totals: transport, billing, payments, additional
// information, export, purchase, sugar cane, technical contact, signature,
// NFC-e supplement and authorisation protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio_itens_fechamento.h"
#include "xml/DataHora.h"
#include "xml/Erros.h"

namespace {

using apoio::Carregar;
using apoio::Documento;
using apoio::Item;
using apoio::U8;
using apoio::V;

// Ler hands out a reference to the note loaded into componente_, so the component is a member and
// outlives the references a test takes from it. gtest builds a new fixture for each test, so two
// tests that load the same XML still work on separate models.
class Fechamento : public ::testing::Test {
 protected:
  const nfe::TNFe& Ler(const char* fixture) {
    return Carregar(componente_, apoio::LerBytes(apoio::Fixture(fixture)));
  }
  nfe::TComponenteNFe componente_;
};

TEST_F(Fechamento, NFCe400ComDetPagECartao) {
  const nfe::TNFe& nfe = Ler("fechamento/nfce_400_detpag_card.xml");
  ASSERT_EQ(nfe.pag.Count(), 2u);
  // The change belongs to the payment list itself, not to one of its entries. V shows money with
  // four decimals, so 1.5 compares as "1.5000".
  EXPECT_EQ(V(nfe.pag.vTroco), "1.5000");
  const nfe::TpagCollectionItem& cartao = nfe.pag[0];
  EXPECT_EQ(cartao.indPag, ipVista);
  EXPECT_EQ(cartao.tPag, fpCartaoCredito);
  EXPECT_EQ(V(cartao.vPag), "10.0000");
  EXPECT_EQ(cartao.tpIntegra, tiPagIntegrado);
  EXPECT_EQ(U8(cartao.CNPJ), "01425787000104");
  EXPECT_EQ(cartao.tBand, bcMasterCard);
  EXPECT_EQ(U8(cartao.cAut), "A1B2C3");
  const nfe::TpagCollectionItem& dinheiro = nfe.pag[1];
  // An absent choice field must give the "none" value, not the first real choice; the same goes
  // for tpIntegra below.
  EXPECT_EQ(dinheiro.indPag, ipNenhum);  // no indPag
  EXPECT_EQ(dinheiro.tPag, fpDinheiro);
  EXPECT_EQ(V(dinheiro.vPag), "6.5000");
  EXPECT_EQ(dinheiro.tpIntegra, tiNaoInformado);  // no card
  EXPECT_EQ(U8(dinheiro.cAut), "");
}

TEST_F(Fechamento, ProtocoloAssinaturaESuplemento) {
  const nfe::TNFe& nfe = Ler("fechamento/nfce_400_detpag_card.xml");
  const nfe::TProcNFe& p = nfe.procNFe;
  EXPECT_EQ(p.tpAmb, taProducao);
  EXPECT_EQ(U8(p.verAplic), "SP_NFCE_PL_009_V400");
  EXPECT_EQ(U8(p.chNFe), "35240512345678000190650010000004561000004567");
  // Date and time of day are added into one floating-point value, so the comparison allows for
  // rounding in the last digits instead of asking for exact equality.
  EXPECT_DOUBLE_EQ(p.dhRecbto, EncodeDate(2024, 5, 20) + EncodeTime(18, 2, 15));
  EXPECT_EQ(U8(p.nProt), "135240000456789");
  EXPECT_EQ(U8(p.digVal), "ZGlnZXN0");
  EXPECT_EQ(p.cStat, 100);
  EXPECT_EQ(U8(p.xMotivo), "Autorizado o uso da NF-e");
  EXPECT_EQ(p.cMsg, 200);
  EXPECT_EQ(U8(p.xMsg), "Rejeicao nenhuma");
  EXPECT_EQ(U8(p.Versao), "");  // not read

  // The reference keeps its "#" and "NFe" prefix, while chNFe above holds the bare 44 digits of
  // the same key.
  EXPECT_EQ(U8(nfe.signature.URI), "#NFe35240512345678000190650010000004561000004567");
  EXPECT_EQ(U8(nfe.signature.DigestValue), "ZGlnZXN0");
  EXPECT_EQ(U8(nfe.signature.SignatureValue), "c2lnbmF0dXJl");
  EXPECT_EQ(U8(nfe.signature.X509Certificate), "Y2VydGlmaWNhZG8=");

  EXPECT_EQ(U8(nfe.infNFeSupl.qrCode),
            "https://www.nfce.fazenda.sp.gov.br/qrcode?p="
            "35240512345678000190650010000004561000004567|2|1|1|ABCDEF");
  EXPECT_EQ(U8(nfe.infNFeSupl.urlChave), "https://www.nfce.fazenda.sp.gov.br/consulta");
}

TEST_F(Fechamento, InformacoesAdicionaisEResponsavelTecnico) {
  const nfe::TNFe& nfe = Ler("fechamento/nfce_400_detpag_card.xml");
  const nfe::TInfAdic& i = nfe.InfAdic;
  EXPECT_EQ(U8(i.infAdFisco), "FISCO");
  EXPECT_EQ(U8(i.infCpl), "Volte sempre");
  // The counts are asserted, not just expected, because the indexing below needs those entries to
  // exist.
  ASSERT_EQ(i.obsCont.Count(), 2u);
  EXPECT_EQ(U8(i.obsCont[0].xCampo), "Vendedor");  // in apostrophes
  EXPECT_EQ(U8(i.obsCont[0].xTexto), "Ana");
  EXPECT_EQ(U8(i.obsCont[1].xCampo), "Caixa");
  EXPECT_EQ(U8(i.obsCont[1].xTexto), "02");
  ASSERT_EQ(i.obsFisco.Count(), 1u);
  EXPECT_EQ(U8(i.obsFisco[0].xCampo), "Regime");
  EXPECT_EQ(U8(i.obsFisco[0].xTexto), "SIMPLES");
  ASSERT_EQ(i.procRef.Count(), 1u);
  EXPECT_EQ(U8(i.procRef[0].nProc), "PROC-1");
  EXPECT_EQ(i.procRef[0].indProc, ipJusticaFederal);

  const nfe::TinfRespTec& r = nfe.infRespTec;
  EXPECT_EQ(U8(r.CNPJ), "99888777000166");
  EXPECT_EQ(U8(r.xContato), "Suporte");
  EXPECT_EQ(U8(r.email), "suporte@exemplo.com.br");
  EXPECT_EQ(U8(r.fone), "1130304040");
  // idCSRT is held as a number, so leading zeros in the text would be lost; CNPJ and fone stay
  // text and keep theirs.
  EXPECT_EQ(r.idCSRT, 1);
  EXPECT_EQ(U8(r.hashCSRT), "aGFzaA==");
}

TEST_F(Fechamento, NFe310ComDoisPag) {
  const nfe::TNFe& nfe = Ler("fechamento/nfe_310_dois_pag.xml");
  // In this layout a payment is a whole pag element, so two of them give two entries. In 4.00 the
  // entries are the detPag elements inside pag.
  ASSERT_EQ(nfe.pag.Count(), 2u);
  EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
  EXPECT_EQ(V(nfe.pag[0].vPag), "5.0000");
  EXPECT_EQ(nfe.pag[1].tPag, fpBoletoBancario);
  EXPECT_EQ(nfe.pag[1].tBand, bcVisa);
  EXPECT_EQ(U8(nfe.pag[1].cAut), "X9");
  EXPECT_EQ(V(nfe.pag.vTroco), "0.0000");
}

TEST_F(Fechamento, Transporte) {
  // The reference stays valid after this statement because the note lives in the fixture's
  // component, not in a temporary.
  const nfe::TTransp& t = Ler("fechamento/nfe_310_dois_pag.xml").Transp;
  EXPECT_EQ(t.modFrete, mfContaDestinatario);
  // One field serves both kinds of taxpayer number; the eleven digits here are a CPF, where a CNPJ
  // would have fourteen.
  EXPECT_EQ(U8(t.Transporta.CNPJCPF), "12345678909");
  EXPECT_EQ(U8(t.Transporta.xNome), "JOAO TRANSPORTES");
  EXPECT_EQ(U8(t.Transporta.IE), "ISENTO");
  EXPECT_EQ(U8(t.Transporta.xEnder), "RUA A, 1");
  EXPECT_EQ(U8(t.Transporta.xMun), "CAMPINAS");
  EXPECT_EQ(U8(t.Transporta.UF), "SP");
  EXPECT_EQ(V(t.retTransp.vServ), "100.0000");
  EXPECT_EQ(V(t.retTransp.vBCRet), "100.0000");
  // The withheld amounts agree with each other: a base of 100.00 at 12 percent gives 12.00. Each
  // one is compared as its own field of the group.
  EXPECT_EQ(V(t.retTransp.pICMSRet), "12.0000");
  EXPECT_EQ(V(t.retTransp.vICMSRet), "12.0000");
  EXPECT_EQ(U8(t.retTransp.CFOP), "5352");
  // The municipality code is converted to an integer while CFOP stays text. That conversion is
  // strict, as NumerosEstritosParamALeitura shows.
  EXPECT_EQ(t.retTransp.cMunFG, 3509502);
  EXPECT_EQ(U8(t.veicTransp.placa), "ABC1D23");
  EXPECT_EQ(U8(t.veicTransp.RNTC), "12345678");
  ASSERT_EQ(t.Reboque.Count(), 2u);
  EXPECT_EQ(U8(t.Reboque[0].placa), "REB0001");
  EXPECT_EQ(U8(t.Reboque[0].RNTC), "R1");
  EXPECT_EQ(U8(t.Reboque[1].UF), "MG");
  ASSERT_EQ(t.Vol.Count(), 2u);
  EXPECT_EQ(t.Vol[0].qVol, 2);
  EXPECT_EQ(U8(t.Vol[0].esp), "CAIXA");
  EXPECT_EQ(U8(t.Vol[0].marca), "EXEMPLO");
  EXPECT_EQ(U8(t.Vol[0].nVol), "1-2");
  EXPECT_EQ(V(t.Vol[0].pesoL), "10.5000");
  EXPECT_EQ(V(t.Vol[0].pesoB), "11.2500");
  // Each volume holds its own two seals, in document order.
  ASSERT_EQ(t.Vol[0].Lacres.Count(), 2u);
  // The seals are numbered through both volumes, so a search that ran past the end of the first
  // vol would count four in it instead of two.
  ASSERT_EQ(t.Vol[1].Lacres.Count(), 2u);
  EXPECT_EQ(U8(t.Vol[0].Lacres[0].nLacre), "L-001");
  EXPECT_EQ(U8(t.Vol[0].Lacres[1].nLacre), "L-002");
  EXPECT_EQ(U8(t.Vol[1].Lacres[0].nLacre), "L-003");
  EXPECT_EQ(U8(t.Vol[1].Lacres[1].nLacre), "L-004");
}

TEST_F(Fechamento, CobrancaExportacaoCompraCana) {
  const nfe::TNFe& nfe = Ler("fechamento/nfe_310_dois_pag.xml");
  EXPECT_EQ(U8(nfe.Cobr.Fat.nFat), "FAT-789");
  EXPECT_EQ(V(nfe.Cobr.Fat.vOrig), "15.0000");
  EXPECT_EQ(V(nfe.Cobr.Fat.vLiq), "15.0000");
  // Checking the last of three instalments shows that an entry takes its fields from its own dup
  // and not from the first one in the document.
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 3u);
  EXPECT_EQ(U8(nfe.Cobr.Dup[2].nDup), "003");
  EXPECT_EQ(nfe.Cobr.Dup[2].dVenc, EncodeDate(2024, 6, 10));
  EXPECT_EQ(V(nfe.Cobr.Dup[2].vDup), "5.0000");

  EXPECT_EQ(U8(nfe.exporta.UFembarq), "SP");
  EXPECT_EQ(U8(nfe.exporta.xLocEmbarq), "PORTO DE SANTOS");
  EXPECT_EQ(U8(nfe.exporta.UFSaidaPais), "SP");
  EXPECT_EQ(U8(nfe.exporta.xLocExporta), "SANTOS");
  EXPECT_EQ(U8(nfe.exporta.xLocDespacho), "RECINTO 1");
  EXPECT_EQ(U8(nfe.compra.xNEmp), "NE-1");
  EXPECT_EQ(U8(nfe.compra.xPed), "PED-2");
  EXPECT_EQ(U8(nfe.compra.xCont), "CT-3");

  const nfe::TCana& c = nfe.cana;
  EXPECT_EQ(U8(c.safra), "2023/2024");
  EXPECT_EQ(U8(c.ref), "03/2024");
  ASSERT_EQ(c.fordia.Count(), 2u);
  EXPECT_EQ(c.fordia[1].dia, 2);
  EXPECT_EQ(V(c.fordia[1].qtde), "20.2500");
  // The sugar cane totals are plain doubles, unlike the daily quantities that go through V. They
  // fit together: 30.75 for the month plus 100.5 from before gives 131.25.
  EXPECT_DOUBLE_EQ(c.qTotMes, 30.75);
  EXPECT_DOUBLE_EQ(c.qTotAnt, 100.5);
  EXPECT_DOUBLE_EQ(c.qTotGer, 131.25);
  ASSERT_EQ(c.deduc.Count(), 2u);
  EXPECT_EQ(U8(c.deduc[1].xDed), "TAXA B");
  EXPECT_EQ(V(c.deduc[1].vDed), "2.0000");
  EXPECT_EQ(V(c.vFor), "300.0000");
  EXPECT_EQ(V(c.vTotDed), "3.0000");
  // The net value agrees with the two before it: 300.00 less 3.00 of deductions is 297.00.
  EXPECT_EQ(V(c.vLiqFor), "297.0000");
}

TEST_F(Fechamento, NFe200SemPagamentosNemAssinatura) {
  const nfe::TNFe& nfe = Ler("fechamento/nfe_200.xml");
  EXPECT_EQ(nfe.pag.Count(), 0u);
  EXPECT_EQ(U8(nfe.signature.DigestValue), "");
  EXPECT_EQ(nfe.procNFe.cStat, 0);  // a bare NFe: no protocol
  EXPECT_EQ(nfe.Transp.modFrete, mfContaEmitente);
  // The items of a 2.00 entry document: IPINT's CST, else the default 53.
  ASSERT_EQ(nfe.Det.Count(), 2u);
  EXPECT_EQ(nfe.Det[0].Imposto.IPI->CST, ipi52);
  EXPECT_EQ(nfe.Det[1].Imposto.IPI->CST, ipi53);
  EXPECT_EQ(U8(nfe.Det[1].Prod.cProd), "B2");
}

// A group that is absent leaves its part of a model that was read before.
TEST(FechamentoAusente, GruposAusentesMantemOModelo) {
  // SetXMLString reads into an existing object, so the values set by hand here stand for what an
  // earlier reading left behind. Each differs from an empty model, so that a reset would show.
  nfe::TNFe nfe;
  nfe.Transp.modFrete = mfSemFrete;
  nfe.Transp.Vol.New().qVol = 7;
  nfe.Cobr.Dup.New();
  nfe.procNFe.cStat = 135;
  nfe.pag.New();
  nfe.pag.vTroco = Currency::FromInt(3);
  nfe.signature.DigestValue = u"ANTIGO";
  // Documento gets no items and no closing text, so none of the groups filled above occurs in what
  // is read.
  nfe.SetXMLString(Widen(Documento("4.00", "")));
  EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
  EXPECT_EQ(nfe.Transp.Vol.Count(), 1u);
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 1u);
  EXPECT_EQ(nfe.procNFe.cStat, 135);
  // From 3.00 the payments are emptied, but the change stays.
  EXPECT_EQ(nfe.pag.Count(), 0u);
  EXPECT_EQ(V(nfe.pag.vTroco), "3.0000");
  // The signature is always assigned.
  EXPECT_EQ(U8(nfe.signature.DigestValue), "");
}

TEST(FechamentoAusente, Abaixo300OsPagamentosFicamComoEstavam) {
  nfe::TNFe nfe;
  nfe.pag.New().vPag = Currency::FromInt(9);
  nfe.SetXMLString(Widen(Documento("2.00", "", "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>")));
  // Below 3.00 the pag group is neither read nor cleared. The 9.00 set beforehand stays, although
  // the text carries a payment of 1.00.
  ASSERT_EQ(nfe.pag.Count(), 1u);
  EXPECT_EQ(V(nfe.pag[0].vPag), "9.0000");
}

// One table row: nome labels a failure, versao chooses the layout and fechamento is the XML placed
// after the items. The members are plain pointers, so rows must be built from string literals.
struct CasoFechamento {
  const char* nome;
  const char* versao;
  const char* fechamento;
};

// Puts one bare item before the closing groups. The result refers to the note inside componente,
// so the caller must keep that component alive while using it.
const nfe::TNFe& LerFechamento(nfe::TComponenteNFe& componente, const CasoFechamento& c) {
  return Carregar(componente, Documento(c.versao, Item("1", "<prod/>"), c.fechamento));
}

TEST(FechamentoPagamentos, FormaPelaVersaoECodigos) {
  struct Caso {
    CasoFechamento doc;
    std::vector<TFormaPagamento> formas;
  };
  // In 4.00 the entries are counted by detPag, so a pag without one gives an empty list. The 3.x
  // rows count pag elements, yet still find a tPag nested in detPag. Code 99 gives fpOutro, and
  // code 16 comes out as fpDinheiro.
  const Caso casos[] = {
      {{"4.00 so conta detPag", "4.00",
        "<pag><detPag><tPag>99</tPag></detPag><detPag><tPag>16</tPag></detPag></pag>"},
       {fpOutro, fpDinheiro}},
      {{"4.00 com pag sem detPag", "4.00", "<pag><tPag>02</tPag></pag>"}, {}},
      // The fields are the first of their name anywhere in the pag group.
      {{"3.10 conta os pag", "3.10", "<pag><detPag><tPag>02</tPag></detPag></pag>"}, {fpCheque}},
      {{"3.00 tres pag", "3.00",
        "<pag><tPag>02</tPag></pag><pag><tPag>04</tPag></pag><pag><tPag>05</tPag></pag>"},
       {fpCheque, fpCartaoDebito, fpCreditoLoja}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.doc.nome);
    nfe::TComponenteNFe componente;
    std::vector<TFormaPagamento> lidas;
    for (const auto& p : LerFechamento(componente, c.doc).pag) lidas.push_back(p.tPag);
    // Comparing whole vectors checks the count, the order and the codes at once, and an empty list
    // needs no case of its own.
    EXPECT_EQ(lidas, c.formas);
  }
}

TEST(FechamentoCasos, CobrancaNoDocumentoInteiro) {
  struct Caso {
    CasoFechamento doc;
    const char* nFat;
    std::size_t dups;
  };
  // The cobr element only decides whether billing is read. Once it is present, fat and dup are
  // looked for in the whole document, so a dup under compra raises the count to two. Without cobr,
  // the fat under compra is ignored.
  const Caso casos[] = {
      {{"fat fora de cobr", "4.00",
        "<cobr><dup><nDup>1</nDup></dup></cobr><exporta><fat><nFat>F1</nFat></fat></exporta>"},
       "F1",
       1},
      {{"dup fora de cobr contam", "4.00",
        "<cobr><dup><nDup>1</nDup></dup></cobr><compra><dup><nDup>2</nDup></dup></compra>"},
       "",
       2},
      {{"sem cobr nada e lido", "4.00", "<compra><fat><nFat>F1</nFat></fat></compra>"}, "", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.doc.nome);
    nfe::TComponenteNFe componente;
    const auto& nfe = LerFechamento(componente, c.doc);
    EXPECT_EQ(U8(nfe.Cobr.Fat.nFat), c.nFat);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), c.dups);
  }
}

TEST(FechamentoCasos, QrCodeComESemCDATA) {
  struct Caso {
    const char* qrCode;
    const char* esperado;
  };
  // The markers are removed as text, not parsed. In the last row the opening marker and the first
  // "]]>" go, which leaves "a" followed by "b]]>".
  const Caso casos[] = {
      {"<![CDATA[http://q?p=1]]>", "http://q?p=1"},
      {"http://q?p=1", "http://q?p=1"},
      // One occurrence of each marker only.
      {"<![CDATA[a]]>b]]>", "ab]]>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.qrCode);
    nfe::TNFe nfe;
    const std::string supl =
        std::string("<infNFeSupl><qrCode>") + c.qrCode + "</qrCode></infNFeSupl>";
    nfe.SetXMLString(Widen(Documento("4.00", "", supl)));
    EXPECT_EQ(U8(nfe.infNFeSupl.qrCode), c.esperado);
  }
}

TEST(FechamentoErros, NumerosEstritosParamALeitura) {
  // Once retTransp or forDia is present, its number becomes required: a missing cMunFG or dia
  // stops the reading just as "35A" or "x" does. A date written day first, or as a word, fails in
  // the same way.
  const CasoFechamento casos[] = {
      {"retTransp sem cMunFG", "4.00",
       "<transp><modFrete>0</modFrete><retTransp><vServ>1.00</vServ></retTransp></transp>"},
      {"retTransp com cMunFG nao numerico", "4.00",
       "<transp><retTransp><cMunFG>35A</cMunFG></retTransp></transp>"},
      {"forDia sem dia", "4.00", "<cana><forDia><qtde>1</qtde></forDia></cana>"},
      {"forDia com dia nao numerico", "4.00",
       "<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>"},
      {"dVenc malformada", "4.00", "<cobr><dup><dVenc>10/04/2024</dVenc></dup></cobr>"},
      {"dhRecbto malformada", "4.00",
       "<protNFe><infProt><dhRecbto>ontem</dhRecbto></infProt></protNFe>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfe::TNFe nfe;
    EXPECT_THROW(nfe.SetXMLString(Widen(Documento(c.versao, "", c.fechamento))), EConvertError);
  }
}

TEST(FechamentoErros, GruposLidosAntesDoErroFicam) {
  nfe::TNFe nfe;
  // The missing cMunFG raises the error after modFrete and vServ have been stored and before
  // infAdic is reached. Nothing is rolled back, so a caller that catches the error holds a partly
  // filled model.
  EXPECT_THROW(nfe.SetXMLString(Widen(Documento(
                   "4.00", "",
                   "<transp><modFrete>9</modFrete><retTransp><vServ>2.00</vServ></retTransp>"
                   "</transp><infAdic><infCpl>X</infCpl></infAdic>"))),
               EConvertError);
  EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
  EXPECT_EQ(V(nfe.Transp.retTransp.vServ), "2.0000");
  EXPECT_EQ(U8(nfe.InfAdic.infCpl), "");  // after the error
}

}  // namespace
