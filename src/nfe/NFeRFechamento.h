#pragma once
// The closing groups of an NF-e document after the payments, each looked for
// in the whole document text of the tag reader and read when present.
#include "nfe/LeituraSignature.h"
#include "nfe/NFe.h"
#include "xml/Leitor.h"

namespace nfe {

void LerInfAdic(TLeitor& leitor, TInfAdic& infAdic);
void LerExporta(TLeitor& leitor, TExporta& exporta);
void LerCompra(TLeitor& leitor, TCompra& compra);
// A forDia without a whole-number dia attribute raises EConvertError.
void LerCana(TLeitor& leitor, TCana& cana);
void LerInfRespTec(TLeitor& leitor, TinfRespTec& infRespTec);
void LerInfNFeSupl(TLeitor& leitor, TinfNFeSupl& infNFeSupl);
void LerProtNFe(TLeitor& leitor, TProcNFe& procNFe);

}  // namespace nfe
