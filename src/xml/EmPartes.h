#pragma once
// A step over n items split into runs in order, one thread each: the caller
// keeps what each run gives apart and joins the runs in their order, so that
// the result is that of the items taken one after another.
//
//   std::vector<std::vector<T>> saidas(partes);
//   EmPartes(n, partes, [&](std::size_t parte, std::size_t inicio, std::size_t fim) {...});
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// The first item of run `parte` of `partes` over n items.
inline std::size_t InicioDaParte(std::size_t n, std::size_t partes, std::size_t parte) {
  return n / partes * parte + std::min(parte, n % partes);
}

// Calls passo(parte, inicio, fim) for each of `partes` runs (none: one), the
// first on the calling thread; rethrows, after every run ended, what the
// earliest run that threw threw: the failure of the first failing item
// when each run stops at its first.
template <typename F>
void EmPartes(std::size_t n, std::size_t partes, F&& passo) {
  partes = std::max<std::size_t>(1, partes);
  std::vector<std::exception_ptr> erros(partes);
  auto parte = [&](std::size_t p) {
    try {
      passo(p, InicioDaParte(n, partes, p), InicioDaParte(n, partes, p + 1));
    } catch (...) {
      erros[p] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(partes - 1);
  try {
    for (std::size_t p = 1; p < partes; ++p) threads.emplace_back(parte, p);
  } catch (...) {  // no thread to be had: the rest here
    for (std::size_t p = threads.size() + 1; p < partes; ++p) parte(p);
  }
  parte(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : erros)
    if (e) std::rethrow_exception(e);
}
