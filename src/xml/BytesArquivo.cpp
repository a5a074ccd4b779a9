#include "xml/BytesArquivo.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "xml/Erros.h"
#include "xml/Texto.h"

namespace {

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, const Texto& causa) {
  throw EFOpenError(T("Não foi possível abrir o arquivo \"") + CaminhoParaTexto(caminho) +
                    T("\": ") + causa);
}

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, std::error_code causa) {
  FalhaAoAbrir(caminho, Utf8ToTexto(causa.message()));
}

[[noreturn]] void FalhaGrande(const std::filesystem::path& caminho, std::uint64_t tamanho) {
  FalhaAoAbrir(caminho, T("o arquivo tem ") + Utf8ToTexto(std::to_string(tamanho)) +
                            T(" bytes, mais que o limite de 256 MiB"));
}

[[noreturn]] void FalhaCresceu(const std::filesystem::path& caminho) {
  FalhaAoAbrir(caminho, T("o arquivo passou do limite de 256 MiB durante a leitura"));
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

#ifndef _WIN32
// The same as the stream road below in four system calls for a small file
// (open, read, a read that finds the end, close): folders of thousands of
// small files spend much of their reading time here.
class Descritor {
 public:
  explicit Descritor(const std::filesystem::path& caminho)
      : fd_(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::error_code ErroDoSistema() {
  return std::error_code(errno ? errno : EIO, std::generic_category());
}

// Reads into bytes[lidos, bytes.size()) up to the end of the file; false on
// a failure. A short read once `tamanho` bytes are in is the end of a
// regular file, so no further call is made to see it (files whose size the
// system does not tell, as in /proc, pass npos and are read to a zero read).
bool LerAte(int fd, std::size_t tamanho, std::string& bytes, std::size_t& lidos) {
  while (lidos < bytes.size()) {
    const std::size_t pedidos = bytes.size() - lidos;
    const ssize_t n = ::read(fd, bytes.data() + lidos, pedidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    lidos += static_cast<std::size_t>(n);
    if (lidos >= tamanho && static_cast<std::size_t>(n) < pedidos) break;
  }
  return true;
}

// Reads into buffer[0, capacidade) until a read finds nothing (true in
// `fim`) or the buffer is full; false on a failure.
bool LerAoFim(int fd, char* buffer, std::size_t capacidade, std::size_t& lidos, bool& fim) {
  fim = false;
  while (lidos < capacidade) {
    const ssize_t n = ::read(fd, buffer + lidos, capacidade - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      fim = true;
      break;
    }
    lidos += static_cast<std::size_t>(n);
  }
  return true;
}

std::string LerPeloSistema(const std::filesystem::path& caminho) {
  errno = 0;
  const Descritor arquivo(caminho);
  if (arquivo.fd() < 0) FalhaAoAbrir(caminho, ErroDoSistema());
  // A small file is read whole into this buffer, a second read finding its
  // end (on a folder the first fails, saying so): cheaper here than asking
  // the system for the size first. A larger one goes on below, from there.
  char pequeno[1 << 14];
  std::size_t lidos = 0;
  bool fim = false;
  if (!LerAoFim(arquivo.fd(), pequeno, sizeof pequeno, lidos, fim))
    FalhaAoAbrir(caminho, ErroDoSistema());
  if (fim) return std::string(pequeno, lidos);
  struct stat estado {};
  if (::fstat(arquivo.fd(), &estado) != 0) FalhaAoAbrir(caminho, ErroDoSistema());
  if (estado.st_size > 0 && static_cast<std::uint64_t>(estado.st_size) > kMaiorArquivoLido)
    FalhaGrande(caminho, static_cast<std::uint64_t>(estado.st_size));
  // One byte more than the size: a file that grows meanwhile is still read whole.
  const std::size_t tamanho = S_ISREG(estado.st_mode) && estado.st_size > 0
                                  ? static_cast<std::size_t>(estado.st_size)
                                  : std::string::npos;
  std::string bytes(
      std::max(static_cast<std::size_t>(std::max<off_t>(estado.st_size, 0)), lidos) + 1, '\0');
  std::copy(pequeno, pequeno + lidos, bytes.begin());
  for (;;) {
    if (!LerAte(arquivo.fd(), tamanho, bytes, lidos)) FalhaAoAbrir(caminho, ErroDoSistema());
    if (lidos < bytes.size()) break;
    if (lidos > kMaiorArquivoLido) FalhaCresceu(caminho);
    bytes.resize(
        std::min<std::size_t>(bytes.size() + bytes.size() / 2 + 4096, kMaiorArquivoLido + 1));
  }
  bytes.resize(lidos);
  return bytes;
}
#endif

}  // namespace

std::string LerBytesDoArquivo(const std::filesystem::path& caminho) {
#ifndef _WIN32
  return LerPeloSistema(caminho);
#else
  std::error_code ec;
  // A folder opens on some systems and then fails to read.
  if (std::filesystem::is_directory(caminho, ec))
    FalhaAoAbrir(caminho, std::make_error_code(std::errc::is_a_directory));
  const std::uintmax_t tamanho = std::filesystem::file_size(caminho, ec);
  if (!ec && tamanho > kMaiorArquivoLido) FalhaGrande(caminho, tamanho);
  errno = 0;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo)
    FalhaAoAbrir(caminho, std::error_code(errno ? errno : EIO, std::generic_category()));
  std::string bytes = LerTudo(arquivo);
  if (arquivo.bad()) FalhaAoAbrir(caminho, std::make_error_code(std::errc::io_error));
  if (bytes.size() > kMaiorArquivoLido) FalhaCresceu(caminho);
  return bytes;
#endif
}

std::string LerBytesDeArquivoRegular(const std::filesystem::path& caminho) {
  return LerBytesDoArquivo(caminho);
}

std::string LerBytesDoFluxo(std::istream& fluxo) {
  fluxo.clear();
  fluxo.seekg(0, std::ios::beg);
  fluxo.clear();  // a stream that cannot seek is read from where it stands
  std::string bytes = LerTudo(fluxo);
  if (fluxo.bad()) throw Exception(T("Não foi possível ler o fluxo de dados"));
  return bytes;
}
