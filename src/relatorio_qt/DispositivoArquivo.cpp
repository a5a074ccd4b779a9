/*
 * Hands the bytes QPdfWriter produces straight to a file descriptor, so that errno is still at
 * hand when a write fails. The constructor opens the file, writeData loops until a block is out
 * and keeps the first failure in erro_, and Concluir closes the file and throws what was kept. The
 * destructor only releases the descriptor, so a caller that skips Concluir learns of no failure.
 */
#include "relatorio_qt/DispositivoArquivo.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "exportacao/GravacaoArquivo.h"
#include "exportacao/TabelaExportavel.h"

namespace relatorio {

namespace {

int Abrir(const std::filesystem::path& caminho) {
#ifdef _WIN32
  return _wopen(caminho.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
#else
  return open(caminho.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
#endif
}

long long Escrever(int descritor, const char* dados, qint64 tamanho) {
#ifdef _WIN32
  // _write takes an unsigned count, so one call sends at most 1 GiB; the loop in writeData sends
  // the rest.
  return _write(descritor, dados, static_cast<unsigned>(std::min<qint64>(tamanho, 1 << 30)));
#else
  return ::write(descritor, dados, static_cast<std::size_t>(tamanho));
#endif
}

int Fechar(int descritor) {
#ifdef _WIN32
  return _close(descritor);
#else
  return ::close(descritor);
#endif
}

}  // namespace

TDispositivoArquivo::TDispositivoArquivo(const std::filesystem::path& caminho)
    : descritor_(Abrir(caminho)) {
  if (descritor_ < 0) throw exportacao::EExportacao(exportacao::CausaDoSistema(errno));
  QIODevice::open(QIODevice::WriteOnly);
}

TDispositivoArquivo::~TDispositivoArquivo() {
  if (descritor_ >= 0) Fechar(descritor_);
}

qint64 TDispositivoArquivo::writeData(const char* dados, qint64 tamanho) {
  // After a failure nothing more is written, and erro_ keeps the first cause.
  if (erro_) return -1;
  qint64 escritos = 0;
  while (escritos < tamanho) {
    const long long n = Escrever(descritor_, dados + escritos, tamanho - escritos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk.
      erro_ = n < 0 ? errno : ENOSPC;
      return -1;
    }
    escritos += n;
  }
  return escritos;
}

void TDispositivoArquivo::Concluir() {
  QIODevice::close();
  const int descritor = descritor_;
  // Cleared before closing, so the destructor does not close the descriptor again when this
  // throws.
  descritor_ = -1;
  if (Fechar(descritor) != 0 && !erro_) erro_ = errno;
  if (erro_) throw exportacao::EExportacao(exportacao::CausaDoSistema(erro_));
}

}  // namespace relatorio
