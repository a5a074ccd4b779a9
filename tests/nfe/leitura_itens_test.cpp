// The item step of the NF-e reader: the product with its groups, the item
// numbering and the cutting of the det elements, read through the document set.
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

// The product file is loaded once and shared by all tests of this class through a static
// component. They reach it only through const accessors, so their order does not matter.
class ItensProdutos : public ::testing::Test {
 protected:
  // gtest calls this once before the first test of the suite, so NFe and Prod may be used only
  // inside the tests.
  static void SetUpTestSuite() {
    componente_ = new nfe::TComponenteNFe;
    Carregar(*componente_, apoio::LerBytes(apoio::Fixture("itens/produtos.xml")));
  }
  // Frees the shared component after the last test; references obtained from NFe or Prod are
  // invalid from then on.
  static void TearDownTestSuite() { delete componente_; }
  static const nfe::TNFe& NFe() { return componente_->NotasFiscais[0].NFe(); }
  // The index counts from zero, while the nItem stored in the product counts from one: Prod(0) is
  // item 1.
  static const nfe::TProd& Prod(std::size_t i) { return NFe().Det[i].Prod; }

  static nfe::TComponenteNFe* componente_;
};
nfe::TComponenteNFe* ItensProdutos::componente_ = nullptr;

TEST_F(ItensProdutos, LeOsItensEmOrdem) {
  ASSERT_EQ(NFe().Det.Count(), 3u);
  EXPECT_EQ(U8(Prod(0).cProd), "IMP-001");
  EXPECT_EQ(U8(Prod(1).cProd), "VEI-1");
  EXPECT_EQ(U8(Prod(2).cProd), "GAS-1");
  EXPECT_EQ(V(NFe().Total.ICMSTot.vNF), "85290.5500");  // the totals still follow the items
}

TEST_F(ItensProdutos, CamposDoProduto) {
  const nfe::TProd& p = Prod(0);
  EXPECT_EQ(p.nItem, 1);
  EXPECT_EQ(U8(p.cEAN), "7890000000017");
  EXPECT_EQ(U8(p.xProd), "ROLAMENTO IMPORTADO");
  EXPECT_EQ(U8(p.NCM), "84821010");
  EXPECT_EQ(U8(p.CEST), "0100100");
  EXPECT_EQ(p.indEscala, ieNaoRelevante);
  EXPECT_EQ(U8(p.CNPJFab), "11222333000181");
  EXPECT_EQ(U8(p.cBenef), "SP099999");
  EXPECT_EQ(U8(p.EXTIPI), "01");
  EXPECT_EQ(U8(p.CFOP), "3102");
  EXPECT_EQ(U8(p.uCom), "UN");
  EXPECT_EQ(V(p.qCom), "12.5000");
  // The unit price is a double because four decimals would cut it to 3.1235. With all ten digits,
  // 12.5 times 3.1234567891 is 39.0432, in line with the 39.04 of vProd.
  EXPECT_DOUBLE_EQ(p.vUnCom, 3.1234567891);
  EXPECT_EQ(V(p.vProd), "39.0400");
  EXPECT_EQ(U8(p.cEANTrib), "7890000000017");
  EXPECT_EQ(U8(p.uTrib), "CX");
  EXPECT_EQ(V(p.qTrib), "1.2500");
  EXPECT_DOUBLE_EQ(p.vUnTrib, 31.234567891);
  EXPECT_EQ(V(p.vFrete), "1.1000");
  EXPECT_EQ(V(p.vSeg), "2.2000");
  EXPECT_EQ(V(p.vDesc), "3.3000");
  EXPECT_EQ(V(p.vOutro), "4.4000");
  EXPECT_EQ(p.IndTot, itSomaTotalNFe);
  EXPECT_EQ(U8(p.xPed), "PED-9");
  // Order item numbers stay text, so the leading zeros survive.
  EXPECT_EQ(U8(p.nItemPed), "000001");
  EXPECT_EQ(U8(p.nRECOPI), "20240101000000000001");
  EXPECT_EQ(U8(p.nFCI), "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
  // XML has to write an ampersand in text as an entity, so this value shows that the reader turns
  // it back into the character. CODIF in the fuel group is treated differently.
  EXPECT_EQ(U8(NFe().Det[0].infAdProd), "LOTE CONFERIDO & LIBERADO");
}

TEST_F(ItensProdutos, NVEeDIcomAdicoes) {
  const nfe::TProd& p = Prod(0);
  // Each NVE element becomes a list entry whose only checked field has the same name, hence the
  // doubled NVE.
  ASSERT_EQ(p.NVE.Count(), 2u);
  EXPECT_EQ(U8(p.NVE[0].NVE), "AA0001");
  EXPECT_EQ(U8(p.NVE[1].NVE), "AB0002");

  ASSERT_EQ(p.DI.Count(), 2u);
  const nfe::TDICollectionItem& di = p.DI[0];
  EXPECT_EQ(U8(di.nDi), "2401234567");
  EXPECT_EQ(di.dDi, EncodeDate(2024, 4, 2));
  EXPECT_EQ(U8(di.xLocDesemb), "SANTOS");
  EXPECT_EQ(U8(di.UFDesemb), "SP");
  EXPECT_EQ(di.dDesemb, EncodeDate(2024, 4, 5));
  EXPECT_EQ(di.tpViaTransp, tvMaritima);  // "01" read as the whole number 1
  EXPECT_EQ(V(di.vAFRMM), "25.0000");
  EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
  EXPECT_EQ(U8(di.CNPJ), "44555666000199");
  EXPECT_EQ(U8(di.UFTerceiro), "RJ");
  EXPECT_EQ(U8(di.cExportador), "EXP-77");
  ASSERT_EQ(di.adi.Count(), 2u);
  EXPECT_EQ(di.adi[0].nAdicao, 1);
  EXPECT_EQ(di.adi[0].nSeqAdi, 1);
  EXPECT_EQ(U8(di.adi[0].cFabricante), "FAB-A");
  EXPECT_EQ(V(di.adi[0].vDescDI), "0.5000");
  EXPECT_EQ(U8(di.adi[0].nDraw), "20240000001");
  // The sequence number is taken from the text, here 1 and then 3. Additions are not renumbered by
  // position as the items are.
  EXPECT_EQ(di.adi[1].nSeqAdi, 3);
  EXPECT_EQ(U8(di.adi[1].cFabricante), "FAB-B");

  const nfe::TDICollectionItem& di2 = p.DI[1];
  EXPECT_EQ(U8(di2.CNPJ), "12345678909");  // the CPF when there is no CNPJ
  EXPECT_EQ(di2.tpViaTransp, tvPostal);
  ASSERT_EQ(di2.adi.Count(), 1u);  // only its own additions
  EXPECT_EQ(di2.adi[0].nAdicao, 7);
}

TEST_F(ItensProdutos, ExportacaoRastroMedicamentoArma) {
  const nfe::TProd& p = Prod(0);
  // Two entries of different shape: the first has the exportInd subgroup, the second lacks it and
  // must not pick up values from its neighbour.
  ASSERT_EQ(p.detExport.Count(), 2u);
  EXPECT_EQ(U8(p.detExport[0].nDraw), "20241111111");
  EXPECT_EQ(U8(p.detExport[0].nRE), "240000000001");
  EXPECT_EQ(U8(p.detExport[0].chNFe), "35240411222333000181550010000000051000000051");
  EXPECT_EQ(V(p.detExport[0].qExport), "5.5000");
  // Without exportInd: nDraw only.
  EXPECT_EQ(U8(p.detExport[1].nDraw), "20242222222");
  EXPECT_EQ(U8(p.detExport[1].nRE), "");
  EXPECT_EQ(U8(p.detExport[1].chNFe), "");
  EXPECT_EQ(V(p.detExport[1].qExport), "0.0000");

  ASSERT_EQ(p.rastro.Count(), 2u);
  EXPECT_EQ(U8(p.rastro[0].nLote), "L1");
  EXPECT_EQ(V(p.rastro[0].qLote), "10.1250");
  EXPECT_EQ(p.rastro[0].dFab, EncodeDate(2024, 1, 15));
  EXPECT_EQ(p.rastro[0].dVal, EncodeDate(2026, 1, 15));
  EXPECT_EQ(U8(p.rastro[0].cAgreg), "AGR1");
  EXPECT_EQ(U8(p.rastro[1].nLote), "L2");
  // The second batch has no cAgreg. An empty string here shows that the search stays inside its
  // own rastro element and does not return the first batch's "AGR1".
  EXPECT_EQ(U8(p.rastro[1].cAgreg), "");

  ASSERT_EQ(p.med.Count(), 1u);
  EXPECT_EQ(U8(p.med[0].cProdANVISA), "1234567890123");
  EXPECT_EQ(U8(p.med[0].xMotivoIsencao), "ISENTO");
  EXPECT_EQ(U8(p.med[0].nLote), "M1");
  EXPECT_EQ(V(p.med[0].qLote), "3.5000");
  EXPECT_EQ(p.med[0].dFab, EncodeDate(2024, 3, 1));
  EXPECT_EQ(p.med[0].dVal, EncodeDate(2025, 3, 1));
  EXPECT_EQ(V(p.med[0].vPMC), "99.9000");

  ASSERT_EQ(p.arma.Count(), 2u);
  EXPECT_EQ(p.arma[0].tpArma, taUsoPermitido);
  EXPECT_EQ(p.arma[1].tpArma, taUsoRestrito);
  EXPECT_EQ(U8(p.arma[1].nSerie), "S-2");
  EXPECT_EQ(U8(p.arma[1].nCano), "C-2");
  EXPECT_EQ(U8(p.arma[1].descr), "FUZIL");
}

TEST_F(ItensProdutos, ImpostoDevolvido) {
  EXPECT_EQ(V(NFe().Det[0].pDevol), "50.0000");
  EXPECT_EQ(V(NFe().Det[0].vIPIDevol), "1.9500");
  // The returned tax sits on the item and not on its product. An item without that group reads as
  // zero.
  EXPECT_EQ(V(NFe().Det[1].pDevol), "0.0000");
}

TEST_F(ItensProdutos, Veiculo) {
  // The optional group converts to the plain vehicle type here. Further down, -> and Presente()
  // act on the holder around it.
  const nfe::TveicProd& v = Prod(1).veicProd;
  EXPECT_EQ(v.tpOP, toFaturamentoDireto);
  EXPECT_EQ(U8(v.chassi), "9BWZZZ377VT004251");
  EXPECT_EQ(U8(v.cCor), "01");
  EXPECT_EQ(U8(v.xCor), "PRATA");
  EXPECT_EQ(U8(v.pot), "116");
  EXPECT_EQ(U8(v.Cilin), "1598");
  EXPECT_EQ(U8(v.pesoL), "1.1500");  // kept as written
  EXPECT_EQ(U8(v.pesoB), "1.2000");
  EXPECT_EQ(U8(v.nSerie), "SER123");
  EXPECT_EQ(U8(v.tpComb), "16");
  // The description is put together from the stored code and its text; tpComb itself keeps only
  // "16".
  EXPECT_EQ(U8(v.CombDescricao()), "16 - ALCOOL/GASOLINA");
  EXPECT_EQ(U8(v.nMotor), "MOT123");
  EXPECT_EQ(U8(v.CMT), "1.6500");
  EXPECT_EQ(U8(v.dist), "2.60");
  EXPECT_EQ(v.anoMod, 2025);
  EXPECT_EQ(v.anoFab, 2024);
  EXPECT_EQ(U8(v.tpPint), "M");
  EXPECT_EQ(v.tpVeic, 6);
  EXPECT_EQ(v.espVeic, 1);
  EXPECT_EQ(U8(v.VIN), "N");
  EXPECT_EQ(v.condVeic, cvAcabado);
  EXPECT_EQ(U8(v.cMod), "123456");
  EXPECT_EQ(U8(v.cCorDENATRAN), "04");
  EXPECT_EQ(v.lota, 5);
  EXPECT_EQ(v.tpRest, 0);
  // The other items' vehicles stay empty, and take no room.
  EXPECT_EQ(U8(Prod(0).veicProd->chassi), "");
  EXPECT_FALSE(Prod(0).veicProd.Presente());
  EXPECT_FALSE(Prod(1).comb.Presente());
  EXPECT_TRUE(Prod(2).comb.Presente());
}

TEST_F(ItensProdutos, CombustivelComTodosOsSubgrupos) {
  const nfe::TComb& c = Prod(2).comb;
  EXPECT_EQ(c.cProdANP, 320102001);
  EXPECT_EQ(U8(c.descANP), "GASOLINA C COMUM");
  EXPECT_EQ(V(c.pMixGN), "0.0000");
  EXPECT_EQ(V(c.pGLP), "1.5000");
  EXPECT_EQ(V(c.pGNn), "2.2500");
  EXPECT_EQ(V(c.pGNi), "3.1250");
  EXPECT_EQ(V(c.vPart), "4.5000");
  EXPECT_EQ(U8(c.CODIF), "12&#x41;5");  // raw text: the reference is not reversed
  EXPECT_EQ(V(c.qTemp), "40.1234");
  EXPECT_EQ(U8(c.UFcons), "SP");
  EXPECT_EQ(V(c.CIDE.qBCProd), "40.0000");
  EXPECT_EQ(V(c.CIDE.vAliqProd), "0.1000");
  // The group agrees with itself: 40 units at 0.10 each give 4.00.
  EXPECT_EQ(V(c.CIDE.vCIDE), "4.0000");
  EXPECT_EQ(c.encerrante.nBico, 3);
  EXPECT_EQ(c.encerrante.nBomba, 2);
  EXPECT_EQ(c.encerrante.nTanque, 1);
  EXPECT_EQ(V(c.encerrante.vEncIni), "1000.1250");
  // The final reading less the initial one, 1040.125 minus 1000.125, is the 40 units that CIDE
  // also uses as its quantity.
  EXPECT_EQ(V(c.encerrante.vEncFin), "1040.1250");
  EXPECT_EQ(V(c.ICMS.vBCICMS), "100.0000");
  EXPECT_EQ(V(c.ICMS.vICMS), "25.0000");
  EXPECT_EQ(V(c.ICMS.vBCICMSST), "110.0000");
  EXPECT_EQ(V(c.ICMS.vICMSST), "2.5000");
  EXPECT_EQ(V(c.ICMSInter.vBCICMSSTDest), "50.0000");
  EXPECT_EQ(V(c.ICMSInter.vICMSSTDest), "6.0000");
  EXPECT_EQ(V(c.ICMSCons.vBCICMSSTCons), "70.0000");
  EXPECT_EQ(V(c.ICMSCons.vICMSSTCons), "8.4000");
  // The first UFCons of comb for both, then the one of ICMSCons.
  EXPECT_EQ(U8(c.ICMSCons.UFcons), "MG");
}

TEST(ItensCombustivel, UFConsSemICMSConsVaiParaOsDois) {
  nfe::TComponenteNFe componente;
  const auto& nfe = Carregar(
      componente, Documento("4.00", Item("1",
                                         "<prod><cProd>G</cProd><comb><cProdANP>1</cProdANP>"
                                         "<UFCons>PR</UFCons></comb></prod>")));
  EXPECT_EQ(U8(nfe.Det[0].Prod.comb->UFcons), "PR");
  // With no ICMSCons there is no later value to replace the first one, so both fields keep PR.
  EXPECT_EQ(U8(nfe.Det[0].Prod.comb->ICMSCons.UFcons), "PR");
}

// The three 4.00 fields are read only from that layout version.
TEST(ItensVersao, CamposSoDaVersao400) {
  // The same item text serves every version, so only the layout number can explain a difference in
  // the result.
  const std::string item = Item("1",
                                "<prod><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab>"
                                "<cBenef>RJ1</cBenef><indTot>0</indTot></prod>");
  struct Caso {
    const char* versao;
    TIndEscala indEscala;
    const char* CNPJFab;
  };
  const Caso casos[] = {
      {"4.00", ieNaoRelevante, "11222333000181"}, {"3.10", ieNenhum, ""}, {"2.00", ieNenhum, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    nfe::TComponenteNFe componente;
    const auto& nfe = Carregar(componente, Documento(c.versao, item));
    ASSERT_EQ(nfe.Det.Count(), 1u);
    EXPECT_EQ(nfe.Det[0].Prod.indEscala, c.indEscala);
    EXPECT_EQ(U8(nfe.Det[0].Prod.CNPJFab), c.CNPJFab);
    // indTot is read in all three versions, which shows that the item was read even where the
    // fields above come out empty.
    EXPECT_EQ(nfe.Det[0].Prod.IndTot, itNaoSomaTotalNFe);
  }
}

// A product with nothing but a code, which lets the numbering tests tell from the model which det
// elements were kept and in what order.
std::string Produto(std::string_view cProd) {
  return "<prod><cProd>" + std::string(cProd) + "</cProd></prod>";
}

// Items are numbered by position; the nItem attribute only finds the element.
TEST(ItensNumeracao, PorPosicaoNaOrdemDoDocumento) {
  struct Caso {
    const char* nome;
    std::string itens;
    std::vector<std::string> cProd;
  };
  // A det is recognised only when nItem directly follows a single blank. In the row with x="1" the
  // middle element is skipped, so C moves up to position 2. A repeated number drops nothing, and
  // "01" and "002" are accepted.
  const Caso casos[] = {
      {"fora de ordem",
       Item("3", Produto("C")) + Item("1", Produto("A")) + Item("2", Produto("B")),
       {"C", "A", "B"}},
      {"numero repetido", Item("1", Produto("A")) + Item("1", Produto("B")), {"A", "B"}},
      {"zeros a esquerda", Item("01", Produto("A")) + Item("002", Produto("B")), {"A", "B"}},
      {"outro atributo antes de nItem",
       Item("1", Produto("A")) + R"(<det x="1" nItem="2">)" + Produto("X") + "</det>" +
           Item("3", Produto("C")),
       {"A", "C"}},
      {"dois brancos no primeiro",
       R"(<det  nItem="1">)" + Produto("X") + "</det>" + Item("2", Produto("B")),
       {"B"}},
      {"sem itens", "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfe::TComponenteNFe componente;
    const auto& nfe = Carregar(componente, Documento("4.00", c.itens));
    ASSERT_EQ(nfe.Det.Count(), c.cProd.size());
    for (std::size_t i = 0; i < c.cProd.size(); ++i) {
      EXPECT_EQ(nfe.Det[i].Prod.nItem, static_cast<int>(i) + 1);
      EXPECT_EQ(U8(nfe.Det[i].Prod.cProd), c.cProd[i]);
    }
    // The totals must still be found after every arrangement of items, including skipped elements
    // and no items at all.
    EXPECT_EQ(V(nfe.Total.ICMSTot.vNF), "10.0000");
  }
}

TEST(ItensNumeracao, ApostrofosComoAspasDoDocumento) {
  std::string doc = Documento("4.00", Item("1", Produto("A")) + Item("2", Produto("B")));
  // Every double quote in the document changes, not just those around nItem, so the closing groups
  // and the version must be readable with apostrophes too.
  for (char& c : doc)
    if (c == '"') c = '\'';
  nfe::TComponenteNFe componente;
  const auto& nfe = Carregar(componente, doc);
  ASSERT_EQ(nfe.Det.Count(), 2u);
  EXPECT_EQ(U8(nfe.Det[1].Prod.cProd), "B");
}

TEST(ItensNumeracao, LerDeNovoSubstituiOsItens) {
  nfe::TNFe nfe;
  nfe.SetXMLString(Widen(Documento("4.00", Item("1", Produto("A")) + Item("2", Produto("B")))));
  nfe.SetXMLString(Widen(Documento("4.00", Item("1", Produto("C")))));
  // The second reading leaves one item, not three: the list is emptied before it is filled again.
  ASSERT_EQ(nfe.Det.Count(), 1u);
  EXPECT_EQ(U8(nfe.Det[0].Prod.cProd), "C");
}

TEST(ItensTexto, CrLfDentroDoItemEhRemovidoLfSozinhoFica) {
  // The CR LF pairs stand both between tags and inside xProd, where removing one joins the two
  // lines without a space. The lone LF in infAdProd is content and must survive.
  const std::string itens =
      "<det nItem=\"1\">\r\n<prod><cProd>A</cProd><xProd>LINHA 1\r\nLINHA 2"
      "</xProd></prod>\r\n<infAdProd>X\nY</infAdProd></det>\r\n";
  nfe::TComponenteNFe componente;
  const auto& nfe = Carregar(componente, Documento("4.00", itens));
  ASSERT_EQ(nfe.Det.Count(), 1u);
  EXPECT_EQ(U8(nfe.Det[0].Prod.xProd), "LINHA 1LINHA 2");
  EXPECT_EQ(U8(nfe.Det[0].infAdProd), "X\nY");
}

// Characters outside the single-byte code page do not come back unchanged.
TEST(ItensTexto, CaractereForaDaPaginaDeCodigoNaoVoltaIgual) {
  // The "#" marks where the wide character goes. The document is split there and joined again as
  // wide text because the character cannot pass through a narrow string. The marker must not occur
  // earlier in the document.
  const std::string doc = Documento("4.00", Item("1", "<prod><xProd>#</xProd></prod>"));
  const std::size_t marca = doc.find('#');
  const Texto fora = u"\u0141";  // L with stroke
  const Texto texto = Widen(doc.substr(0, marca)) + fora + Widen(doc.substr(marca + 1));
  nfe::TNFe nfe;
  nfe.SetXMLString(texto);
  ASSERT_EQ(nfe.Det.Count(), 1u);
  EXPECT_NE(nfe.Det[0].Prod.xProd, fora);
  // The expected text is computed with the same narrowing and widening, so the test does not
  // depend on which substitute the conversion picks.
  EXPECT_EQ(nfe.Det[0].Prod.xProd, Widen(Narrow(fora)));
}

// The check that the text comes back unchanged goes a block at a time: a
// pair of surrogates across a block's end must not come back either.
TEST(ItensTexto, ParDeSubstitutosEmQualquerPosicaoNaoVoltaIgual) {
  const std::string doc = Documento("4.00", Item("1", "<prod><xProd>#</xProd></prod>"));
  const std::size_t marca = doc.find('#');
  const Texto emoji = u"\U0001F600";
  // Sliding the start of the pair one unit at a time puts its two halves on either side of several
  // boundaries; at 16383, for instance, the second half stands at 16384.
  for (std::size_t par = 16380; par <= 16386; ++par) {
    // The text before the marker already takes marca units, so the filler makes up the rest. With
    // a marker at 400 and par at 16380 it would be 15980 letters. This needs marca to be no
    // greater than par, as the subtraction is unsigned.
    const Texto antes = Texto(par - marca, u'x');
    const Texto texto = Widen(doc.substr(0, marca)) + antes + emoji + Widen(doc.substr(marca + 1));
    // Confirms that the filler put the pair exactly where this turn of the loop wants it;
    // otherwise the boundary would go untested.
    ASSERT_EQ(texto.find(emoji), par);
    nfe::TNFe nfe;
    nfe.SetXMLString(texto);
    ASSERT_EQ(nfe.Det.Count(), 1u);
    // The two units of the pair come back as a single question mark, so the text read is one unit
    // shorter than the text given.
    EXPECT_EQ(nfe.Det[0].Prod.xProd, antes + u"?") << par;
  }
}

// itens is a std::string and not a pointer because the rows are built from temporaries returned by
// Item.
struct CasoErro {
  const char* nome;
  std::string itens;
  std::size_t lidos;  // items in the model when the error leaves the reader
};

TEST(ItensErros, NumeroOuDataInvalidosParamALeitura) {
  // The counts show when an item joins the list. nItem is converted first, so a bad number adds
  // nothing: one item remains in the first row and none in the second. A bad date inside the
  // product fails after its item was added, so that item is counted.
  const CasoErro casos[] = {
      {"nItem nao numerico", Item("1", Produto("A")) + Item("X", Produto("B")), 1},
      {"nItem vazio", Item("", Produto("A")), 0},
      {"dDI invalida", Item("1", "<prod><DI><nDI>1</nDI><dDI>2024-13-01</dDI></DI></prod>"), 1},
      {"dVal de rastro invalida",
       Item("1", "<prod><rastro><nLote>1</nLote><dVal>31/12/2024</dVal></rastro></prod>"), 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfe::TNFe nfe;
    EXPECT_THROW(nfe.SetXMLString(Widen(Documento("4.00", c.itens))), EConvertError);
    // The model is inspected after the exception, so items read before the failure must still be
    // there.
    EXPECT_EQ(nfe.Det.Count(), c.lidos);
  }
}

// Without keeping the items, loading reads them all the same: it stops at
// the same error, and everything else of the document reads alike.
TEST(ItensNaoMantidos, LeituraIgualSemGuardarOsItens) {
  const std::string produtos = apoio::LerBytes(apoio::Fixture("itens/produtos.xml"));
  const struct {
    const char* nome;
    std::string xml;
  } casos[] = {
      {"produtos", produtos},
      {"sem itens", Documento("4.00", "")},
      {"nItem nao numerico", Documento("4.00", Item("1", Produto("A")) + Item("X", Produto("B")))},
      {"dDI invalida",
       Documento("4.00", Item("1", Produto("A")) +
                             Item("2", "<prod><DI><nDI>1</nDI><dDI>2024-13-01</dDI></DI></prod>"))},
  };
  // What loading gave: the error, or the document's values and its item count.
  auto resumo = [](const std::string& xml, bool manterItens) {
    nfe::TComponenteNFe componente;
    // The setting has to be in place before LoadFromString, as it governs what that call keeps.
    componente.Configuracoes.Leitura.ManterItens = manterItens;
    std::string erro;
    try {
      componente.NotasFiscais.LoadFromString(Widen(xml));
    } catch (const Exception& e) {
      // The message is kept as part of the summary, so both modes must fail with the same words
      // and not merely both fail.
      erro = e.what();
    }
    if (!erro.empty()) return "erro: " + erro;
    const nfe::TNFe& nfe = componente.NotasFiscais[0].NFe();
    // The item count must stay the last field, because the comparison below replaces everything
    // after the final bar.
    return U8(nfe.infNFe.ID) + "|" + std::to_string(nfe.Ide.nNF) + "|" + U8(nfe.Emit.xNome) + "|" +
           V(nfe.Total.ICMSTot.vNF) + "|" + V(nfe.Total.ICMSTot.vProd) + "|" +
           std::to_string(static_cast<int>(nfe.Transp.modFrete)) + "|" +
           std::to_string(nfe.Det.Count());
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string mantidos = resumo(c.xml, true);
    std::string esperado = mantidos;
    // Only the item count differs: none is kept.
    if (!esperado.starts_with("erro: "))
      esperado.replace(esperado.rfind('|') + 1, std::string::npos, "0");
    EXPECT_EQ(resumo(c.xml, false), esperado);
  }
  // Without this, the loop would also pass if ManterItens had no effect and the fixture held no
  // items.
  EXPECT_NE(resumo(produtos, true), resumo(produtos, false));  // the fixture has items
  // Makes sure the error rows really fail. The index 2 is the row with the non-numeric nItem, so
  // reordering the table means changing it here.
  EXPECT_TRUE(resumo(casos[2].xml, false).starts_with("erro: "));
}

// Items that stand unchanged in the document are read in place; CR LF pairs
// in the item window or a character the code page lacks send them through a
// widened copy. Both roads must read the same items.
TEST(LeituraDosItens, InPlaceAndCopiedItemsReadAlike) {
  const std::string original = apoio::LerBytes(apoio::Fixture("itens/produtos.xml"));
  std::string comCrLf;
  // A pair goes in after every ">", which also places some at the start of field values. They are
  // dropped when the items are cut, so no value should change.
  for (char c : original) {
    comCrLf += c;
    if (c == '>') comCrLf += "\r\n";
  }
  std::string comPerda = original;
  // The insertion below relies on this tag. If it were missing, npos plus 7 would wrap round to 6
  // and the character would land near the start of the document.
  ASSERT_NE(comPerda.find("<natOp>"), std::string::npos);
  // The offset 7 is the length of "<natOp>". The character goes into a field outside the items, so
  // it forces the copy without altering any value that is compared.
  comPerda.insert(comPerda.find("<natOp>") + 7, "\xE2\x9C\x93 ");  // U+2713 is not in Windows-1252

  // Joins selected fields of each item, one line per item, and ends with the note total, so one
  // string comparison covers product, taxes, import declarations and what follows the items.
  auto resumo = [](const std::string& xml) {
    nfe::TComponenteNFe componente;
    const nfe::TNFe& nfe = Carregar(componente, xml);
    std::string r;
    for (std::size_t i = 0; i < nfe.Det.Count(); ++i) {
      const nfe::TDetCollectionItem& d = nfe.Det[i];
      r += U8(d.Prod.cProd) + "|" + U8(d.Prod.xProd) + "|" + V(d.Prod.qCom) + "|" +
           V(d.Prod.vProd) + "|" + std::to_string(d.Prod.vUnCom) + "|" + V(d.Imposto.ICMS.vICMS) +
           "|" + std::to_string(static_cast<int>(d.Imposto.ICMS.CST)) + "|" +
           V(d.Imposto.PIS.vPIS) + "|" + V(d.Imposto.COFINS.vCOFINS) + "|" + U8(d.infAdProd) + "|" +
           std::to_string(d.Prod.DI.Count()) + "\n";
    }
    return r + V(nfe.Total.ICMSTot.vNF);
  };
  const std::string esperado = resumo(original);
  // Guards against three summaries that agree only because no item was read.
  EXPECT_NE(esperado.find("IMP-001"), std::string::npos);
  EXPECT_EQ(resumo(comCrLf), esperado);
  EXPECT_EQ(resumo(comPerda), esperado);
}

}  // namespace
