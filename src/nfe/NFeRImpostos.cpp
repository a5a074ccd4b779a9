/*
 * Reads the taxes of one item from its imposto element. LerImposto selects imposto as level 2,
 * then looks for each tax as a level-3 group and passes the reader on only when that group is
 * found, so a missing tax leaves its part of the model as it was. The amounts come from tables of
 * tag, field type and member, run over whatever group is current. That makes order matter: a
 * group's own fields have to be read before a further rExtrai moves the current group.
 */
#include "nfe/NFeRCampos.h"
#include "nfe/NFeRItem.h"

namespace nfe {
namespace {

// Every amount that any ICMS variant can carry; the variant present fills its own.
constexpr CampoValor<TICMS> kValoresICMS[] = {{u"pRedBC", tcDe2, &TICMS::pRedBC},
                                              {u"vBC", tcDe2, &TICMS::vBC},
                                              {u"pICMS", tcDe2, &TICMS::pICMS},
                                              {u"vICMSOp", tcDe2, &TICMS::vICMSOp},
                                              {u"pDif", tcDe4, &TICMS::pDif},
                                              {u"vICMSDif", tcDe2, &TICMS::vICMSDif},
                                              {u"vICMS", tcDe2, &TICMS::vICMS},
                                              {u"vBCFCP", tcDe2, &TICMS::vBCFCP},
                                              {u"pFCP", tcDe4, &TICMS::pFCP},
                                              {u"vFCP", tcDe2, &TICMS::vFCP},
                                              {u"pMVAST", tcDe2, &TICMS::pMVAST},
                                              {u"pRedBCST", tcDe2, &TICMS::pRedBCST},
                                              {u"vBCST", tcDe2, &TICMS::vBCST},
                                              {u"pICMSST", tcDe2, &TICMS::pICMSST},
                                              {u"vICMSST", tcDe2, &TICMS::vICMSST},
                                              {u"vBCFCPST", tcDe2, &TICMS::vBCFCPST},
                                              {u"pFCPST", tcDe4, &TICMS::pFCPST},
                                              {u"vFCPST", tcDe2, &TICMS::vFCPST},
                                              {u"pBCOp", tcDe2, &TICMS::pBCOp},
                                              {u"vBCSTRet", tcDe2, &TICMS::vBCSTRet},
                                              {u"vICMSSTRet", tcDe2, &TICMS::vICMSSTRet},
                                              {u"vICMSDeson", tcDe2, &TICMS::vICMSDeson},
                                              {u"vBCFCPSTRet", tcDe2, &TICMS::vBCFCPSTRet},
                                              {u"pFCPSTRet", tcDe4, &TICMS::pFCPSTRet},
                                              {u"vFCPSTRet", tcDe2, &TICMS::vFCPSTRet},
                                              {u"pST", tcDe4, &TICMS::pST},
                                              {u"pCredSN", tcDe2, &TICMS::pCredSN},
                                              {u"vCredICMSSN", tcDe2, &TICMS::vCredICMSSN},
                                              {u"vBCSTDest", tcDe2, &TICMS::vBCSTDest},
                                              {u"vICMSSTDest", tcDe2, &TICMS::vICMSSTDest},
                                              {u"pRedBCEfet", tcDe4, &TICMS::pRedBCEfet},
                                              {u"vBCEfet", tcDe2, &TICMS::vBCEfet},
                                              {u"pICMSEfet", tcDe4, &TICMS::pICMSEfet},
                                              {u"vICMSEfet", tcDe2, &TICMS::vICMSEfet},
                                              {u"vICMSSubstituto", tcDe2, &TICMS::vICMSSubstituto}};

// The ICMS wrapper is the level-3 group.
void LerICMS(TLeitor& leitor, TICMS& icms) {
  // These reads and the table search the whole ICMS wrapper, so the name of the variant inside it
  // need not be known. They have to come before the level-4 lookups below, which change the
  // current group. CST and CSOSN are both tried, whichever of the two the variant carries.
  icms.orig = LerCodigo(leitor, u"orig", StrToOrig);
  icms.CST = LerCodigo(leitor, u"CST", StrToCSTICMS);
  icms.CSOSN = LerCodigoComo(leitor, u"CSOSN", tcInt, StrToCSOSNIcms);
  icms.modBC = LerCodigo(leitor, u"modBC", StrTomodBC);
  icms.modBCST = LerCodigo(leitor, u"modBCST", StrTomodBCST);
  icms.UFST = LerTexto(leitor, u"UFST");
  icms.motDesICMS = LerCodigo(leitor, u"motDesICMS", StrTomotDesICMS);
  LerValores<TICMS>(leitor, icms, kValoresICMS);

  // Two variants share their CST codes with others: only their names tell them apart.
  if (!leitor.rExtrai(4, u"ICMSPart").empty()) {
    // CST 10 inside ICMSPart ends as cstPart10 and 90 as cstPart90, while the same codes in
    // another variant stay cst10 and cst90. Any other code is left alone.
    if (icms.CST == cst10) icms.CST = cstPart10;
    if (icms.CST == cst90) icms.CST = cstPart90;
  } else if (!leitor.rExtrai(4, u"ICMSST").empty()) {
    // Reached only when ICMSPart is absent. Code 41 becomes cstRep41 and 60 becomes cstRep60, so
    // later code can tell the ICMSST group from the ordinary use of these codes.
    if (icms.CST == cst41) icms.CST = cstRep41;
    if (icms.CST == cst60) icms.CST = cstRep60;
  }
}

// These amounts belong to a group of their own beside ICMS, not to one of its variants, hence the
// separate type and table.
constexpr CampoValor<TICMSUFDest> kValoresICMSUFDest[] = {
    {u"vBCUFDest", tcDe2, &TICMSUFDest::vBCUFDest},
    {u"vBCFCPUFDest", tcDe2, &TICMSUFDest::vBCFCPUFDest},
    {u"pFCPUFDest", tcDe2, &TICMSUFDest::pFCPUFDest},
    {u"pICMSUFDest", tcDe2, &TICMSUFDest::pICMSUFDest},
    {u"pICMSInter", tcDe2, &TICMSUFDest::pICMSInter},
    {u"pICMSInterPart", tcDe2, &TICMSUFDest::pICMSInterPart},
    {u"vFCPUFDest", tcDe2, &TICMSUFDest::vFCPUFDest},
    {u"vICMSUFDest", tcDe2, &TICMSUFDest::vICMSUFDest},
    {u"vICMSUFRemet", tcDe2, &TICMSUFDest::vICMSUFRemet}};

// Holds both ways of charging IPI: base and rate (vBC, pIPI), or quantity and amount per unit
// (qUnid, vUnid). The table is used only once IPITrib has been found.
constexpr CampoValor<TIPI> kValoresIPITrib[] = {{u"vBC", tcDe2, &TIPI::vBC},
                                                {u"qUnid", tcDe4, &TIPI::qUnid},
                                                {u"vUnid", tcDe4, &TIPI::vUnid},
                                                {u"pIPI", tcDe2, &TIPI::pIPI},
                                                {u"vIPI", tcDe2, &TIPI::vIPI}};

// The IPI group is the level-3 group; IPITrib and IPINT are looked for in
// imposto, not inside IPI.
void LerIPI(TLeitor& leitor, TIPI& ipi, TTipoNFe tpNF) {
  // These five fields lie directly in IPI and must be read first: looking for IPITrib replaces the
  // level-3 group, and IPI is then no longer current.
  ipi.clEnq = LerTexto(leitor, u"clEnq");
  ipi.CNPJProd = LerTexto(leitor, u"CNPJProd");
  ipi.cSelo = LerTexto(leitor, u"cSelo");
  ipi.qSelo = LerInteiro(leitor, u"qSelo");
  ipi.cEnq = LerTexto(leitor, u"cEnq");
  // The default for an IPI group with neither IPITrib nor IPINT: an entry document gets ipi53, any
  // other ipi03. Either group found below overwrites it.
  ipi.CST = tpNF == tnEntrada ? ipi53 : ipi03;
  if (!leitor.rExtrai(3, u"IPITrib").empty()) {
    ipi.CST = LerCodigo(leitor, u"CST", StrToCSTIPI);
    LerValores<TIPI>(leitor, ipi, kValoresIPITrib);
  }
  // Tested independently of IPITrib, so if both were present the code from IPINT would remain. No
  // amounts are read here.
  if (!leitor.rExtrai(3, u"IPINT").empty()) ipi.CST = LerCodigo(leitor, u"CST", StrToCSTIPI);
}

// The tag vBC goes to a member spelled vBc, so the two columns cannot be derived from each other.
constexpr CampoValor<TII> kValoresII[] = {{u"vBC", tcDe2, &TII::vBc},
                                          {u"vDespAdu", tcDe2, &TII::vDespAdu},
                                          {u"vII", tcDe2, &TII::vII},
                                          {u"vIOF", tcDe2, &TII::vIOF}};

// Covers PIS by percentage and by quantity. An item with base 100.00 at 1.65 percent fills vBC,
// pPIS and vPIS with 100.00, 1.65 and 1.65; the tags qBCProd and vAliqProd are absent and give
// zero.
constexpr CampoValor<TPIS> kValoresPIS[] = {{u"vBC", tcDe2, &TPIS::vBC},
                                            {u"pPIS", tcDe2, &TPIS::pPIS},
                                            {u"vPIS", tcDe2, &TPIS::vPIS},
                                            {u"qBCProd", tcDe4, &TPIS::qBCProd},
                                            {u"vAliqProd", tcDe4, &TPIS::vAliqProd}};

// PISST repeats the tags of PIS but has its own type, with members spelled vBc and pPis, so the
// PIS table cannot serve it.
constexpr CampoValor<TPISST> kValoresPISST[] = {{u"vBC", tcDe2, &TPISST::vBc},
                                                {u"pPIS", tcDe2, &TPISST::pPis},
                                                {u"qBCProd", tcDe4, &TPISST::qBCProd},
                                                {u"vAliqProd", tcDe4, &TPISST::vAliqProd},
                                                {u"vPIS", tcDe2, &TPISST::vPIS}};

// As with PIS, percentage and quantity fields share one table, and the CST is read apart from it
// because it is a code, not an amount.
constexpr CampoValor<TCOFINS> kValoresCOFINS[] = {{u"vBC", tcDe2, &TCOFINS::vBC},
                                                  {u"pCOFINS", tcDe2, &TCOFINS::pCOFINS},
                                                  {u"qBCProd", tcDe4, &TCOFINS::qBCProd},
                                                  {u"vAliqProd", tcDe4, &TCOFINS::vAliqProd},
                                                  {u"vCOFINS", tcDe2, &TCOFINS::vCOFINS}};

constexpr CampoValor<TCOFINSST> kValoresCOFINSST[] = {{u"vBC", tcDe2, &TCOFINSST::vBC},
                                                      {u"pCOFINS", tcDe2, &TCOFINSST::pCOFINS},
                                                      {u"qBCProd", tcDe4, &TCOFINSST::qBCProd},
                                                      {u"vAliqProd", tcDe4, &TCOFINSST::vAliqProd},
                                                      {u"vCOFINS", tcDe2, &TCOFINSST::vCOFINS}};

// Only amounts belong here; the municipality, service and situation codes are read separately in
// LerISSQN.
constexpr CampoValor<TISSQN> kValoresISSQN[] = {{u"vBC", tcDe2, &TISSQN::vBC},
                                                {u"vAliq", tcDe2, &TISSQN::vAliq},
                                                {u"vISSQN", tcDe2, &TISSQN::vISSQN},
                                                {u"vDeducao", tcDe2, &TISSQN::vDeducao},
                                                {u"vOutro", tcDe2, &TISSQN::vOutro},
                                                {u"vDescIncond", tcDe2, &TISSQN::vDescIncond},
                                                {u"vDescCond", tcDe2, &TISSQN::vDescCond},
                                                {u"vISSRet", tcDe2, &TISSQN::vISSRet}};

void LerISSQN(TLeitor& leitor, TISSQN& issqn) {
  LerValores<TISSQN>(leitor, issqn, kValoresISSQN);
  issqn.cMunFG = LerInteiro(leitor, u"cMunFG");
  // Kept as text because a service list code such as 14.01 is not a plain integer.
  issqn.cListServ = LerTexto(leitor, u"cListServ");
  issqn.cSitTrib = LerCodigo(leitor, u"cSitTrib", StrToISSQNcSitTrib);
  issqn.indISS = LerCodigo(leitor, u"indISS", StrToindISS);
  issqn.cServico = LerTexto(leitor, u"cServico");
  issqn.cMun = LerInteiro(leitor, u"cMun");
  issqn.cPais = LerInteiro(leitor, u"cPais");
  issqn.nProcesso = LerTexto(leitor, u"nProcesso");
  issqn.indIncentivo = LerCodigo(leitor, u"indIncentivo", StrToindIncentivo);
}

}  // namespace

void LerImposto(TLeitor& leitor, TImposto& imposto, TTipoNFe tpNF) {
  // Its result is not checked: without imposto the groups below are looked
  // for in whatever level 2 last held.
  leitor.rExtrai(2, u"imposto");
  // Read while imposto is still the current group; after the first level-3 lookup that succeeds,
  // the search would run inside that tax instead.
  imposto.vTotTrib = LerValor(leitor, u"vTotTrib");

  // Each level-3 lookup starts again from level 2, so the taxes do not depend on one another's
  // position, and one reader may leave any level-3 or level-4 group behind.
  if (!leitor.rExtrai(3, u"ICMS").empty()) LerICMS(leitor, imposto.ICMS);
  // ICMSUFDest, like IPI and ISSQN below, is reached by a dereference, made only once its group
  // has been found.
  if (!leitor.rExtrai(3, u"ICMSUFDest").empty())
    LerValores<TICMSUFDest>(leitor, *imposto.ICMSUFDest, kValoresICMSUFDest);
  if (!leitor.rExtrai(3, u"IPI").empty()) LerIPI(leitor, *imposto.IPI, tpNF);
  if (!leitor.rExtrai(3, u"II").empty()) LerValores<TII>(leitor, imposto.II, kValoresII);
  if (!leitor.rExtrai(3, u"PIS").empty()) {
    // LerICMS and LerIPI read their CST themselves; for PIS and COFINS it is read here, since the
    // table handles amounts only.
    imposto.PIS.CST = LerCodigo(leitor, u"CST", StrToCSTPIS);
    LerValores<TPIS>(leitor, imposto.PIS, kValoresPIS);
  }
  // This group carries no CST, so the table is all it needs.
  if (!leitor.rExtrai(3, u"PISST").empty())
    LerValores<TPISST>(leitor, imposto.PISST, kValoresPISST);
  if (!leitor.rExtrai(3, u"COFINS").empty()) {
    imposto.COFINS.CST = LerCodigo(leitor, u"CST", StrToCSTCOFINS);
    LerValores<TCOFINS>(leitor, imposto.COFINS, kValoresCOFINS);
  }
  if (!leitor.rExtrai(3, u"COFINSST").empty())
    LerValores<TCOFINSST>(leitor, imposto.COFINSST, kValoresCOFINSST);
  if (!leitor.rExtrai(3, u"ISSQN").empty()) LerISSQN(leitor, *imposto.ISSQN);
}

}  // namespace nfe
