#pragma once
// The infNFe attributes and the identification group ide with its references.
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "xml/Conversao.h"
#include "xml/ConversaoNFe.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace nfe {

// The Id and versao attributes of infNFe.
class TInfNFe : public Atribuivel<TInfNFe> {
 public:
  Texto ID;

  TInfNFe() = default;
  // A copy takes the version through its accessor, so an unset version is copied as 2.00.
  TInfNFe(const TInfNFe& origem) : ID(origem.ID), versao_(origem.Versao()) {}
  TInfNFe& operator=(const TInfNFe& origem) {
    ID = origem.ID;
    versao_ = origem.Versao();
    return *this;
  }

  // The stored version when greater than 0, else 2.0 (a document without one is a 2.00 layout).
  double Versao() const { return versao_ > 0 ? versao_ : 2.0; }
  void SetVersao(double versao) { versao_ = versao; }
  // versao="4.00": two decimals and a point, "2.00" when no version is stored.
  Texto VersaoStr() const;

 private:
  double versao_ = 0;
};

struct TRefNF : Atribuivel<TRefNF> {
  int cUF = 0;
  Texto AAMM;
  Texto CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
};

struct TRefNFP : Atribuivel<TRefNFP> {
  int cUF = 0;
  Texto AAMM;
  Texto CNPJCPF;
  Texto IE;
  Texto modelo;  // text here, unlike TRefNF
  int serie = 0;
  int nNF = 0;
};

struct TRefECF : Atribuivel<TRefECF> {
  TECFModRef modelo = ECFModRefVazio;
  Texto nECF;
  Texto nCOO;
};

struct TNFrefCollectionItem : Atribuivel<TNFrefCollectionItem> {
  Texto refNFe;
  Texto refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
};
using TNFrefCollection = TColecao<TNFrefCollectionItem>;

struct TIde : Atribuivel<TIde> {
  int cUF = 0;
  int cNF = 0;
  Texto natOp;
  TIndicadorPagamento indPag = ipVista;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  TDateTime dEmi = 0;
  TDateTime dSaiEnt = 0;
  TDateTime hSaiEnt = 0;
  TTipoNFe tpNF = tnEntrada;
  TDestinoOperacao idDest = doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TTipoImpressao tpImp = tiSemGeracao;
  TTipoEmissao tpEmis = teNormal;
  int cDV = 0;
  TTipoAmbiente tpAmb = taProducao;
  TFinalidadeNFe finNFe = fnNormal;
  TConsumidorFinal indFinal = cfNao;
  TPresencaComprador indPres = pcNao;
  TProcessoEmissao procEmi = peAplicativoContribuinte;
  Texto verProc;
  TDateTime dhCont = 0;
  Texto xJust;
};

}  // namespace nfe
