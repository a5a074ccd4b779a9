#pragma once
// The groups of a CF-e-SAT sale document outside its items. Members keep the
// layout's order and tag names; default values are the initial (and cleared)
// ones.
#include <cstdint>

#include "cfe/Colecao.h"
#include "cfe/DataHoraEmissao.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace cfe {

// Attributes of the infCFe element.
struct TInfCFe {
  Currency versao;
  Currency versaoDadosEnt;
  std::int32_t versaoSB = 0;
  Texto ID;
};

struct Tide {
  std::int32_t cUF = 0;
  std::int32_t cNF = 0;
  std::int32_t modelo = 0;
  std::int32_t nserieSAT = 0;
  std::int32_t nCFe = 0;
  // dEmi and hEmi: the day and the time of day of one stored value.
  TDateTime dEmi() const { return emissao_.Dia(); }
  void dEmi(TDateTime dia) { emissao_.SetDia(dia); }
  TDateTime hEmi() const { return emissao_.Hora(); }
  void hEmi(TDateTime hora) { emissao_.SetHora(hora); }
  std::int32_t cDV = 0;
  TTipoAmbiente tpAmb = taHomologacao;
  Texto CNPJ;
  Texto signAC;
  Texto assinaturaQRCODE;
  std::int32_t numeroCaixa = 0;

 private:
  TDataHoraEmissao emissao_;
};

struct TenderEmit {
  Texto xLgr;
  Texto nro;
  Texto xCpl;
  Texto xBairro;
  Texto xMun;
  std::int32_t CEP = 0;
};

struct TEmit {
  Texto CNPJ;
  Texto xNome;
  Texto xFant;
  TenderEmit EnderEmit;
  Texto IE;
  Texto IM;
  TRegTrib cRegTrib = RTSimplesNacional;
  TRegTribISSQN cRegTribISSQN = RTISSNenhum;
  TindRatISSQN indRatISSQN = irSim;
};

struct TDest {
  Texto CNPJCPF;
  Texto xNome;
};

struct TEntrega {
  Texto xLgr;
  Texto nro;
  Texto xCpl;
  Texto xBairro;
  Texto xMun;
  Texto UF;
};

struct TICMSTot {
  Currency vICMS;
  Currency vProd;
  Currency vDesc;
  Currency vPIS;
  Currency vCOFINS;
  Currency vPISST;
  Currency vCOFINSST;
  Currency vOutro;
};

struct TISSQNtot {
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  Currency vPISST;
  Currency vCOFINSST;
};

struct TDescAcrEntr {
  Currency vDescSubtot;
  Currency vAcresSubtot;
};

struct TTotal {
  TICMSTot ICMSTot;
  // The document total that the reconciliation compares.
  Currency vCFe;
  TISSQNtot ISSQNtot;
  TDescAcrEntr DescAcrEntr;
  Currency vCFeLei12741;
};

struct TMPCollectionItem {
  TCodigoMP cMP = mpDinheiro;
  Currency vMP;
  std::int32_t cAdmC = 0;
};

// The payment methods (MP) and the change given back.
class TMPCollection : public TColecao<TMPCollectionItem> {
 public:
  Currency vTroco;
  // Destroys every item and sets vTroco to 0.
  void Clear() {
    TColecao::Clear();
    vTroco = Currency();
  }
};

struct TobsFiscoCollectionItem {
  Texto xCampo;
  Texto xTexto;
};
using TobsFiscoCollection = TColecao<TobsFiscoCollectionItem>;

struct TInfAdic {
  Texto infCpl;
  TobsFiscoCollection obsFisco;
};

}  // namespace cfe
