#pragma once
// The steps after the reading spread over the audit's threads in runs of
// items in order (EmPartes), each run's result joined in run order.
//
//   TDivisao divisao{opcoes.Threads, opcoes.ItensPorThread};
//   EmPartes(n, divisao.Partes(n), [&](std::size_t parte, std::size_t inicio, std::size_t fim)
//   {...});
#include <algorithm>
#include <cstddef>

#include "run/LeituraParalela.h"
#include "xml/EmPartes.h"

namespace auditoria {

// Runs for n items on `threads` threads (0: one per core, at most
// run::kMaximoThreads): never more than the items over `minimo`, at least one.
inline std::size_t PartesPara(std::size_t n, std::size_t threads, std::size_t minimo) {
  const std::size_t efetivas = run::ThreadsEfetivas(
      static_cast<unsigned>(std::min<std::size_t>(threads, run::kMaximoThreads)));
  return std::max<std::size_t>(1, std::min(efetivas, n / std::max<std::size_t>(1, minimo)));
}

// How a step after the reading spreads: over `Threads` threads (0: one
// per core), each given `MinimoPorParte` items at least.
struct TDivisao {
  std::size_t Threads = 1;
  std::size_t MinimoPorParte = 4096;
  std::size_t Partes(std::size_t n) const { return PartesPara(n, Threads, MinimoPorParte); }
};

}  // namespace auditoria
