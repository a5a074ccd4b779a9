#pragma once
// Reads the items of a list on worker threads and hands the results over in
// list order, on the thread that consumes them. Items are independent: item
// i's result is what reading i alone gives, whichever worker read it, so the
// consumer sees what reading the list one item after another would give.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace run {

// The cores of the machine (at least 1).
unsigned NucleosDaMaquina();

// Worker threads for a requested count: 0 means one per core; at most kMaximoThreads.
inline constexpr unsigned kMaximoThreads = 64;
unsigned ThreadsEfetivas(unsigned pedidas);

template <typename R>
class TLeituraParalela {
 public:
  // Reads item `posicao` on worker `trabalhador` (0 .. threads-1). A worker
  // calls it from one thread only, so state kept per worker needs no lock.
  using TLeitura = std::function<R(std::size_t trabalhador, std::size_t posicao)>;

  // Items [0, total) on `threads` workers, at most `adiantePorThread` items
  // per worker read ahead of the consumer. threads <= 1: no worker thread;
  // Proximo reads each item on the calling thread as worker 0.
  TLeituraParalela(std::size_t total, unsigned threads, TLeitura leitura,
                   std::size_t adiantePorThread = 8)
      : total_(total), leitura_(std::move(leitura)) {
    if (threads <= 1) return;
    resultados_.resize(std::max<std::size_t>(1, adiantePorThread) * threads);
    lote_ = std::max<std::size_t>(1, resultados_.size() / 2);
    try {
      for (unsigned t = 0; t < threads; ++t)
        trabalhadores_.emplace_back([this, t] { Trabalhar(t); });
    } catch (...) {
      Parar();
      throw;
    }
  }

  // Stops the workers; items read ahead and not consumed are discarded.
  ~TLeituraParalela() { Parar(); }

  TLeituraParalela(const TLeituraParalela&) = delete;
  TLeituraParalela& operator=(const TLeituraParalela&) = delete;

  // Position of the item the next Proximo returns.
  std::size_t Posicao() const { return consumidos_; }
  bool Fim() const { return consumidos_ >= total_; }

  // The next item's result, in list order, waiting for it; rethrows what
  // reading it threw (the following item is next all the same).
  R Proximo() {
    if (Fim()) throw std::out_of_range("TLeituraParalela: no item left");
    const std::size_t posicao = consumidos_;
    if (trabalhadores_.empty()) {
      ++consumidos_;
      return leitura_(0, posicao);
    }
    Resultado r;
    std::unique_lock trava(mutex_);
    Resultado& vaga = resultados_[posicao % resultados_.size()];
    if (!vaga.pronto) {
      consumidorEsperando_ = true;
      pronto_.wait(trava, [&] { return LotePronto(); });
      consumidorEsperando_ = false;
    }
    r = std::move(vaga);
    vaga = Resultado{};
    ++consumidos_;
    consumidosVisiveis_ = consumidos_;
    const bool acordar = trabalhadoresEsperando_ > 0 &&
                         consumidosVisiveis_ + resultados_.size() - proximaLeitura_ >= lote_;
    trava.unlock();
    if (acordar) livre_.notify_all();
    if (r.erro) std::rethrow_exception(r.erro);
    return std::move(*r.valor);
  }

 private:
  struct Resultado {
    bool pronto = false;
    std::optional<R> valor;
    std::exception_ptr erro;
  };

  // The next `lote_` results (fewer at the end) are ready. The consumer,
  // once it has to wait, waits for that many, and the workers, once the
  // window is full, for that much room: threads wake once per batch of
  // files, not once per file.
  bool LotePronto() const {
    const std::size_t falta = std::min(lote_, total_ - consumidosVisiveis_);
    for (std::size_t i = 0; i < falta; ++i)
      if (!resultados_[(consumidosVisiveis_ + i) % resultados_.size()].pronto) return false;
    return true;
  }

  void Trabalhar(std::size_t trabalhador) {
    std::unique_lock trava(mutex_);
    for (;;) {
      while (!parar_ && proximaLeitura_ < total_ &&
             proximaLeitura_ >= consumidosVisiveis_ + resultados_.size()) {
        ++trabalhadoresEsperando_;
        livre_.wait(trava);
        --trabalhadoresEsperando_;
      }
      if (parar_ || proximaLeitura_ >= total_) return;
      const std::size_t posicao = proximaLeitura_++;
      trava.unlock();
      Resultado r;
      try {
        r.valor.emplace(leitura_(trabalhador, posicao));
      } catch (...) {
        r.erro = std::current_exception();
      }
      r.pronto = true;
      trava.lock();
      resultados_[posicao % resultados_.size()] = std::move(r);
      if (consumidorEsperando_ && LotePronto()) pronto_.notify_one();
    }
  }

  void Parar() {
    {
      std::lock_guard trava(mutex_);
      parar_ = true;
    }
    livre_.notify_all();
    for (std::thread& t : trabalhadores_)
      if (t.joinable()) t.join();
    trabalhadores_.clear();
  }

  const std::size_t total_;
  const TLeitura leitura_;
  std::size_t consumidos_ = 0;  // the consumer's own count
  std::vector<std::thread> trabalhadores_;

  std::mutex mutex_;                   // guards what follows
  std::condition_variable pronto_;     // a result was stored
  std::condition_variable livre_;      // a result was taken, or stop
  std::vector<Resultado> resultados_;  // item i in slot i % size
  std::size_t lote_ = 1;
  std::size_t consumidosVisiveis_ = 0;
  std::size_t proximaLeitura_ = 0;
  std::size_t trabalhadoresEsperando_ = 0;
  bool consumidorEsperando_ = false;
  bool parar_ = false;
};

}  // namespace run
