#include "xml/BytesArquivo.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "xml/Erros.h"
#include "xml/Texto.h"

namespace {

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, std::error_code causa) {
  throw EFOpenError(T("Não foi possível abrir o arquivo \"") + CaminhoParaTexto(caminho) +
                    T("\": ") + Utf8ToTexto(causa.message()));
}

// Appends what is left of the stream in blocks.
void LerResto(std::istream& entrada, std::string& bytes) {
  char bloco[1 << 16];
  while (entrada.read(bloco, sizeof bloco) || entrada.gcount() > 0)
    bytes.append(bloco, static_cast<std::size_t>(entrada.gcount()));
}

// The stream's size from where it stands, when it can tell; -1 otherwise.
std::streamoff TamanhoRestante(std::istream& entrada) {
  const std::streampos aqui = entrada.tellg();
  if (aqui == std::streampos(-1) || !entrada.seekg(0, std::ios::end)) {
    entrada.clear();
    return -1;
  }
  const std::streampos fim = entrada.tellg();
  entrada.seekg(aqui);
  return fim == std::streampos(-1) ? -1 : fim - aqui;
}

// One read of the known size into a buffer that size: a large document is
// not copied while its buffer grows. A file that grows meanwhile is still
// read whole; one that shrinks keeps what was read.
std::string LerTudo(std::istream& entrada) {
  std::string bytes;
  const std::streamoff tamanho = TamanhoRestante(entrada);
  if (tamanho > 0) {
    bytes.resize(static_cast<std::size_t>(tamanho));
    entrada.read(bytes.data(), tamanho);
    bytes.resize(static_cast<std::size_t>(entrada.gcount()));
    if (entrada.bad() || !entrada) return bytes;
  }
  LerResto(entrada, bytes);
  return bytes;
}

}  // namespace

std::string LerBytesDoArquivo(const std::filesystem::path& caminho) {
  std::error_code ec;
  // A folder opens on some systems and then fails to read.
  if (std::filesystem::is_directory(caminho, ec))
    FalhaAoAbrir(caminho, std::make_error_code(std::errc::is_a_directory));
  errno = 0;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo)
    FalhaAoAbrir(caminho, std::error_code(errno ? errno : EIO, std::generic_category()));
  std::string bytes = LerTudo(arquivo);
  if (arquivo.bad()) FalhaAoAbrir(caminho, std::make_error_code(std::errc::io_error));
  return bytes;
}

std::string LerBytesDoFluxo(std::istream& fluxo) {
  fluxo.clear();
  fluxo.seekg(0, std::ios::beg);
  fluxo.clear();  // a stream that cannot seek is read from where it stands
  std::string bytes = LerTudo(fluxo);
  if (fluxo.bad()) throw Exception(T("Não foi possível ler o fluxo de dados"));
  return bytes;
}
