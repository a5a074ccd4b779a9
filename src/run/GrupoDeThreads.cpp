/*
 * Shares the runs of one call between the calling thread and waiting workers: Executar publishes
 * the call under the mutex and wakes them, all take run numbers from one counter in FazerPartes,
 * and the last run finished wakes the caller.
 */
#include "run/GrupoDeThreads.h"

#include <system_error>

namespace run {

TGrupoDeThreads::TGrupoDeThreads(std::size_t threads) : threadsPedidas_(threads) {
  try {
    // Counts from 1 because the caller works too: 4 starts three workers, 0 or 1 none.
    for (std::size_t t = 1; t < threads; ++t) threads_.emplace_back([this] { Trabalhar(); });
  } catch (const std::system_error&) {  // the threads started do the work
  }
}

TGrupoDeThreads::~TGrupoDeThreads() {
  {
    std::lock_guard trava(mutex_);
    parar_ = true;
  }
  haTrabalho_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void TGrupoDeThreads::Executar(std::size_t partes, const std::function<void(std::size_t)>& parte) {
  std::unique_lock trava(mutex_);
  parte_ = &parte;
  partes_ = partes;
  proxima_ = 0;
  feitas_ = 0;
  erros_.assign(partes, nullptr);
  haTrabalho_.notify_all();
  FazerPartes(trava);
  // Workers may still be inside runs they took; returning earlier would destroy the `parte` they
  // are calling.
  terminou_.wait(trava, [&] { return feitas_ == partes_; });
  parte_ = nullptr;
  // Indexed by run, so the lowest-numbered failure wins, whichever came first in time.
  for (const std::exception_ptr& e : erros_)
    if (e) std::rethrow_exception(e);
}

void TGrupoDeThreads::FazerPartes(std::unique_lock<std::mutex>& trava) {
  while (parte_ && proxima_ < partes_) {
    // Taken under the lock, so no run is done twice.
    const std::size_t p = proxima_++;
    const std::function<void(std::size_t)>& parte = *parte_;
    trava.unlock();
    std::exception_ptr erro;
    try {
      parte(p);
    } catch (...) {
      erro = std::current_exception();
    }
    trava.lock();
    erros_[p] = erro;
    if (++feitas_ == partes_) terminou_.notify_all();
  }
}

void TGrupoDeThreads::Trabalhar() {
  std::unique_lock trava(mutex_);
  for (;;) {
    haTrabalho_.wait(trava, [&] { return parar_ || (parte_ && proxima_ < partes_); });
    if (parar_) return;
    FazerPartes(trava);
  }
}

}  // namespace run
