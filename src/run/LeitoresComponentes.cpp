#include "run/LeitoresComponentes.h"

#include "nfe/TotalDocumento.h"
#include "xml/BytesArquivo.h"

namespace run {

void TLeitorNFe::Carregar(const std::filesystem::path& arquivo) {
  // The run takes the header and the totals: the items are read, for their
  // errors, but not kept, nor is the original, so that a document costs
  // little more than its text for reading.
  componente_.Configuracoes.Leitura.ManterItens = false;
  componente_.Configuracoes.Leitura.ManterOriginal = false;
  componente_.NotasFiscais.Clear();
  componente_.NotasFiscais.CarregarArquivoLido(arquivo, LerBytesDeArquivoRegular(arquivo));
}

TCamposDocumento TLeitorNFe::Campos() const {
  // Raises "Argument out of range" when the file held no document.
  const nfe::TNFe& nfe = componente_.NotasFiscais.GetItem(0).NFe();
  return {nfe.Ide.nNF, nfe.Ide.serie, nfe.infNFe.ID, nfe::TotalDoDocumento(nfe), std::nullopt};
}

void TLeitorCFeVenda::Carregar(const std::filesystem::path& arquivo) {
  componente_.CFe().Clear();
  componente_.CFe().CarregarArquivoLido(arquivo, LerBytesDeArquivoRegular(arquivo));
}

TCamposDocumento TLeitorCFeVenda::Campos() const {
  const cfe::TCFe& cfe = componente_.CFe();
  return {cfe.ide.nCFe, cfe.ide.nserieSAT, cfe.infCFe.ID, cfe.Total.vCFe, std::nullopt};
}

void TLeitorCFeCancelamento::Carregar(const std::filesystem::path& arquivo) {
  componente_.CFeCanc().Clear();
  componente_.CFeCanc().CarregarArquivoLido(arquivo, LerBytesDeArquivoRegular(arquivo));
}

TCamposDocumento TLeitorCFeCancelamento::Campos() const {
  const cfecanc::TCFeCanc& canc = componente_.CFeCanc();
  return {canc.ide.nCFe, canc.ide.nserieSAT, canc.infCFe.ID, canc.Total.vCFe, canc.infCFe.chCanc};
}

TFabricaLeitores FabricaComponentesDocumento() {
  return [] { return std::make_unique<TComponentesDocumento>(); };
}

}  // namespace run
