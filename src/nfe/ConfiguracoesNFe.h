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

struct TConfiguracoesNFe {
  TConfiguracoesGeral Geral;
  TConfiguracoesWebServices WebServices;
};

// A print component; a new document takes its print type when one is attached.
struct TDANFE {
  TTipoImpressao TipoDANFE = tiRetrato;
};

}  // namespace nfe
