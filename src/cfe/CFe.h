#pragma once
// A CF-e-SAT sale document: the tree of its groups, its two clearing
// operations and its loading from a file or a text.
#include <filesystem>
#include <string_view>

#include "cfe/CFeGrupos.h"
#include "cfe/CFeItem.h"
#include "cfe/CargaArquivo.h"
#include "nfe/Signature.h"
#include "xml/Texto.h"

namespace cfe {

class TCFe {
 public:
  // Every group in its initial state.
  TCFe() { Clear(); }
  TCFe(const TCFe&) = delete;
  TCFe& operator=(const TCFe&) = delete;

  TInfCFe infCFe;
  Tide ide;
  TEmit Emit;
  TDest Dest;
  TEntrega Entrega;
  TDetCollection Det;
  // The file the document was loaded from.
  Texto NomeArquivo;
  TTotal Total;
  TMPCollection Pagto;
  TInfAdic InfAdic;
  // Observations of the tax authority at document level.
  TobsFiscoCollection obsFisco;
  TSignature signature;
  // The 8-bit text exactly as handed to the last SetXMLString that completed.
  const ByteString& XMLOriginal() const { return XMLOriginal_; }

  // Resets infCFe, ide and Emit, then ClearSessao.
  void Clear();
  // Resets what belongs to one sale: XMLOriginal, NomeArquivo, the per-sale
  // part of ide (cNF, nCFe, emission date-time, cDV, assinaturaQRCODE), Dest,
  // Entrega, Total, InfAdic, signature, Det, Pagto and obsFisco. infCFe, Emit
  // and the device part of ide keep their values.
  void ClearSessao();

  // Reads the file as text lines (a byte-order mark selects UTF-8 or UTF-16,
  // otherwise Windows-1252), joins them with CR LF after each line, narrows
  // the text to Windows-1252 and loads it as SetXMLString does, except that a
  // text decoded through its byte-order mark is not decoded as UTF-8 again
  // (only its UTF-8 declaration is removed); then sets NomeArquivo. A file
  // that cannot be opened or read raises EFOpenError and leaves the document
  // unchanged; reader errors propagate.
  bool LoadFromFile(const std::filesystem::path& AFileName);
  // LoadFromFile once the file's bytes are read.
  bool CarregarArquivoLido(const std::filesystem::path& AFileName, std::string_view bytes);
  // LoadFromFile once the file is read (NomeArquivo untouched).
  void CarregarTextoArquivo(TTextoArquivo arquivo);
  // Prepares the text (UTF-8 declared content decoded, declaration removed)
  // and reads it into this document; XMLOriginal := AValue only when the
  // reading completes. Conversion errors of the reader propagate.
  void SetXMLString(std::string_view AValue);
  // The write side of the AsXMLString property.
  void AsXMLString(std::string_view AValue) { SetXMLString(AValue); }

 private:
  // Reads the prepared text; XMLOriginal := valor when the reading completes.
  void Ler(ByteString valor, Texto preparado);

  ByteString XMLOriginal_;
};

}  // namespace cfe
