/*
 * Ends the process, without exit handlers where the embedded engine is not loaded.
 * EncerrarProcesso flushes the streams, then MotorEmbutidoCarregado searches the loaded objects by
 * file name to choose between _exit and exit.
 */
#include "db/FimDoProcesso.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#ifndef _WIN32
#include <link.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARIN_SANITIZADO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSARIN_SANITIZADO 1
#endif
#endif

namespace db {

#ifdef _WIN32

bool MotorEmbutidoCarregado() {
  return true;  // not looked for: Windows always takes the ordinary exit
}

#else

namespace {
// The engine plugin's file is libEngine12.so in Firebird 3 (libEngine13.so in 4).
int ProcurarMotor(dl_phdr_info* info, std::size_t, void* achado) {
  // A path ending in "/plugins/libEngine12.so" leaves "libEngine12.so"; a name without a slash is
  // kept whole, and a null one stays null.
  const char* nome = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
  nome = nome ? nome + 1 : info->dlpi_name;
  if (nome && std::strncmp(nome, "libEngine", 9) == 0) *static_cast<bool*>(achado) = true;
  // Zero lets dl_iterate_phdr go on to the next object.
  return 0;
}
}  // namespace

bool MotorEmbutidoCarregado() {
  bool achado = false;
  dl_iterate_phdr(ProcurarMotor, &achado);
  return achado;
}

#endif

void EncerrarProcesso(int status) {
  std::cout.flush();
  std::clog.flush();
  std::cerr.flush();
  // _exit discards unwritten stdio buffers, so they are emptied first.
  std::fflush(nullptr);
#if !defined(_WIN32) && !defined(TESSARIN_SANITIZADO)
  if (!MotorEmbutidoCarregado()) _exit(status);
#endif
  std::exit(status);
}

}  // namespace db
