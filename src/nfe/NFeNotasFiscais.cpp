#include "nfe/NFeNotasFiscais.h"

#include <utility>
#include <vector>

#include "nfe/CorteDocumentos.h"
#include "xml/BytesArquivo.h"
#include "xml/Erros.h"
#include "xml/PreparacaoXml.h"

namespace nfe {

const TConfiguracoesNFe& TNotasFiscais::Configuracoes() const {
  return componente_->Configuracoes;
}

NotaFiscal& TNotasFiscais::Add() {
  notas_.push_back(std::make_unique<NotaFiscal>(componente_->Configuracoes, componente_->DANFE));
  return *notas_.back();
}

NotaFiscal& TNotasFiscais::GetItem(std::size_t indice) const {
  if (indice >= notas_.size()) throw EArgumentOutOfRange();
  return *notas_[indice];
}

bool TNotasFiscais::LoadFromFile(const std::filesystem::path& CaminhoArquivo) {
  return CarregarArquivoLido(CaminhoArquivo, LerBytesDoArquivo(CaminhoArquivo));
}

bool TNotasFiscais::CarregarArquivoLido(const std::filesystem::path& CaminhoArquivo,
                                        std::string bytes) {
  const std::size_t primeiraNova = notas_.size();
  if (!CarregarBytes(std::move(bytes))) return false;
  for (std::size_t i = primeiraNova; i < notas_.size(); ++i)
    notas_[i]->GuardarCaminhoArq(CaminhoArquivo);
  return true;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream) {
  return CarregarBytes(LerBytesDoFluxo(AStream));
}

bool TNotasFiscais::LoadFromString(TextoView AXMLString) {
  return CarregarDocumentos(std::make_shared<const std::string>(
      XmlEhUTF8(AXMLString) ? Narrow(ConverteXMLtoNativeString(AXMLString)) : Narrow(AXMLString)));
}

// The bytes' byte-text narrows back to the very bytes, so the widening of the
// loading road is skipped where the result is the same.
bool TNotasFiscais::CarregarBytes(std::string bytes) {
  if (BytesDeclaramUtf8(bytes)) Utf8ParaBytesNoLugar(bytes);
  return CarregarDocumentos(std::make_shared<const std::string>(std::move(bytes)));
}

// Cuts the single-byte text into documents (see CortarDocumentos) and reads them in order.
bool TNotasFiscais::CarregarDocumentos(std::shared_ptr<const std::string> compartilhado) {
  const std::string_view texto = *compartilhado;
  const std::vector<TCorte> cortes = CortarDocumentos(texto);
  for (std::size_t i = 0; i < cortes.size(); ++i) {
    const std::string_view documento = texto.substr(cortes[i].inicio, cortes[i].tamanho);
    // The last document takes the bytes over: without the original kept, it
    // frees them before it is read.
    if (i + 1 < cortes.size())
      Add().LerBytes(compartilhado, documento);
    else
      Add().LerBytes(std::move(compartilhado), documento);
  }
  return !notas_.empty();
}

}  // namespace nfe
