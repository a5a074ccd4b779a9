#pragma once
// A CF-e-SAT cancellation document: its groups, its two clearing operations
// and its loading. Unlike the sale, its text is read without preparation.
#include <filesystem>
#include <string_view>

#include "cfe/CFeCancGrupos.h"
#include "nfe/Signature.h"
#include "xml/Texto.h"

namespace cfecanc {

class TCFeCanc {
 public:
  // Every group in its initial state.
  TCFeCanc() { Clear(); }
  TCFeCanc(const TCFeCanc&) = delete;
  TCFeCanc& operator=(const TCFeCanc&) = delete;

  TInfCFe infCFe;
  Tide ide;
  TEmit Emit;
  TDest Dest;
  // The file the document was loaded from.
  Texto NomeArquivo;
  TTotal Total;
  TInfAdic InfAdic;
  TSignature signature;
  // The 8-bit text exactly as handed to the last SetXMLString that completed.
  const ByteString& XMLOriginal() const { return XMLOriginal_; }

  // Resets infCFe, ide and Emit, then ClearSessao.
  void Clear();
  // Resets XMLOriginal, NomeArquivo, the per-document part of ide (cNF, nCFe,
  // emission date-time, cDV, assinaturaQRCODE), Dest, Total, signature and
  // InfAdic.obsFisco; infCFe, Emit and the device part of ide keep theirs.
  void ClearSessao();

  // Loads the file as the sale document does (text lines, CR LF joins,
  // narrowing) and reads it with SetXMLString; then sets NomeArquivo. A file
  // that cannot be opened or read raises EFOpenError; reader errors propagate.
  bool LoadFromFile(const std::filesystem::path& AFileName);
  // LoadFromFile once the file's bytes are read.
  bool CarregarArquivoLido(const std::filesystem::path& AFileName, std::string_view bytes);
  // Reads the widened text as it is, with no text preparation; XMLOriginal :=
  // AValue only when the reading completes.
  void SetXMLString(std::string_view AValue);
  // The write side of the AsXMLString property.
  void AsXMLString(std::string_view AValue) { SetXMLString(AValue); }

 private:
  ByteString XMLOriginal_;
};

}  // namespace cfecanc
