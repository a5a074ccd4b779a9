// The taxes of an item: one ICMS object for every variant, IPI with its
// default CST, and the other tax groups, each matched by its exact name.
#include <gtest/gtest.h>

#include <string>

#include "apoio_itens_fechamento.h"

namespace {

using apoio::Carregar;
using apoio::Documento;
using apoio::Item;
using apoio::U8;
using apoio::V;

// The taxes of a one-item document whose imposto holds `grupos`.
nfe::TImposto Impostos(std::string_view grupos, std::string_view tpNF = "1") {
  // Lives only until the function returns, which is why the taxes are handed back by value and not
  // as a reference into the document.
  nfe::TComponenteNFe componente;
  const std::string item =
      Item("1", "<prod><cProd>A</cProd></prod><imposto>" + std::string(grupos) + "</imposto>");
  // The operation type goes into the ide group, where it decides the default CST of the IPI.
  const auto& nfe = Carregar(componente, Documento("4.00", item, "", tpNF));
  // EXPECT and not ASSERT, since the fatal form returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_EQ(nfe.Det.Count(), 1u);
  return nfe.Det[0].Imposto;
}

// The expected outcome for one ICMS variant. The pointer to member lets each row of a table name a
// different amount of TICMS, so a single loop can check them all.
struct CasoICMS {
  const char* variante;
  TCSTIcms CST;
  TCSOSNIcms CSOSN;
  Currency nfe::TICMS::*valor;  // one amount of the variant
  const char* esperado;
};

// Nests the fields as the document does: the ICMS wrapper outside, the element named after the
// variant inside.
std::string Variante(const char* nome, std::string_view campos) {
  return "<ICMS><" + std::string(nome) + ">" + std::string(campos) + "</" + nome + "></ICMS>";
}

TEST(ImpostosICMS, CadaVarianteNoMesmoObjeto) {
  struct Linha {
    CasoICMS caso;
    const char* campos;
  };
  // The same CST digits mean different members depending on the element around them: "10" is cst10
  // in ICMS10 but cstPart10 in ICMSPart, and "60" is cst60 in ICMS60 but cstRep60 in ICMSST. Rows
  // with a CSOSN leave CST at cst00, and rows with a CST end with csosnVazio. ICMSSN102 carries no
  // amount, so its row expects a zero.
  const Linha linhas[] = {
      {{"ICMS00", cst00, csosnVazio, &nfe::TICMS::vICMS, "18.0000"},
       "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.00</pICMS>"
       "<vICMS>18.00</vICMS>"},
      {{"ICMS10", cst10, csosnVazio, &nfe::TICMS::vICMSST, "7.5000"},
       "<orig>0</orig><CST>10</CST><vBCST>50.00</vBCST><vICMSST>7.50</vICMSST>"},
      {{"ICMS51", cst51, csosnVazio, &nfe::TICMS::vICMSDif, "3.3300"},
       "<orig>0</orig><CST>51</CST><pDif>33.3333</pDif><vICMSDif>3.33</vICMSDif>"},
      {{"ICMS60", cst60, csosnVazio, &nfe::TICMS::vICMSSTRet, "4.2000"},
       "<orig>0</orig><CST>60</CST><vBCSTRet>20.00</vBCSTRet><vICMSSTRet>4.20</vICMSSTRet>"},
      {{"ICMSPart", cstPart10, csosnVazio, &nfe::TICMS::pBCOp, "60.0000"},
       "<orig>0</orig><CST>10</CST><pBCOp>60.00</pBCOp><UFST>MG</UFST>"},
      {{"ICMSPart", cstPart90, csosnVazio, &nfe::TICMS::pBCOp, "40.0000"},
       "<orig>0</orig><CST>90</CST><pBCOp>40.00</pBCOp><UFST>RJ</UFST>"},
      {{"ICMSST", cstRep41, csosnVazio, &nfe::TICMS::vBCSTDest, "11.0000"},
       "<orig>0</orig><CST>41</CST><vBCSTDest>11.00</vBCSTDest><vICMSSTDest>1.10</vICMSSTDest>"},
      {{"ICMSST", cstRep60, csosnVazio, &nfe::TICMS::vICMSSTDest, "2.2000"},
       "<orig>0</orig><CST>60</CST><vICMSSTDest>2.20</vICMSSTDest>"},
      // Other CST codes in ICMSST stay as they are.
      {{"ICMSST", cst40, csosnVazio, &nfe::TICMS::vBCSTRet, "1.0000"},
       "<orig>0</orig><CST>40</CST><vBCSTRet>1.00</vBCSTRet>"},
      {{"ICMSSN101", cst00, csosn101, &nfe::TICMS::vCredICMSSN, "2.5600"},
       "<orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.56</pCredSN><vCredICMSSN>2.56</vCredICMSSN>"},
      {{"ICMSSN102", cst00, csosn102, &nfe::TICMS::vBC, "0.0000"},
       "<orig>0</orig><CSOSN>102</CSOSN>"},
      {{"ICMSSN900", cst00, csosn900, &nfe::TICMS::vICMSEfet, "9.0000"},
       "<orig>2</orig><CSOSN>900</CSOSN><pICMSEfet>18.0000</pICMSEfet><vICMSEfet>9.00</vICMSEfet>"},
  };
  for (const auto& [c, campos] : linhas) {
    // The fields are part of the trace because ICMSPart and ICMSST occur in more than one row, and
    // the variant name alone would not tell them apart.
    SCOPED_TRACE(std::string(c.variante) + " " + campos);
    // Copied out of the temporary that Impostos returns, which is gone at the end of this
    // statement.
    const nfe::TICMS icms = Impostos(Variante(c.variante, campos)).ICMS;
    EXPECT_EQ(icms.CST, c.CST);
    EXPECT_EQ(icms.CSOSN, c.CSOSN);
    // Reads the one amount this row has chosen through its pointer to member.
    EXPECT_EQ(V(icms.*c.valor), c.esperado);
  }
}

TEST(ImpostosICMS, CodigosEValoresDaVariante) {
  const nfe::TICMS icms =
      Impostos(
          Variante("ICMS40",
                   "<orig>5</orig><CST>40</CST><modBC>0</modBC><modBCST>4</modBCST>"
                   "<vICMSDeson>3.45</vICMSDeson><motDesICMS>7</motDesICMS><pFCP>2.0000</pFCP>"))
          .ICMS;
  // Each code goes through the table of its own field. The margin is code 0 in modBC but code 4 in
  // modBCST, so swapping the two tables would show up here.
  EXPECT_EQ(icms.orig, oeNacionalConteudoImportacaoInferiorIgual40);
  EXPECT_EQ(icms.modBC, dbiMargemValorAgregado);
  EXPECT_EQ(icms.modBCST, dbisMargemValorAgregado);
  EXPECT_EQ(icms.motDesICMS, mdiSuframa);
  EXPECT_EQ(V(icms.vICMSDeson), "3.4500");
  EXPECT_EQ(V(icms.pFCP), "2.0000");
  EXPECT_EQ(V(icms.vICMS), "0.0000");  // vICMSDeson is not vICMS
}

// ICMSUFDest begins with the same letters as ICMS and stands beside it in imposto. Matching by
// prefix would take it for the ICMS group, so the ICMS object must keep its initial values while
// the other one is filled.
TEST(ImpostosICMS, GrupoComNomeParecidoNaoEhOICMS) {
  const nfe::TImposto imposto = Impostos(
      "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest>"
      "<pFCPUFDest>2.00</pFCPUFDest><pICMSUFDest>18.00</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
      "<pICMSInterPart>100.00</pICMSInterPart><vFCPUFDest>2.00</vFCPUFDest>"
      "<vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>");
  EXPECT_EQ(V(imposto.ICMS.vBC), "0.0000");
  EXPECT_EQ(imposto.ICMS.CSOSN, csosnVazio);  // untouched
  const nfe::TICMSUFDest& d = imposto.ICMSUFDest;
  EXPECT_EQ(V(d.vBCUFDest), "100.0000");
  EXPECT_EQ(V(d.vBCFCPUFDest), "100.0000");
  EXPECT_EQ(V(d.pFCPUFDest), "2.0000");
  EXPECT_EQ(V(d.pICMSUFDest), "18.0000");
  EXPECT_EQ(V(d.pICMSInter), "12.0000");
  EXPECT_EQ(V(d.pICMSInterPart), "100.0000");
  EXPECT_EQ(V(d.vFCPUFDest), "2.0000");
  EXPECT_EQ(V(d.vICMSUFDest), "6.0000");
}

// The default applies only when an IPI group exists: ipi53 for an incoming note (tpNF 0) and ipi03
// for an outgoing one (tpNF 1). A CST in IPITrib or IPINT then replaces it, so the default has to
// be set before the subgroups are read. Without an IPI group the CST stays at ipi00, whatever the
// type of note.
TEST(ImpostosIPI, CSTPadraoPeloTipoDaNotaDepoisOsSubgrupos) {
  struct Caso {
    const char* nome;
    const char* tpNF;
    const char* grupos;
    TCstIpi CST;
    const char* vIPI;
  };
  // Each row with a subgroup uses a CST other than the default of its note type, for example 53 on
  // an outgoing note whose default is 03. A default that wrongly won would therefore be noticed.
  const Caso casos[] = {
      {"entrada sem subgrupo", "0", "<IPI><cEnq>999</cEnq></IPI>", ipi53, "0.0000"},
      {"saida sem subgrupo", "1", "<IPI><cEnq>999</cEnq></IPI>", ipi03, "0.0000"},
      {"saida com IPITrib", "1",
       "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>5.00</pIPI>"
       "<vIPI>5.00</vIPI></IPITrib></IPI>",
       ipi50, "5.0000"},
      {"entrada com IPITrib", "0",
       "<IPI><IPITrib><CST>00</CST><qUnid>2.5000</qUnid><vUnid>1.2345</vUnid><vIPI>3.09</vIPI>"
       "</IPITrib></IPI>",
       ipi00, "3.0900"},
      {"saida com IPINT", "1", "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", ipi53,
       "0.0000"},
      {"entrada com IPINT", "0", "<IPI><IPINT><CST>52</CST></IPINT></IPI>", ipi52, "0.0000"},
      {"sem IPI", "0", "<PIS><PISNT><CST>07</CST></PISNT></PIS>", ipi00, "0.0000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const nfe::TIPI ipi = Impostos(c.grupos, c.tpNF).IPI;
    EXPECT_EQ(ipi.CST, c.CST);
    EXPECT_EQ(V(ipi.vIPI), c.vIPI);
  }
}

// Fields of the group itself and of its IPITrib subgroup end up in the same object.
TEST(ImpostosIPI, CamposDoGrupo) {
  const nfe::TIPI ipi =
      Impostos(
          "<IPI><clEnq>A</clEnq><CNPJProd>11222333000181</CNPJProd><cSelo>SELO1</cSelo>"
          "<qSelo>000012</qSelo><cEnq>301</cEnq><IPITrib><CST>99</CST><vBC>10.00</vBC>"
          "<qUnid>2.5000</qUnid><vUnid>0.1234</vUnid><pIPI>4.00</pIPI><vIPI>0.40</vIPI>"
          "</IPITrib></IPI>")
          .IPI;
  EXPECT_EQ(U8(ipi.clEnq), "A");
  EXPECT_EQ(U8(ipi.CNPJProd), "11222333000181");
  EXPECT_EQ(U8(ipi.cSelo), "SELO1");
  // Read as an integer, so the leading zeros of "000012" disappear, while cEnq and cSelo stay
  // text.
  EXPECT_EQ(ipi.qSelo, 12);
  EXPECT_EQ(U8(ipi.cEnq), "301");
  EXPECT_EQ(ipi.CST, ipi99);
  EXPECT_EQ(V(ipi.vBC), "10.0000");
  EXPECT_EQ(V(ipi.qUnid), "2.5000");
  EXPECT_EQ(V(ipi.vUnid), "0.1234");
  EXPECT_EQ(V(ipi.pIPI), "4.0000");
}

TEST(ImpostosPISCOFINS, VariantesLidasDoEnvoltorio) {
  // One document fragment with its expected codes. The quantity is checked for the PIS only, and
  // just the PISQtde row sets it.
  struct Caso {
    const char* grupos;
    TCstPis CSTPis;
    TCstCofins CSTCofins;
    const char* qBCProd;
  };
  // The variant element inside the wrapper changes from row to row, yet the result always lands in
  // the same PIS or COFINS object. Several rows give the two taxes different codes, such as 01 and
  // 02, so reading one from the group of the other would fail.
  const Caso casos[] = {
      {"<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC></PISAliq></PIS>"
       "<COFINS><COFINSAliq><CST>02</CST></COFINSAliq></COFINS>",
       pis01, cof02, "0.0000"},
      {"<PIS><PISQtde><CST>03</CST><qBCProd>12.5000</qBCProd><vAliqProd>0.8000</vAliqProd>"
       "</PISQtde></PIS><COFINS><COFINSQtde><CST>03</CST></COFINSQtde></COFINS>",
       pis03, cof03, "12.5000"},
      {"<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>",
       pis07, cof06, "0.0000"},
      {"<PIS><PISOutr><CST>99</CST></PISOutr></PIS>"
       "<COFINS><COFINSOutr><CST>49</CST></COFINSOutr></COFINS>",
       pis99, cof49, "0.0000"},
      // Without CST: the first member of each table.
      {"<PIS><PISOutr><vPIS>1.00</vPIS></PISOutr></PIS><COFINS><COFINSOutr/></COFINS>", pis01,
       cof01, "0.0000"},
  };
  for (const auto& c : casos) {
    // The fragment itself serves as the label of the row.
    SCOPED_TRACE(c.grupos);
    const nfe::TImposto imposto = Impostos(c.grupos);
    EXPECT_EQ(imposto.PIS.CST, c.CSTPis);
    EXPECT_EQ(imposto.COFINS.CST, c.CSTCofins);
    EXPECT_EQ(V(imposto.PIS.qBCProd), c.qBCProd);
  }
}

// PISST and COFINSST are siblings of PIS and COFINS, not children, and repeat their tag names. The
// bases differ on purpose, 100.00 against 50.00 for the PIS, so a value read from the wrong group
// shows.
TEST(ImpostosPISCOFINS, ValoresESubstituicaoTributaria) {
  const nfe::TImposto imposto = Impostos(
      "<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq>"
      "</PIS><PISST><vBC>50.00</vBC><pPIS>1.50</pPIS><qBCProd>3.0000</qBCProd>"
      "<vAliqProd>0.2500</vAliqProd><vPIS>0.75</vPIS></PISST>"
      "<COFINS><COFINSAliq><CST>01</CST><vBC>100.00</vBC><pCOFINS>7.60</pCOFINS>"
      "<vCOFINS>7.60</vCOFINS></COFINSAliq></COFINS><COFINSST><vBC>40.00</vBC>"
      "<pCOFINS>3.00</pCOFINS><qBCProd>4.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
      "<vCOFINS>1.20</vCOFINS></COFINSST>");
  EXPECT_EQ(V(imposto.PIS.vBC), "100.0000");
  EXPECT_EQ(V(imposto.PIS.pPIS), "1.6500");
  EXPECT_EQ(V(imposto.PIS.vPIS), "1.6500");
  // The members here are spelled vBc and pPis, unlike vBC and pPIS in the PIS object, though they
  // come from the same tags.
  EXPECT_EQ(V(imposto.PISST.vBc), "50.0000");
  EXPECT_EQ(V(imposto.PISST.pPis), "1.5000");
  EXPECT_EQ(V(imposto.PISST.qBCProd), "3.0000");
  EXPECT_EQ(V(imposto.PISST.vAliqProd), "0.2500");
  EXPECT_EQ(V(imposto.PISST.vPIS), "0.7500");
  EXPECT_EQ(V(imposto.COFINS.pCOFINS), "7.6000");
  EXPECT_EQ(V(imposto.COFINS.vCOFINS), "7.6000");
  // No tag in the COFINS group sets this one, and the quantity 4.0000 given in COFINSST must not
  // reach it.
  EXPECT_EQ(V(imposto.COFINS.vBCProd), "0.0000");
  EXPECT_EQ(V(imposto.COFINSST.vBC), "40.0000");
  EXPECT_EQ(V(imposto.COFINSST.pCOFINS), "3.0000");
  EXPECT_EQ(V(imposto.COFINSST.qBCProd), "4.0000");
  EXPECT_EQ(V(imposto.COFINSST.vAliqProd), "0.5000");
  EXPECT_EQ(V(imposto.COFINSST.vCOFINS), "1.2000");
}

// The counterpart of the test above: with no PIS or COFINS group at all, the ST groups must not be
// taken for them merely because their names start alike.
TEST(ImpostosPISCOFINS, SoSubstituicaoNaoPreencheOPIS) {
  const nfe::TImposto imposto =
      Impostos("<PISST><vPIS>5.00</vPIS></PISST><COFINSST><vCOFINS>6.00</vCOFINS></COFINSST>");
  EXPECT_EQ(V(imposto.PIS.vPIS), "0.0000");
  EXPECT_EQ(V(imposto.PISST.vPIS), "5.0000");
  EXPECT_EQ(V(imposto.COFINS.vCOFINS), "0.0000");
}

// II and ISSQN both contain a vBC, 200.00 and 80.00 here, so each has to be read inside its own
// group. vTotTrib stands directly under imposto.
TEST(ImpostosOutros, IIeISSQNeTotalDeTributos) {
  const nfe::TImposto imposto = Impostos(
      "<vTotTrib>9.87</vTotTrib><II><vBC>200.00</vBC><vDespAdu>10.00</vDespAdu><vII>30.00</vII>"
      "<vIOF>1.00</vIOF></II><ISSQN><vBC>80.00</vBC><vAliq>5.00</vAliq><vISSQN>4.00</vISSQN>"
      "<cMunFG>3550308</cMunFG><cListServ>14.01</cListServ><cSitTrib>N</cSitTrib>"
      "<vDeducao>1.00</vDeducao><vOutro>2.00</vOutro><vDescIncond>3.00</vDescIncond>"
      "<vDescCond>4.00</vDescCond><vISSRet>0.50</vISSRet><indISS>4</indISS>"
      "<cServico>0101</cServico><cMun>3304557</cMun><cPais>1058</cPais><nProcesso>P1</nProcesso>"
      "<indIncentivo>2</indIncentivo></ISSQN>");
  EXPECT_EQ(V(imposto.vTotTrib), "9.8700");
  EXPECT_EQ(V(imposto.II.vBc), "200.0000");
  EXPECT_EQ(V(imposto.II.vDespAdu), "10.0000");
  EXPECT_EQ(V(imposto.II.vII), "30.0000");
  EXPECT_EQ(V(imposto.II.vIOF), "1.0000");
  const nfe::TISSQN& iss = imposto.ISSQN;
  EXPECT_EQ(V(iss.vBC), "80.0000");
  EXPECT_EQ(V(iss.vAliq), "5.0000");
  EXPECT_EQ(V(iss.vISSQN), "4.0000");
  EXPECT_EQ(iss.cMunFG, 3550308);
  // Text because of the dot; cServico below is text as well and keeps its leading zero, whereas
  // the municipality and country codes are integers.
  EXPECT_EQ(U8(iss.cListServ), "14.01");
  // Enumerated fields are translated from the written code: "N" here, "4" for indISS and "2" for
  // indIncentivo further down.
  EXPECT_EQ(iss.cSitTrib, ISSQNcSitTribNORMAL);
  EXPECT_EQ(V(iss.vDeducao), "1.0000");
  EXPECT_EQ(V(iss.vOutro), "2.0000");
  EXPECT_EQ(V(iss.vDescIncond), "3.0000");
  EXPECT_EQ(V(iss.vDescCond), "4.0000");
  EXPECT_EQ(V(iss.vISSRet), "0.5000");
  EXPECT_EQ(iss.indISS, iiExportacao);
  EXPECT_EQ(U8(iss.cServico), "0101");
  EXPECT_EQ(iss.cMun, 3304557);
  EXPECT_EQ(iss.cPais, 1058);
  EXPECT_EQ(U8(iss.nProcesso), "P1");
  EXPECT_EQ(iss.indIncentivo, iiNao);
  // This is the initial value. The vISSRet tag in the input is an amount and has no influence on
  // it.
  EXPECT_EQ(iss.indISSRet, nfe::iirSim);  // no tag fills it
}

// Each item reads its own taxes: an item without a group keeps its object at
// the initial values even when the item before it had one.
TEST(ImpostosOutros, CadaItemComSeusImpostos) {
  // Has to outlive the reference taken below, since Carregar returns a document owned by this
  // component.
  nfe::TComponenteNFe componente;
  // Only the first item has ICMS and IPI groups. The second carries just vTotTrib, so any tax
  // found in it would have come from its neighbour.
  const std::string itens =
      Item("1",
           "<prod/><imposto><ICMS><ICMS00><CST>00</CST><vICMS>1.00</vICMS></ICMS00></ICMS>"
           "<IPI><IPINT><CST>52</CST></IPINT></IPI></imposto>") +
      Item("2", "<prod/><imposto><vTotTrib>2.00</vTotTrib></imposto>");
  const auto& nfe = Carregar(componente, Documento("4.00", itens));
  // Fatal on a wrong count, because both items are indexed afterwards.
  ASSERT_EQ(nfe.Det.Count(), 2u);
  EXPECT_EQ(V(nfe.Det[0].Imposto.ICMS.vICMS), "1.0000");
  EXPECT_EQ(nfe.Det[0].Imposto.IPI->CST, ipi52);
  EXPECT_EQ(V(nfe.Det[1].Imposto.ICMS.vICMS), "0.0000");
  // The note is outgoing, as Documento writes tpNF 1 unless told otherwise, yet the result is
  // ipi00 and not ipi03: without an IPI group no default is applied.
  EXPECT_EQ(nfe.Det[1].Imposto.IPI->CST, ipi00);
  EXPECT_EQ(V(nfe.Det[1].Imposto.vTotTrib), "2.0000");
}

}  // namespace
