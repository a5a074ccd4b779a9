/*
 * Holds the transport data, with TTransp as the root. Carrier, retained ICMS and vehicle are
 * single members, trailers and volumes are collections, and each volume owns its seals. The reader
 * fills it from transp in the closing step, before billing.
 */
#pragma once
// Transport: carrier, retained ICMS, vehicle, trailers and volumes with their seals.
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "xml/ConversaoNFe.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace nfe {

struct TTransporta : Atribuivel<TTransporta> {
  Texto CNPJCPF;
  Texto xNome;
  Texto IE;
  Texto xEnder;
  Texto xMun;
  Texto UF;
};

struct TretTransp : Atribuivel<TretTransp> {
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  Texto CFOP;
  // The reader converts this tag strictly: an empty one stops the reading instead of leaving 0.
  int cMunFG = 0;
};

// Fields shared by the vehicle and its trailers.
struct TVeiculoCampos {
  Texto placa;
  Texto UF;
  Texto RNTC;
};
// Sharing TVeiculoCampos lets one field table, kTextosVeiculo, read both the vehicle and each
// trailer.
struct TveicTransp : TVeiculoCampos, Atribuivel<TveicTransp> {};
struct TreboqueCollectionItem : TVeiculoCampos, Atribuivel<TreboqueCollectionItem> {};
using TreboqueCollection = TColecao<TreboqueCollectionItem>;

struct TLacresCollectionItem : Atribuivel<TLacresCollectionItem> {
  Texto nLacre;
};
using TLacresCollection = TColecao<TLacresCollectionItem>;

struct TVolCollectionItem : Atribuivel<TVolCollectionItem> {
  int qVol = 0;
  Texto esp;
  Texto marca;
  Texto nVol;
  Currency pesoL;
  Currency pesoB;
  TLacresCollection Lacres;
};
using TVolCollection = TColecao<TVolCollectionItem>;

struct TTransp : Atribuivel<TTransp> {
  TModalidadeFrete modFrete = mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  Texto vagao;
  Texto balsa;
};

}  // namespace nfe
