/*
 * Passes fixed-size rows from the fetching thread to a taking thread in batches. The caller writes
 * each row at Vaga() and confirms it with Lida(); Entregar() queues a full batch, and Tomar()
 * gives its rows to the callback and puts the buffer back for reuse. Terminar() must be called for
 * the last, partly filled batch to be taken.
 */
#include "db/LinhasEmOrdem.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace db {

LinhasEmOrdem::LinhasEmOrdem(std::size_t comprimento, Guardar guardar)
    : comprimento_(std::max<std::size_t>(1, comprimento)), guardar_(std::move(guardar)) {
  atual_.bytes.resize(comprimento_ * kLinhasPorLote);
  try {
    tomando_ = std::thread([this] { Tomar(); });
  } catch (const std::system_error&) {  // rows taken as they come
  }
}

LinhasEmOrdem::~LinhasEmOrdem() {
  Parar();
}

unsigned char* LinhasEmOrdem::Vaga() {
  return atual_.bytes.data() + atual_.linhas * comprimento_;
}

void LinhasEmOrdem::Lida() {
  // Without a thread no row is counted, so Vaga() stays at the first slot and each row overwrites
  // the one before.
  if (!tomando_.joinable()) {
    guardar_(Vaga());
    return;
  }
  if (++atual_.linhas == kLinhasPorLote) Entregar();
}

void LinhasEmOrdem::Entregar() {
  Lote novo;
  {
    std::lock_guard trava(mutex_);
    if (falhou_) std::rethrow_exception(erro_);
    entregues_.push_back(std::move(atual_));
    if (!livres_.empty()) {
      novo = std::move(livres_.back());
      livres_.pop_back();
    }
  }
  haLote_.notify_one();
  novo.linhas = 0;
  novo.bytes.resize(comprimento_ * kLinhasPorLote);
  atual_ = std::move(novo);
}

void LinhasEmOrdem::Terminar() {
  if (!tomando_.joinable()) return;
  if (atual_.linhas > 0) Entregar();
  {
    std::lock_guard trava(mutex_);
    fim_ = true;
  }
  haLote_.notify_one();
  tomando_.join();
  // Read without the lock, since the join has ended the only thread that writes it.
  if (erro_) std::rethrow_exception(erro_);
}

void LinhasEmOrdem::Tomar() {
  std::unique_lock trava(mutex_);
  for (;;) {
    haLote_.wait(trava, [&] { return parar_ || fim_ || !entregues_.empty(); });
    // fim_ alone does not end the loop: batches still queued are taken first, while parar_ ends it
    // at once.
    if (parar_ || entregues_.empty()) return;
    Lote lote = std::move(entregues_.front());
    entregues_.pop_front();
    trava.unlock();
    try {
      for (std::size_t i = 0; i < lote.linhas; ++i) guardar_(lote.bytes.data() + i * comprimento_);
    } catch (...) {
      trava.lock();
      falhou_ = true;
      erro_ = std::current_exception();
      return;
    }
    trava.lock();
    livres_.push_back(std::move(lote));
  }
}

void LinhasEmOrdem::Parar() {
  if (!tomando_.joinable()) return;
  {
    std::lock_guard trava(mutex_);
    parar_ = true;  // what is left is not taken
  }
  haLote_.notify_one();
  tomando_.join();
}

}  // namespace db
