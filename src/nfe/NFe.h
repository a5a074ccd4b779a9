#pragma once
// The NF-e / NFC-e document model: one object per group of the layout, one
// owning collection per repeatable group, all built with the document.
#include "nfe/Atribuivel.h"
#include "nfe/ModeloCobranca.h"
#include "nfe/ModeloDet.h"
#include "nfe/ModeloIdentificacao.h"
#include "nfe/ModeloInformacoes.h"
#include "nfe/ModeloParticipantes.h"
#include "nfe/ModeloTotal.h"
#include "nfe/ModeloTransporte.h"
#include "nfe/Signature.h"
#include "xml/Texto.h"

namespace nfe {

class TNFe : public Atribuivel<TNFe> {
 public:
  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  ::TSignature signature;
  TProcNFe procNFe;
  TinfRespTec infRespTec;

  // Both addresses start in Brazil (1058, "BRASIL").
  TNFe();

  // Reads a prepared document text into this model through a reader of its
  // own; the reader's errors travel out unchanged.
  bool SetXMLString(TextoView texto);
};

}  // namespace nfe
