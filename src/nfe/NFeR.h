#pragma once
// Reader of one NF-e / NFC-e document text into a TNFe, through its tag reader.
#include <string_view>

#include "nfe/NFe.h"
#include "xml/Leitor.h"

namespace nfe {

class TNFeR {
 public:
  // Keeps `nfe` (not owned) as the model to fill.
  explicit TNFeR(TNFe& nfe) : nfe_(&nfe) {}
  TNFeR(const TNFeR&) = delete;
  TNFeR& operator=(const TNFeR&) = delete;

  TLeitor& Leitor() { return leitor_; }
  const TLeitor& Leitor() const { return leitor_; }
  TNFe& NFe() { return *nfe_; }
  // False: the items are read and dropped (see TConfiguracoesLeitura).
  void ManterItens(bool manter) { manterItens_ = manter; }

  // Reads Leitor().Arquivo() (already prepared by the loader) into NFe()
  // without resetting it first. Returns true; every failure is an exception:
  // "Não encontrei o atributo: Id" / "...: versao", or a conversion error.
  // `deBytes`: the text is a byte text widened (see TextoDeBytes), which
  // spares checking that it comes back from the single-byte code page.
  bool LerXml(bool deBytes = false);

 private:
  void LerInfNFe();
  void LerIde();
  void LerNFref();
  void LerEmit();
  void LerAvulsa();
  void LerDest();
  void LerLocal(const TNomeTag& tag, TLocalCampos& local);
  void LerAutXML();
  void LerTotal();
  void LerICMSTot();
  void LerISSQNtot();
  void LerRetTrib();
  void LerIBSCBSTot();
  void LerEndereco(TEnderecoCampos& endereco);

  // The item step over `arquivo`, the text of `documento`; the step may give
  // the tag reader any text, since the frame restores `documento` afterwards.
  // `aspas` is the document's attribute quote character.
  void LerItens(TextoView arquivo, char16_t aspas,
                const std::shared_ptr<TLeitor::Fonte>& documento);
  // The groups after the totals: transp .. protNFe, in document-layout order.
  void LerGruposFinais();

  TLeitor leitor_;
  TNFe* nfe_;
  bool manterItens_ = true;
};

}  // namespace nfe
