#include "nfe/NFeR.h"

#include <string>
#include <utility>

#include "xml/Erros.h"
#include "xml/Utilidades.h"

namespace nfe {

bool TNFeR::LerXml() {
  leitor_.SetGrupoArquivo();
  // Only the item step needs it; decided before anything can change the text.
  const char aspas = Contains(leitor_.Arquivo(), u"versao=\"") ? '"' : '\'';
  LerInfNFe();
  LerIde();
  LerEmit();
  LerAvulsa();
  LerDest();
  LerLocal(u"retirada", nfe_->Retirada);
  LerLocal(u"entrega", nfe_->Entrega);
  LerAutXML();

  // The items work on a single-byte copy; every later group reads the text as
  // it comes back from that code page, whether or not there were items.
  const auto documento = leitor_.ArquivoCompartilhado();
  const TextoView original = leitor_.Arquivo();  // kept alive by documento
  const ByteString arquivo = Narrow(original);
  // Usually the round trip gives the very text back: the items are then read
  // in place, and later groups keep the document's tag index. The text that
  // comes back is built only when it differs, so a large document is not
  // held twice.
  const bool semPerda = WidenIgual(arquivo, original);
  LerItens(arquivo, aspas, semPerda ? documento : nullptr);
  if (semPerda)
    leitor_.SetArquivo(documento);
  else
    leitor_.SetArquivo(Widen(arquivo));

  LerTotal();
  LerGruposFinais();
  return true;
}

void TNFeR::LerInfNFe() {
  TInfNFe& infNFe = nfe_->infNFe;
  infNFe.ID = leitor_.rAtributo(u"Id=", u"infNFe").AsTexto();
  if (OnlyNumber(infNFe.ID).empty()) throw Exception(std::string("Não encontrei o atributo: Id"));

  const Texto versao = leitor_.rAtributo(u"versao=", u"infNFe").AsTexto();
  if (StringToFloatDef(versao, -1) == -1)
    throw Exception(std::string("Não encontrei o atributo: versao"));
  infNFe.SetVersao(StringToFloat(versao));
}

}  // namespace nfe
