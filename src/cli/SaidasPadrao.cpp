#include "cli/SaidasPadrao.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace cli
