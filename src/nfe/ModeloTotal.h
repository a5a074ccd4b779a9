#pragma once
// The document totals: ICMSTot, ISSQNtot, retTrib and, from 2026, the tax
// reform's ISTot, IBSCBSTot and vNFTot.
#include <optional>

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

// The Imposto Seletivo of the document.
struct TISTot : Atribuivel<TISTot> {
  Currency vIS;
};

// IBS and CBS of the document: only the totals the audit shows.
struct TIBSCBSTot : Atribuivel<TIBSCBSTot> {
  struct TgIBS {
    Currency vIBS;
  };
  struct TgCBS {
    Currency vCBS;
  };
  Currency vBCIBSCBS;
  std::optional<TgIBS> gIBS;
  std::optional<TgCBS> gCBS;
};

struct TTotal : Atribuivel<TTotal> {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  // The reform's groups stay empty in documents that do not carry them.
  std::optional<TISTot> ISTot;
  std::optional<TIBSCBSTot> IBSCBSTot;
  // vNF with IBS, CBS and IS on top (equal to vNF in 2026). Which of the two
  // is the document's total: TotalDoDocumento.
  std::optional<Currency> vNFTot;
};

}  // namespace nfe
