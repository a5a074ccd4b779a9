#pragma once
// The settings of the NF-e document component that a new document takes.
#include "xml/Conversao.h"
#include "xml/ConversaoNFe.h"

namespace nfe {

struct TConfiguracoesGeral {
  TModeloDF ModeloDF = moNFCe;  // as the window sets it
  TVersaoDF VersaoDF = ve400;
  TTipoEmissao FormaEmissao = teNormal;
};

struct TConfiguracoesWebServices {
  TTipoAmbiente Ambiente = taHomologacao;
};

// What loading keeps of a document.
struct TConfiguracoesLeitura {
  // False: every item is still read, so that its errors stop the loading as
  // always, but none is kept and Det stays empty. For callers that take only
  // the header and the totals: a document of many items then costs its text,
  // not its items.
  bool ManterItens = true;
  // False: the document's original text is dropped once it is prepared for
  // reading, and XMLOriginal and XMLAssinado are those of a document never
  // loaded. A large file then costs its text for reading, not its bytes too.
  bool ManterOriginal = true;
};

struct TConfiguracoesNFe {
  TConfiguracoesGeral Geral;
  TConfiguracoesWebServices WebServices;
  TConfiguracoesLeitura Leitura;
};

// A print component; a new document takes its print type when one is attached.
struct TDANFE {
  TTipoImpressao TipoDANFE = tiRetrato;
};

}  // namespace nfe
