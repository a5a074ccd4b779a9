/*
 * Holds the taxes of one item as plain data, with no logic: each tax group is a struct of its own,
 * and TImposto joins them into one object. Enumerations and integers start at explicit values, so
 * an absent group still reads as something defined, and a starting value alone does not prove that
 * the tag was there. Amounts, rates and taxed quantities are Currency, which lets reader tables
 * address them through one kind of member pointer.
 */
#pragma once
// The taxes of an item (imposto).
#include "nfe/Atribuivel.h"
#include "nfe/GrupoOpcional.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace nfe {

// One object for whichever ICMS variant group the item carries.
struct TICMS : Atribuivel<TICMS> {
  TOrigemMercadoria orig = oeNacional;
  // CST and CSOSN sit side by side because one struct serves both code sets. CST starts at cst00,
  // an ordinary code, while CSOSN starts at csosnVazio.
  TCSTIcms CST = cst00;
  TCSOSNIcms CSOSN = csosnVazio;
  TDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  Texto UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
  Currency vICMSSubstituto;
};

struct TIPI : Atribuivel<TIPI> {
  Texto clEnq;
  Texto CNPJProd;
  Texto cSelo;
  int qSelo = 0;
  Texto cEnq;
  TCstIpi CST = ipi00;
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
};

struct TII : Atribuivel<TII> {
  Currency vBc;  // tag vBC
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
};

struct TPIS : Atribuivel<TPIS> {
  TCstPis CST = pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

// vBc and pPis are spelled differently from the members of TPIS and TCOFINSST, so a field table
// written for those cannot be copied here by name.
struct TPISST : Atribuivel<TPISST> {
  Currency vBc;   // tag vBC
  Currency pPis;  // tag pPIS
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
};

struct TCOFINS : Atribuivel<TCOFINS> {
  TCstCofins CST = cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;  // no tag; nothing fills it
  Currency vAliqProd;
  Currency qBCProd;
};

struct TCOFINSST : Atribuivel<TCOFINSST> {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
};

// Members of TindISSRet, an enumeration of the item model only.
enum TindISSRet { iirSim, iirNao };

struct TISSQN : Atribuivel<TISSQN> {
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  // Starts at 0, so 0 has to be read as a municipality that was not filled in.
  int cMunFG = 0;
  Texto cListServ;
  TISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TindISSRet indISSRet = iirSim;  // no tag; nothing fills it
  Currency vISSRet;
  TindISS indISS = iiExigivel;
  Texto cServico;
  int cMun = 0;
  int cPais = 0;
  Texto nProcesso;
  // iiSim is a TindIncentivo value; indISSRet above uses iirSim, one letter apart and of another
  // type.
  TindIncentivo indIncentivo = iiSim;
};

struct TICMSUFDest : Atribuivel<TICMSUFDest> {
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
};

struct TImposto : Atribuivel<TImposto> {
  Currency vTotTrib;
  TICMS ICMS;
  // IPI, ISSQN and ICMSUFDest go through TGrupoOpcional, while the other groups are direct members
  // and exist in every TImposto.
  TGrupoOpcional<TIPI> IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TGrupoOpcional<TISSQN> ISSQN;
  TGrupoOpcional<TICMSUFDest> ICMSUFDest;
};

}  // namespace nfe
