/*
 * Loads a whole file or stream into one string of bytes, without decoding it. Both entry points
 * share LerTudo and test bad() afterwards, because its loop ends the same way at the end of the
 * data and on a read error.
 */
#include "nfe/LeituraBytes.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "xml/Erros.h"
#include "xml/Texto.h"

namespace nfe {
namespace {

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, std::error_code causa) {
  const std::u8string nome = caminho.u8string();
  throw EFOpenError(
      T("Não foi possível abrir o arquivo \"") +
      Utf8ToTexto(std::string_view(reinterpret_cast<const char*>(nome.data()), nome.size())) +
      T("\": ") + Utf8ToTexto(causa.message()));
}

std::string LerTudo(std::istream& entrada) {
  std::string bytes;
  char bloco[1 << 16];
  // The last short block sets the fail state but still has a count: 70000 bytes arrive as 65536
  // and then 4464.
  while (entrada.read(bloco, sizeof bloco) || entrada.gcount() > 0)
    bytes.append(bloco, static_cast<std::size_t>(entrada.gcount()));
  return bytes;
}

}  // namespace

std::string LerBytesDoArquivo(const std::filesystem::path& caminho) {
  std::error_code ec;
  // A folder opens on some systems and then fails to read.
  if (std::filesystem::is_directory(caminho, ec))
    FalhaAoAbrir(caminho, std::make_error_code(std::errc::is_a_directory));
  // Cleared so that an older error is not reported as the cause.
  errno = 0;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo)
    FalhaAoAbrir(caminho, std::error_code(errno ? errno : EIO, std::generic_category()));
  std::string bytes = LerTudo(arquivo);
  if (arquivo.bad()) FalhaAoAbrir(caminho, std::make_error_code(std::errc::io_error));
  return bytes;
}

std::string LerBytesDoFluxo(std::istream& fluxo) {
  // A stream left in a failed state would refuse the seek.
  fluxo.clear();
  fluxo.seekg(0, std::ios::beg);
  fluxo.clear();  // a stream that cannot seek is read from where it stands
  std::string bytes = LerTudo(fluxo);
  if (fluxo.bad()) throw Exception(T("Não foi possível ler o fluxo de dados"));
  return bytes;
}

}  // namespace nfe
