#pragma once
// A zip archive opened for reading: the names of its ".xml" members and
// their bytes. Built on libzip; a build without it (the Windows cross
// build) opens no archive and says so in the error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "xml/BytesArquivo.h"

namespace auditoria {

class TArquivoZip {
 public:
  // Throws EFOpenError naming the archive and the cause.
  explicit TArquivoZip(const std::filesystem::path& caminho);
  ~TArquivoZip();
  TArquivoZip(const TArquivoZip&) = delete;
  TArquivoZip& operator=(const TArquivoZip&) = delete;

  struct TMembro {
    std::uint64_t Indice = 0;
    std::string Nome;  // as stored, converted to UTF-8
  };
  // Members whose names end in ".xml" (any case), folders left out, in
  // archive order.
  std::vector<TMembro> MembrosXml() const;
  // Members that are archives themselves (names ending in ".zip"): not read.
  std::vector<TMembro> MembrosCompactados() const;
  // The member's bytes. Throws EFOpenError when it cannot be read or is
  // larger than kMaiorMembro (a bomb would exhaust memory).
  std::string Ler(std::uint64_t indice) const;

  static constexpr std::uint64_t kMaiorMembro = kMaiorArquivoLido;  // as a plain file

 private:
  std::vector<TMembro> Membros(bool (*aceito)(const std::string& nome)) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string nome_;  // UTF-8, for messages
};

}  // namespace auditoria
