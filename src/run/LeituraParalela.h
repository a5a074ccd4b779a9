#pragma once
// Reads the items of a list on worker threads, and on the thread that
// consumes them while it would otherwise wait, and hands the results over in
// list order on that thread. Items are independent: item i's result is what
// reading i alone gives, whichever thread read it, so the consumer sees what
// reading the list one item after another would give.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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

// Items that may be read ahead while the consumer does its own first step:
// the run and the audit load the books (0.2 to 0.5 s for 200 000 booked
// rows), time in which 15 readers get through some 100 000 small files. It
// bounds the memory held ahead, whatever the size of the list.
inline constexpr std::size_t kAdianteNoInicio = 131072;

template <typename R>
class TLeituraParalela {
 public:
  // Reads item `posicao` as reader `trabalhador` (0 .. threads-1). A reader
  // is used from one thread only, so state kept per reader needs no lock.
  using TLeitura = std::function<R(std::size_t trabalhador, std::size_t posicao)>;

  // Items [0, total) read on `threads` threads: threads-1 workers and the
  // consuming thread, which reads the next items itself, as the last
  // reader, whenever the one it needs is not ready yet; at most
  // `adiantePorThread` items per thread, and never fewer than
  // `adianteMinimo` in all, are read ahead of the consumer (a consumer that
  // starts with a long step of its own, such as loading the books, lets the
  // workers read that many meanwhile instead of waiting for it).
  // threads <= 1: no worker; Proximo reads each item as reader 0.
  TLeituraParalela(std::size_t total, unsigned threads, TLeitura leitura,
                   std::size_t adiantePorThread = 8, std::size_t adianteMinimo = 0)
      : total_(total), leitura_(std::move(leitura)) {
    if (threads <= 1) return;
    leitorDoConsumidor_ = threads - 1;
    const std::size_t porThread = std::max<std::size_t>(1, adiantePorThread) * threads;
    resultados_.resize(std::max(porThread, std::min(adianteMinimo, total)));
    // Woken in batches of the ordinary window's half, also when the window is
    // larger: a full large window goes back to work as soon as a few are taken.
    lote_ = std::max<std::size_t>(1, porThread / 2);
    try {
      for (unsigned t = 0; t + 1 < threads; ++t)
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

  // At most `trabalhadores` workers read at once from now on (the others
  // wait), e.g. to leave a core to a step the consumer must finish first;
  // raising it lets the waiting ones go on.
  void LimitarTrabalhadores(std::size_t trabalhadores) {
    {
      std::lock_guard trava(mutex_);
      limiteTrabalhadores_ = std::max<std::size_t>(1, trabalhadores);
    }
    livre_.notify_all();
  }

  // Position of the item the next Proximo returns.
  std::size_t Posicao() const { return consumidos_; }
  bool Fim() const { return consumidos_ >= total_; }

  // The next item's result, in list order; rethrows what reading it threw
  // (the following item is next all the same).
  R Proximo() {
    if (Fim()) throw std::out_of_range("TLeituraParalela: no item left");
    const std::size_t posicao = consumidos_;
    if (trabalhadores_.empty()) {
      ++consumidos_;
      return leitura_(0, posicao);
    }
    std::unique_lock trava(mutex_);
    Resultado& vaga = resultados_[posicao % resultados_.size()];
    while (!vaga.pronto) {
      // Rather than wait, read the next item no one has taken; wait only
      // when every item the window allows is being read.
      if (PodeLer()) {
        LerUm(leitorDoConsumidor_, trava);
        continue;
      }
      consumidorEsperando_ = true;
      pronto_.wait(trava, [&] { return vaga.pronto; });
      consumidorEsperando_ = false;
    }
    Resultado r = std::move(vaga);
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

  // An item is left to read, and reading it keeps within the window.
  bool PodeLer() const {
    return proximaLeitura_ < total_ && proximaLeitura_ < consumidosVisiveis_ + resultados_.size();
  }

  // Takes the next item and reads it as `leitor`, outside the lock.
  void LerUm(std::size_t leitor, std::unique_lock<std::mutex>& trava) {
    const std::size_t posicao = proximaLeitura_++;
    trava.unlock();
    Resultado r;
    try {
      r.valor.emplace(leitura_(leitor, posicao));
    } catch (...) {
      r.erro = std::current_exception();
    }
    r.pronto = true;
    trava.lock();
    resultados_[posicao % resultados_.size()] = std::move(r);
  }

  // Workers wait for room in batches: once the window is full, they wake
  // when the consumer has freed `lote_` slots, not at every item.
  void Trabalhar(std::size_t trabalhador) {
    std::unique_lock trava(mutex_);
    for (;;) {
      while (!parar_ && proximaLeitura_ < total_ &&
             (!PodeLer() || trabalhadoresLendo_ >= limiteTrabalhadores_)) {
        ++trabalhadoresEsperando_;
        livre_.wait(trava);
        --trabalhadoresEsperando_;
      }
      if (parar_ || proximaLeitura_ >= total_) return;
      const std::size_t posicao = proximaLeitura_;
      ++trabalhadoresLendo_;
      LerUm(trabalhador, trava);
      --trabalhadoresLendo_;
      if (consumidorEsperando_ && posicao == consumidosVisiveis_) pronto_.notify_one();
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
  std::size_t leitorDoConsumidor_ = 0;
  std::vector<std::thread> trabalhadores_;

  std::mutex mutex_;                   // guards what follows
  std::condition_variable pronto_;     // the consumer's next result was stored
  std::condition_variable livre_;      // a result was taken, or stop
  std::vector<Resultado> resultados_;  // item i in slot i % size
  std::size_t lote_ = 1;
  std::size_t consumidosVisiveis_ = 0;
  std::size_t proximaLeitura_ = 0;
  std::size_t trabalhadoresEsperando_ = 0;
  std::size_t trabalhadoresLendo_ = 0;
  std::size_t limiteTrabalhadores_ = SIZE_MAX;
  bool consumidorEsperando_ = false;
  bool parar_ = false;
};

}  // namespace run
