#pragma once
// The groups of a CF-e-SAT cancellation document. They share names with the
// sale model's groups but not their members. Default values are the initial
// (and cleared) ones.
#include <cstdint>

#include "cfe/Colecao.h"
#include "cfe/DataHoraEmissao.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace cfecanc {

// Attributes of infCFe and the emission date and time read inside it.
struct TInfCFe {
  double versao = 0;
  Texto ID;
  // The key of the cancelled sale exactly as written, letter prefix included.
  Texto chCanc;
  TDateTime dEmi() const { return emissao_.Dia(); }
  void dEmi(TDateTime dia) { emissao_.SetDia(dia); }
  TDateTime hEmi() const { return emissao_.Hora(); }
  void hEmi(TDateTime hora) { emissao_.SetHora(hora); }

 private:
  TDataHoraEmissao emissao_;
};

struct Tide {
  std::int32_t cUF = 0;
  std::int32_t cNF = 0;
  std::int32_t modelo = 0;
  std::int32_t nserieSAT = 0;
  std::int32_t nCFe = 0;
  TDateTime dEmi() const { return emissao_.Dia(); }
  void dEmi(TDateTime dia) { emissao_.SetDia(dia); }
  TDateTime hEmi() const { return emissao_.Hora(); }
  void hEmi(TDateTime hora) { emissao_.SetHora(hora); }
  std::int32_t cDV = 0;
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
};

struct TDest {
  Texto CNPJCPF;
};

struct TTotal {
  Currency vCFe;
};

struct TobsFiscoCollectionItem {
  Texto xCampo;
  Texto xTexto;
};
using TobsFiscoCollection = TColecao<TobsFiscoCollectionItem>;

struct TInfAdic {
  TobsFiscoCollection obsFisco;
};

}  // namespace cfecanc
