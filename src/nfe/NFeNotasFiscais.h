#pragma once
// The NF-e document component and its document set: loading files, streams
// and texts that hold one or more NF-e documents.
#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/ConfiguracoesNFe.h"
#include "nfe/NotaFiscal.h"
#include "xml/Texto.h"

namespace nfe {

class TComponenteNFe;

class TNotasFiscais {
 public:
  // Owned by `componente`, whose settings give every new document its defaults.
  explicit TNotasFiscais(TComponenteNFe& componente) : componente_(&componente) {}
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TComponenteNFe& ComponenteNFe() const { return *componente_; }
  const TConfiguracoesNFe& Configuracoes() const;

  // Appends a document with the defaults of the component's settings.
  NotaFiscal& Add();
  void Clear() { notas_.clear(); }
  std::size_t Count() const { return notas_.size(); }
  // Outside 0..Count-1 raises EArgumentOutOfRange ("Argument out of range").
  NotaFiscal& GetItem(std::size_t indice) const;
  NotaFiscal& operator[](std::size_t indice) const { return GetItem(indice); }

  // Appends every document of the file and sets their NomeArq to the path as
  // given. False when the set is still empty. A file that cannot be opened
  // raises EFOpenError; a document that cannot be read raises the reader's
  // error, with the documents before it (and itself, partly read) kept.
  bool LoadFromFile(const std::filesystem::path& CaminhoArquivo);
  // LoadFromFile once the file's bytes are read.
  bool CarregarArquivoLido(const std::filesystem::path& CaminhoArquivo, std::string bytes);
  // The same for the whole stream from its start, without NomeArq.
  bool LoadFromStream(std::istream& AStream);
  // The same for a text: declared UTF-8 it is decoded and loses its
  // declaration; it is then cut into documents at their closing tags.
  bool LoadFromString(TextoView AXMLString);

 private:
  // The file's bytes become its single-byte text in place.
  bool CarregarBytes(std::string bytes);
  // Each document read keeps its stretch of the shared text as its original;
  // the text lasts while a document keeps it. Nothing reads it after the
  // last document is read.
  bool CarregarDocumentos(std::shared_ptr<const std::string> texto);

  TComponenteNFe* componente_;
  std::vector<std::unique_ptr<NotaFiscal>> notas_;
};

// The NF-e document component: its settings, an optional print component and
// the document set.
class TComponenteNFe {
 public:
  TComponenteNFe() : NotasFiscais(*this) {}
  TComponenteNFe(const TComponenteNFe&) = delete;
  TComponenteNFe& operator=(const TComponenteNFe&) = delete;

  TConfiguracoesNFe Configuracoes;
  const TDANFE* DANFE = nullptr;  // not owned; none on the window
  TNotasFiscais NotasFiscais;
};

}  // namespace nfe
