#pragma once
// Coded fields that only the NF-e layout carries, and the two settings of a
// new NF-e document (model and layout version). Same rules as Conversao.h.
#include "xml/Conversao.h"

enum TFinalidadeNFe : int {
  fnNormal,
  fnComplementar,
  fnAjuste,
  fnDevolucao,
  fnNotaCredito,  // "5": IBS and CBS credit note
  fnNotaDebito    // "6": IBS and CBS debit note
};
enum TTipoOperacao : int { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TCondicaoVeiculo : int { cvAcabado, cvInacabado, cvSemiAcabado };
enum TTipoArma : int { taUsoPermitido, taUsoRestrito };
enum TIndEscala : int { ieRelevante, ieNaoRelevante, ieNenhum };
enum TModalidadeFrete : int {
  mfContaEmitente,
  mfContaDestinatario,
  mfContaTerceiros,
  mfProprioRemetente,
  mfProprioDestinatario,
  mfSemFrete
};
enum TModeloDF : int { moNFe, moNFCe };
enum TVersaoDF : int { ve200, ve300, ve310, ve400 };

TFinalidadeNFe StrToFinNFe(bool& ok, TextoView s);
// The finNFe code as a number (1 to 6); 0 for a value outside the enumeration.
int FinNFeCodigo(TFinalidadeNFe finalidade);
TTipoOperacao StrTotpOP(bool& ok, TextoView s);
TCondicaoVeiculo StrTocondVeic(bool& ok, TextoView s);
TTipoArma StrTotpArma(bool& ok, TextoView s);
TIndEscala StrToIndEscala(bool& ok, TextoView s);
TModalidadeFrete StrTomodFrete(bool& ok, TextoView s);

// "55" or "65"; the empty text for a value outside the enumeration.
Texto ModeloDFToStr(TModeloDF modelo);
// 2.00, 3.00, 3.10 or 4.00; 0 for a value outside the enumeration.
double VersaoDFToDbl(TVersaoDF versao);
