#pragma once
// The parties of the document: issuer, separate issue, recipient, pick-up and
// delivery places and the parties authorised to download the XML.
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace nfe {

// Fields shared by the two addresses enderEmit and enderDest.
struct TEnderecoCampos {
  Texto xLgr;
  Texto nro;
  Texto xCpl;
  Texto xBairro;
  int cMun = 0;
  Texto xMun;
  Texto UF;
  int CEP = 0;
  int cPais = 0;
  Texto xPais;
  Texto fone;
};
struct TenderEmit : TEnderecoCampos, Atribuivel<TenderEmit> {};
struct TenderDest : TEnderecoCampos, Atribuivel<TenderDest> {};

struct TEmit : Atribuivel<TEmit> {
  Texto CNPJCPF;
  Texto xNome;
  Texto xFant;
  TenderEmit EnderEmit;
  Texto IE;
  Texto IEST;
  Texto IM;
  Texto CNAE;
  TCRT CRT = crtRegimeNormal;
};

struct TAvulsa : Atribuivel<TAvulsa> {
  Texto CNPJ;
  Texto xOrgao;
  Texto matr;
  Texto xAgente;
  Texto fone;
  Texto UF;
  Texto nDAR;
  TDateTime dEmi = 0;
  Currency vDAR;
  Texto repEmi;
  TDateTime dPag = 0;
};

struct TDest : Atribuivel<TDest> {
  Texto CNPJCPF;
  Texto idEstrangeiro;
  Texto xNome;
  TenderDest EnderDest;
  TindIEDest indIEDest = inContribuinte;
  Texto IE;
  Texto ISUF;
  Texto IM;
  Texto Email;
};

// Fields shared by the places retirada and entrega (address inline).
struct TLocalCampos {
  Texto CNPJCPF;
  Texto xNome;
  Texto xLgr;
  Texto nro;
  Texto xCpl;
  Texto xBairro;
  int cMun = 0;
  Texto xMun;
  Texto UF;
  int CEP = 0;
  int cPais = 0;
  Texto xPais;
  Texto fone;
  Texto Email;
  Texto IE;
};
struct TRetirada : TLocalCampos, Atribuivel<TRetirada> {};
struct TEntrega : TLocalCampos, Atribuivel<TEntrega> {};

struct TautXMLCollectionItem : Atribuivel<TautXMLCollectionItem> {
  Texto CNPJCPF;
};
using TautXMLCollection = TColecao<TautXMLCollectionItem>;

}  // namespace nfe
