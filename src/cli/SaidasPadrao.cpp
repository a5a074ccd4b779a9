#include "cli/SaidasPadrao.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cli {

void OcuparSaidasFechadas() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only: a write to it fails with EBADF, as on the closed stream.
    int substituto = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (substituto >= 0 && substituto != fd) {
      dup2(substituto, fd);
      close(substituto);
    }
  }
#endif
}

std::optional<std::string> FalhaDeEscrita(std::ostream& saida,
                                          const std::function<void(std::ostream&)>& escrever) {
  errno = 0;
  escrever(saida);
  saida.flush();
  if (saida) return std::nullopt;
  const int erro = errno;
  return erro ? std::string(std::strerror(erro)) : std::string("erro de escrita");
}

void DizerFalhaDeEscrita(std::ostream& erros, const std::string& causa) {
  erros << "tessarin-cli: não foi possível escrever o relatório: " << causa << '\n';
}

}  // namespace cli
