/*
 * Holds as plain data what closes the document, one struct per group, with TColecao where a group
 * repeats. TInfAdic and TCana hold their collections by value, so these are created and destroyed
 * with the group object. TinfNFeSupl, TinfRespTec and TProcNFe have only simple fields. The
 * reader's closing step fills these structs after transport, billing and payments.
 */
#pragma once
// Closing groups: additional information, export, purchase, sugar cane,
// NFC-e supplement, technical contact and the authorisation protocol.
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace nfe {

// Fields shared by the two kinds of observation (xCampo is an attribute).
struct TObservacaoCampos {
  Texto xCampo;
  Texto xTexto;
};
// Two types with the same fields: code that takes TObservacaoCampos can serve both, while their
// collections stay distinct and cannot be mixed up.
struct TobsContCollectionItem : TObservacaoCampos, Atribuivel<TobsContCollectionItem> {};
struct TobsFiscoCollectionItem : TObservacaoCampos, Atribuivel<TobsFiscoCollectionItem> {};
using TobsContCollection = TColecao<TobsContCollectionItem>;
using TobsFiscoCollection = TColecao<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem : Atribuivel<TprocRefCollectionItem> {
  Texto nProc;
  TIndicadorProcesso indProc = ipSEFAZ;
};
using TprocRefCollection = TColecao<TprocRefCollectionItem>;

struct TInfAdic : Atribuivel<TInfAdic> {
  Texto infAdFisco;
  Texto infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

struct TExporta : Atribuivel<TExporta> {
  Texto UFembarq;  // tag UFEmbarq
  Texto xLocEmbarq;
  Texto UFSaidaPais;
  Texto xLocExporta;
  Texto xLocDespacho;
};

struct TCompra : Atribuivel<TCompra> {
  Texto xNEmp;
  Texto xPed;
  Texto xCont;
};

struct TForDiaCollectionItem : Atribuivel<TForDiaCollectionItem> {
  int dia = 0;  // an attribute of forDia
  Currency qtde;
};
using TForDiaCollection = TColecao<TForDiaCollectionItem>;

struct TDeducCollectionItem : Atribuivel<TDeducCollectionItem> {
  Texto xDed;
  Currency vDed;
};
using TDeducCollection = TColecao<TDeducCollectionItem>;

struct TCana : Atribuivel<TCana> {
  Texto safra;
  Texto ref;
  TForDiaCollection fordia;  // group forDia
  // These three totals are double, not Currency, so a CampoValor table cannot list them: its
  // member pointer accepts Currency only.
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
};

struct TinfNFeSupl : Atribuivel<TinfNFeSupl> {
  Texto qrCode;
  Texto urlChave;
};

struct TinfRespTec : Atribuivel<TinfRespTec> {
  Texto CNPJ;
  Texto xContato;
  Texto email;
  Texto fone;
  // As an integer it drops leading zeros: a text 01 is held as 1.
  int idCSRT = 0;
  Texto hashCSRT;
};

// Summary of the authorisation protocol protNFe.
struct TProcNFe : Atribuivel<TProcNFe> {
  TTipoAmbiente tpAmb = taProducao;
  Texto verAplic;
  Texto chNFe;
  // Stays 0 until a receipt time is stored, so test for 0 before printing it.
  TDateTime dhRecbto = 0;
  Texto nProt;
  Texto digVal;
  int cStat = 0;
  Texto xMotivo;
  Texto Versao;
  int cMsg = 0;
  Texto xMsg;
};

}  // namespace nfe
