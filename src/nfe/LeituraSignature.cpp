/*
 * Moves the reader to the whole document text first, so the values are found whatever group was
 * current before the call.
 */
#include "nfe/LeituraSignature.h"

void LerSignature(TLeitor& leitor, TSignature& signature) {
  leitor.SetGrupoArquivo();
  auto texto = [&](TextoView tag) { return leitor.rCampo(tcStr, tag).AsTexto(); };
  signature.URI = leitor.rAtributo(u"Reference URI=").AsTexto();
  signature.DigestValue = texto(u"DigestValue");
  signature.SignatureValue = texto(u"SignatureValue");
  signature.X509Certificate = texto(u"X509Certificate");
}
