#pragma once
// One loaded NF-e document: its model, its reader and the texts kept from loading.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "nfe/ConfiguracoesNFe.h"
#include "nfe/NFe.h"
#include "nfe/NFeR.h"
#include "xml/Texto.h"

namespace nfe {

class NotaFiscal {
 public:
  // A new model with the defaults that the settings give (and the print type
  // of `danfe` when one is attached), and its reader.
  NotaFiscal(const TConfiguracoesNFe& configuracoes, const TDANFE* danfe);
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFe& NFe() { return *nfe_; }
  const TNFe& NFe() const { return *nfe_; }
  TNFeR& NFeR() { return *nfeR_; }
  const TConfiguracoesNFe& Configuracoes() const { return *configuracoes_; }

  // The document as a UTF-8 byte-text behind a UTF-8 declaration.
  const Texto& XMLOriginal() const;
  // Keeps `xml` in UTF-8 form; it also becomes the signed copy when it holds a signature.
  void SetXMLOriginal(Texto xml);
  // XMLOriginal when that holds a signature element, else empty.
  const Texto& XMLAssinado() const;
  // The file the document came from, as given; empty for a string or a stream.
  const Texto& NomeArq() const;
  void SetNomeArq(Texto nomeArq);

  // Keeps the text, decodes its entities, drops the NF-e default namespace
  // declaration and reads it into NFe(). The reader's errors travel out.
  bool LerXML(TextoView AXML);

 private:
  friend class TNotasFiscais;
  // LerXML of `axml`, whose single-byte form `ansi` the caller already holds.
  bool Ler(Texto axml, std::string_view ansi);
  // The same for a document whose axml is Widen(ansi), which spares widening
  // it again; ansi lies in `arquivo`, which is kept instead of a copy of it.
  bool LerBytes(std::shared_ptr<const std::string> arquivo, std::string_view ansi);
  // Drops the NF-e namespace declaration and reads the prepared text;
  // `deBytes`: a TextoDeBytes, already without it (and see TNFeR::LerXml).
  bool LerPreparado(Texto texto, bool deBytes = false);
  void ConverterXMLOriginal() const;
  // NomeArq becomes CaminhoParaTexto(caminho) when first asked for.
  void GuardarCaminhoArq(const std::filesystem::path& caminho);

  std::unique_ptr<TNFe> nfe_;
  std::unique_ptr<TNFeR> nfeR_;
  const TConfiguracoesNFe* configuracoes_;
  // The UTF-8 form is made from the text as given on first use: the run
  // never reads it, and making it costs a pass over the whole document.
  mutable Texto xmlDado_;
  // Or the single-byte text whose widening is xmlDado_: half the size, and a
  // stretch of the loaded file's text shared with the other documents of it.
  mutable std::shared_ptr<const std::string> arquivoBytes_;
  mutable std::string_view xmlDadoBytes_;
  mutable std::optional<Texto> xmlOriginal_;
  mutable bool assinado_ = false;
  mutable Texto nomeArq_;
  // Or the path's own characters, turned into nomeArq_ on first use: the run
  // never asks for it, and a copy costs less than the conversion.
  mutable std::optional<std::filesystem::path::string_type> caminhoArq_;
};

// Removes every occurrence of the NF-e default namespace declaration
// (a blank, xmlns and the layout's URI in double quotes) in place.
void RemoverNamespaceNFe(Texto& texto);

// The text the loader reads for bytes that do not declare UTF-8: widened,
// with its entities replaced (SubstituirEntidades does it on the narrowed
// text) and without the namespace declarations, RemoverNamespaceNFe's. It is
// always a widened byte text.
Texto TextoDeBytes(std::string_view bytes);

}  // namespace nfe
