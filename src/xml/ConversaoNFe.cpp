/*
 * Maps NF-e codes to enumerations and back through constant tables. The text-to-enumeration
 * functions share one lookup, which falls back to a table's first entry and clears `ok` when
 * nothing matches, so the order of entries is part of the behaviour. The reverse functions search
 * the same kind of table by ordinal.
 */
#include "xml/ConversaoNFe.h"

namespace {

// An unlisted purpose falls back to fnNormal, so that entry has to stay first.
constexpr CodigoEnumerado kFinNFe[] = {{u"1", fnNormal},      {u"2", fnComplementar},
                                       {u"3", fnAjuste},      {u"4", fnDevolucao},
                                       {u"5", fnNotaCredito}, {u"6", fnNotaDebito}};

// "0" is listed last, so an unlisted operation type is a dealership sale.
constexpr CodigoEnumerado kTpOP[] = {{u"1", toVendaConcessionaria},
                                     {u"2", toFaturamentoDireto},
                                     {u"3", toVendaDireta},
                                     {u"0", toOutros}};

constexpr CodigoEnumerado kCondVeic[] = {
    {u"1", cvAcabado}, {u"2", cvInacabado}, {u"3", cvSemiAcabado}};

constexpr CodigoEnumerado kTpArma[] = {{u"0", taUsoPermitido}, {u"1", taUsoRestrito}};

constexpr CodigoEnumerado kIndEscala[] = {
    {u"S", ieRelevante}, {u"N", ieNaoRelevante}, {u"", ieNenhum}};

// The codes jump from 4 to 9, so a code has to be looked up here rather than cast to the
// enumeration.
constexpr CodigoEnumerado kModFrete[] = {{u"0", mfContaEmitente},       {u"1", mfContaDestinatario},
                                         {u"2", mfContaTerceiros},      {u"3", mfProprioRemetente},
                                         {u"4", mfProprioDestinatario}, {u"9", mfSemFrete}};

constexpr CodigoEnumerado kModeloDF[] = {{u"55", moNFe}, {u"65", moNFCe}};

}  // namespace

// clang-format off
TFinalidadeNFe StrToFinNFe(bool& ok, TextoView s) { return StrToEnumerado<TFinalidadeNFe>(ok, s, kFinNFe); }
TTipoOperacao StrTotpOP(bool& ok, TextoView s) { return StrToEnumerado<TTipoOperacao>(ok, s, kTpOP); }
TCondicaoVeiculo StrTocondVeic(bool& ok, TextoView s) { return StrToEnumerado<TCondicaoVeiculo>(ok, s, kCondVeic); }
TTipoArma StrTotpArma(bool& ok, TextoView s) { return StrToEnumerado<TTipoArma>(ok, s, kTpArma); }
TIndEscala StrToIndEscala(bool& ok, TextoView s) { return StrToEnumerado<TIndEscala>(ok, s, kIndEscala); }
TModalidadeFrete StrTomodFrete(bool& ok, TextoView s) { return StrToEnumerado<TModalidadeFrete>(ok, s, kModFrete); }
// clang-format on

int FinNFeCodigo(TFinalidadeNFe finalidade) {
  // The number comes from the table's code, not from the ordinal: fnDevolucao gives "4", then 4. A
  // value missing from the table gives an empty text and so 0; a code of two characters would also
  // end as 0.
  Texto codigo = EnumeradoToStr(finalidade, kFinNFe);
  return codigo.size() == 1 ? codigo[0] - u'0' : 0;
}

// A model that is not in the table gives an empty text.
Texto ModeloDFToStr(TModeloDF modelo) {
  return EnumeradoToStr(modelo, kModeloDF);
}

// 3.10 has no exact binary form, so compare the result with the same double literal, not with a
// float or a computed value.
double VersaoDFToDbl(TVersaoDF versao) {
  switch (versao) {
    case ve200:
      return 2.00;
    case ve300:
      return 3.00;
    case ve310:
      return 3.10;
    case ve400:
      return 4.00;
  }
  // Reached only by a value outside the four cases; 0 is below every real version, so a "from
  // version" comparison treats it as the oldest.
  return 0;
}
