#pragma once
// Reading an EFD ICMS/IPI file in one pass over its bytes. Lines are found
// with a byte search and told apart by their first six bytes ("|C100|"); only
// the records 0000, C100, C800, C860 and 9999 are split into fields, every
// other line is only counted. Lines end in LF, CR LF or CR alone: the first
// line end of the file decides which byte is searched for. A UTF-8
// byte-order mark before |0000| is skipped; a UTF-16 file is one error. Reading stops at the record
// 9999: a signed file carries its signature after it. A line that cannot be read becomes a TErroEfd
// naming the file and the line, and the reading goes on.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "auditoria/efd/RegistrosEfd.h"

namespace efd {

// Bytes read at a time: a block small enough to stay in the processor's
// cache between the copy from the system and the search for line feeds.
inline constexpr std::size_t kBlocoLeitura = 256 * 1024;
// Longest line taken; a longer one is an error and is skipped.
inline constexpr std::size_t kLinhaMaxima = 64 * 1024;

// The reading of one file, fed block by block in the file's order. The result
// does not depend on where the blocks are cut.
class TLeitorEfd {
 public:
  // `documentosPrevistos` only sizes the list of documents ahead.
  explicit TLeitorEfd(std::filesystem::path arquivo, std::size_t documentosPrevistos = 0);
  // Reads the lines `bloco` completes (a line may span blocks). Returns false
  // once the record 9999 has been read, or the file is found to be UTF-16:
  // nothing after it is looked at.
  bool Consumir(std::string_view bloco);
  // Ends the file: reads a last line without line end, reports a missing 9999
  // and gives what was kept. The reader is not used afterwards.
  TArquivoEfd Concluir();

 private:
  bool ConsumirLinhas(std::string_view bloco);
  bool DecidirFimDeLinha(std::string_view inicio, bool fimDoArquivo);
  void Pendente(std::string_view parte);
  void Linha(std::string_view linha);
  void Registro(std::string_view tipo, std::string_view linha);
  void Encerramento(std::string_view linha);
  void Erro(std::string_view causaUtf8);

  TArquivoEfd resultado_;
  std::string pendente_;  // start of a line whose end has not arrived
  bool longa_ = false;    // the pending line passed kLinhaMaxima and is dropped
  // Bytes of the file kept while its line end is not known yet.
  std::string inicio_;
  bool fimDeLinhaDecidido_ = false;
  char fimDeLinha_ = '\n';  // '\r' for a file whose lines end in CR alone
  bool utf16_ = false;      // the file is UTF-16: one error, nothing read
};

// Reads the file. Throws EFOpenError naming the path and the cause when it
// cannot be opened or read; everything wrong inside it goes to `erros`.
TArquivoEfd LerEfd(const std::filesystem::path& arquivo);
// Reads bytes already in memory as the file `nome`, fed in blocks of
// `tamanhoBloco` bytes (the whole at once when 0).
TArquivoEfd LerEfdDeBytes(std::string_view bytes, const std::filesystem::path& nome,
                          std::size_t tamanhoBloco = 0);

}  // namespace efd
