#include "nfe/NFeNotasFiscais.h"

#include <utility>

#include "nfe/DeclaracaoUtf8.h"
#include "xml/BytesArquivo.h"
#include "xml/Erros.h"
#include "xml/PreparacaoXml.h"

namespace nfe {
namespace {

// Successive searches of one tag in ever shorter tails of the same text: an
// occurrence found once is reused until the tail starts after it, so cutting
// a text into many documents stays linear. The first search waits for the
// first question: a processed document never asks for "</procNFe>".
class BuscaAdiante {
 public:
  BuscaAdiante(std::string_view texto, std::string_view tag) : texto_(texto), tag_(tag) {}
  // Position of the first occurrence at or after `inicio`; npos when none.
  std::size_t A_partir_de(std::size_t inicio) {
    if (!procurado_) {
      posicao_ = Procurar(texto_, tag_);
      procurado_ = true;
    }
    if (posicao_ != std::string_view::npos && posicao_ < inicio)
      posicao_ = Procurar(texto_, tag_, inicio);
    return posicao_;
  }

 private:
  std::string_view texto_;
  std::string_view tag_;
  bool procurado_ = false;
  std::size_t posicao_ = std::string_view::npos;
};

bool EhBranco(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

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

// Cuts the single-byte text into documents: at the end of the first nfeProc
// (or procNFe) wrapper of the remaining text when there is one, else at the
// first </NFe>. Text after the last closing tag is dropped.
bool TNotasFiscais::CarregarDocumentos(std::shared_ptr<const std::string> compartilhado) {
  const std::string_view texto = *compartilhado;
  BuscaAdiante fimNFe(texto, "</NFe>");
  BuscaAdiante fimNfeProc(texto, "</nfeProc>");
  BuscaAdiante fimProcNFe(texto, "</procNFe>");
  std::size_t inicio = 0, fim = texto.size();
  std::size_t n = fimNFe.A_partir_de(inicio);
  while (n != std::string_view::npos && n < fim) {
    std::size_t p = fimNfeProc.A_partir_de(inicio);
    if (p == std::string_view::npos || p >= fim) p = fimProcNFe.A_partir_de(inicio);
    const bool envelope = p != std::string_view::npos && p < fim;
    const std::size_t corte = envelope ? p + 10 : n + 6;
    const std::string_view documento = texto.substr(inicio, corte - inicio);

    inicio = corte;
    while (inicio < fim && EhBranco(texto[inicio])) ++inicio;
    while (fim > inicio && EhBranco(texto[fim - 1])) --fim;

    n = fimNFe.A_partir_de(inicio);
    // The last document takes the bytes over: without the original kept, it
    // frees them before it is read.
    if (n != std::string_view::npos && n < fim)
      Add().LerBytes(compartilhado, documento);
    else
      Add().LerBytes(std::move(compartilhado), documento);
  }
  return !notas_.empty();
}

}  // namespace nfe
