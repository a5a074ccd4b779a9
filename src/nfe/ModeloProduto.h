/*
 * Describes the product of one item as plain data, with TProd as the root that owns everything
 * else. Groups that repeat, such as DI, rastro and med, are collections, and DI nests a second
 * one, adi, in each entry. Vehicle and fuel data are wrapped in TGrupoOpcional; inside TComb the
 * subgroups are direct members, present whenever the fuel object is. The only behaviour declared
 * here is the fuel description of TveicProd.
 */
#pragma once
// The product of an item (prod) with its optional groups.
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "nfe/GrupoOpcional.h"
#include "xml/Conversao.h"
#include "xml/ConversaoNFe.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace nfe {

struct TNVECollectionItem : Atribuivel<TNVECollectionItem> {
  Texto NVE;
};
using TNVECollection = TColecao<TNVECollectionItem>;

struct TAdiCollectionItem : Atribuivel<TAdiCollectionItem> {
  int nAdicao = 0;
  int nSeqAdi = 0;  // tag nSeqAdic
  Texto cFabricante;
  Currency vDescDI;
  Texto nDraw;
};
using TAdiCollection = TColecao<TAdiCollectionItem>;

struct TDICollectionItem : Atribuivel<TDICollectionItem> {
  Texto nDi;          // tag nDI
  TDateTime dDi = 0;  // tag dDI
  Texto xLocDesemb;
  Texto UFDesemb;
  TDateTime dDesemb = 0;
  TTipoViaTransp tpViaTransp = tvMaritima;
  Currency vAFRMM;
  TTipoIntermedio tpIntermedio = tiContaPropria;
  Texto CNPJ;
  Texto UFTerceiro;
  Texto cExportador;
  // Held by value in each declaration: two DI entries have separate adi collections, and
  // destroying an entry destroys its own.
  TAdiCollection adi;
};
using TDICollection = TColecao<TDICollectionItem>;

struct TdetExportCollectionItem : Atribuivel<TdetExportCollectionItem> {
  Texto nDraw;
  Texto nRE;  // this and the next two from exportInd
  Texto chNFe;
  Currency qExport;
};
using TdetExportCollection = TColecao<TdetExportCollectionItem>;

struct TRastroCollectionItem : Atribuivel<TRastroCollectionItem> {
  Texto nLote;
  Currency qLote;
  // Starts at 0, which has to be read as no date; the same goes for dVal and for the dates of
  // TmedCollectionItem.
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Texto cAgreg;
};
using TRastroCollection = TColecao<TRastroCollectionItem>;

struct TveicProd : Atribuivel<TveicProd> {
  TTipoOperacao tpOP = toVendaConcessionaria;  // tag tpOp
  Texto chassi;
  Texto cCor;
  Texto xCor;
  Texto pot;
  Texto Cilin;  // tag cilin
  Texto pesoL;
  Texto pesoB;
  Texto nSerie;
  Texto tpComb;
  Texto nMotor;
  Texto CMT;
  Texto dist;
  int anoMod = 0;
  int anoFab = 0;
  Texto tpPint;
  // Codes held as int lose leading zeros, a text 06 becoming 6, whereas tpComb and cMod are Texto
  // and can keep theirs.
  int tpVeic = 0;
  int espVeic = 0;
  Texto VIN;
  TCondicaoVeiculo condVeic = cvAcabado;
  Texto cMod;
  Texto cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;

  // The fuel's description for the codes 1 to 18, else tpComb unchanged.
  Texto CombDescricao() const;
};

struct TmedCollectionItem : Atribuivel<TmedCollectionItem> {
  Texto cProdANVISA;
  Texto xMotivoIsencao;
  Texto nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Currency vPMC;
};
using TmedCollection = TColecao<TmedCollectionItem>;

struct TarmaCollectionItem : Atribuivel<TarmaCollectionItem> {
  TTipoArma tpArma = taUsoPermitido;
  Texto nSerie;
  Texto nCano;
  Texto descr;
};
using TarmaCollection = TColecao<TarmaCollectionItem>;

struct TCIDE : Atribuivel<TCIDE> {
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
};

struct TICMSComb : Atribuivel<TICMSComb> {
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
};

struct TICMSInter : Atribuivel<TICMSInter> {
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
};

struct TICMSCons : Atribuivel<TICMSCons> {
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  Texto UFcons;
};

struct Tencerrante : Atribuivel<Tencerrante> {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
};

struct TComb : Atribuivel<TComb> {
  // A nine-digit code such as 210203001 still fits a 32-bit int, whose limit is 2147483647.
  int cProdANP = 0;
  Currency pMixGN;
  Texto descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  Texto CODIF;
  Currency qTemp;
  Texto UFcons;
  TCIDE CIDE;
  // Not the TICMS of the item's taxes: this is the small fuel group, with four amounts.
  TICMSComb ICMS;  // group ICMSComb
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
};

struct TProd : Atribuivel<TProd> {
  Texto cProd;
  int nItem = 0;  // the item's position in the document, from 1
  Texto cEAN;
  Texto xProd;
  // Text keeps leading zeros: 01012100 held as a number would become 1012100, one digit short.
  Texto NCM;
  TNVECollection NVE;
  Texto EXTIPI;
  Texto CFOP;
  Texto uCom;
  Currency qCom;
  // A double, as vUnTrib is, while quantities and totals are Currency; a CampoValor table
  // therefore cannot fill it.
  double vUnCom = 0;
  Currency vProd;
  Texto cEANTrib;
  Texto uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TIndicadorTotal IndTot = itSomaTotalNFe;  // tag indTot
  TDICollection DI;
  Texto xPed;
  Texto nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  // Optional like comb, whereas med and arma are collections, where having no entries already says
  // that the group is absent.
  TGrupoOpcional<TveicProd> veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TGrupoOpcional<TComb> comb;
  Texto nRECOPI;
  Texto nFCI;
  Texto CEST;
  TIndEscala indEscala = ieNenhum;
  Texto CNPJFab;
  Texto cBenef;
};

}  // namespace nfe
