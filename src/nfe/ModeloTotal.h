/*
 * Holds the document's totals as three plain structs joined by TTotal. Nothing here adds up the
 * items: the values are whatever the reader or the caller stores, so changing an item leaves them
 * as they were.
 */
#pragma once
// The document totals: ICMSTot, ISSQNtot and retTrib.
#include "nfe/Atribuivel.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"

namespace nfe {

struct TICMSTot : Atribuivel<TICMSTot> {
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  Currency vFCP;
  Currency vBCST;
  Currency vST;
  Currency vFCPST;
  Currency vFCPSTRet;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vIPIDevol;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
};

struct TISSQNtot : Atribuivel<TISSQNtot> {
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  // The one date among the amounts; 0 until one is stored.
  TDateTime dCompet = 0;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
};

struct TretTrib : Atribuivel<TretTrib> {
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;
};

struct TTotal : Atribuivel<TTotal> {
  // All three are direct members, so a document without ISSQNtot or retTrib still has those
  // objects at their starting values.
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
};

}  // namespace nfe
