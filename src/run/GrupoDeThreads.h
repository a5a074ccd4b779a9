#pragma once
// Threads kept for a step made again and again over runs of items (the
// run's lookups, a block at a time): EmPartes without starting and joining
// threads at every call, which costs more than a small block's work.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "xml/EmPartes.h"

namespace run {

class TGrupoDeThreads {
 public:
  // `threads` in all: threads - 1 kept waiting, the caller works as the last
  // (fewer when no more threads are to be had).
  explicit TGrupoDeThreads(std::size_t threads);
  ~TGrupoDeThreads();
  TGrupoDeThreads(const TGrupoDeThreads&) = delete;
  TGrupoDeThreads& operator=(const TGrupoDeThreads&) = delete;

  // As EmPartes (xml/EmPartes.h): passo(parte, inicio, fim) for each of
  // `partes` runs over n items (none: one), each on whichever thread takes
  // it next, the caller's among them; once every run ended, rethrows what
  // the earliest run that threw threw. One call at a time.
  // The threads asked for.
  std::size_t Threads() const { return threadsPedidas_; }

  template <typename F>
  void EmPartes(std::size_t n, std::size_t partes, F&& passo) {
    partes = partes == 0 ? 1 : partes;
    Executar(partes, [&](std::size_t p) {
      passo(p, InicioDaParte(n, partes, p), InicioDaParte(n, partes, p + 1));
    });
  }

 private:
  void Executar(std::size_t partes, const std::function<void(std::size_t)>& parte);
  // Takes and does runs of the current call until none is left.
  void FazerPartes(std::unique_lock<std::mutex>& trava);
  void Trabalhar();

  std::mutex mutex_;  // guards what follows
  std::condition_variable haTrabalho_;
  std::condition_variable terminou_;
  const std::function<void(std::size_t)>* parte_ = nullptr;  // the current call's
  std::size_t partes_ = 0;
  std::size_t proxima_ = 0;
  std::size_t feitas_ = 0;
  std::vector<std::exception_ptr> erros_;
  bool parar_ = false;
  std::vector<std::thread> threads_;
  std::size_t threadsPedidas_ = 0;
};

}  // namespace run
