/*
 * Bounds the thread count; hardware_concurrency may return 0 when unknown, hence the floor.
 */
#include "run/LeituraParalela.h"

namespace run {

unsigned NucleosDaMaquina() {
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsEfetivas(unsigned pedidas) {
  return std::min(pedidas == 0 ? NucleosDaMaquina() : pedidas, kMaximoThreads);
}

}  // namespace run
