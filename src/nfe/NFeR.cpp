#include "nfe/NFeR.h"

#include <string>
#include <utility>

#include "nfe/AtalhosConversao.h"
#include "xml/Erros.h"
#include "xml/Utilidades.h"

namespace nfe {
namespace {

// WidenIgual(Narrow(texto), texto) a block at a time, without a single-byte
// copy of a large document: every character narrows on its own, and a
// surrogate pair, cut by a block's end or not, never comes back. A block
// without a character above U+007F narrows without loss.
bool VoltaSemPerda(TextoView texto) {
  constexpr std::size_t kBloco = 1 << 12;
  for (std::size_t i = 0; i < texto.size(); i += kBloco) {
    const TextoView bloco = texto.substr(i, kBloco);
    if (!SoAscii(bloco) && !WidenIgual(Narrow(bloco), bloco)) return false;
  }
  return true;
}

}  // namespace

bool TNFeR::LerXml(bool deBytes) {
  leitor_.SetGrupoArquivo();
  // Only the item step needs it; decided before anything can change the text.
  const char16_t aspas = Contains(leitor_.Arquivo(), u"versao=\"") ? u'"' : u'\'';
  LerInfNFe();
  LerIde();
  LerEmit();
  LerAvulsa();
  LerDest();
  LerLocal(u"retirada", nfe_->Retirada);
  LerLocal(u"entrega", nfe_->Entrega);
  LerAutXML();

  // The items and every later group read the text as it comes back from the
  // single-byte code page, whether or not there were items. Usually that is
  // the very text: it is then read in place with its own tag index, and only
  // a text that changes on the way is built again. Fast path for the check,
  // which it must equal: a widened byte text always comes back.
  if (!deBytes && !VoltaSemPerda(leitor_.Arquivo()))
    leitor_.SetArquivo(Widen(Narrow(leitor_.Arquivo())));
  const auto documento = leitor_.ArquivoCompartilhado();
  LerItens(leitor_.Arquivo(), aspas, documento);
  leitor_.SetArquivo(documento);

  LerTotal();
  LerGruposFinais();
  return true;
}

void TNFeR::LerInfNFe() {
  TInfNFe& infNFe = nfe_->infNFe;
  infNFe.ID = leitor_.rAtributo(u"Id=", u"infNFe").AsTexto();
  if (!TemAlgarismo(infNFe.ID)) throw Exception(std::string("Não encontrei o atributo: Id"));

  const Texto versao = leitor_.rAtributo(u"versao=", u"infNFe").AsTexto();
  // Converted once: StringToFloatDef gives StringToFloat's value when that converts.
  const double numero = StringToFloatDef(versao, -1);
  if (numero == -1) throw Exception(std::string("Não encontrei o atributo: versao"));
  infNFe.SetVersao(numero);
}

}  // namespace nfe
