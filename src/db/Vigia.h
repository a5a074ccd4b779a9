#pragma once
// Bounds the waits on the server: a thread of its own aborts the attachment
// (the client API's cancel from another thread) when a wait outlives the
// time limit, so that the blocked call returns with a network error.
#include <firebird/Interface.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace db {

class Vigia {
 public:
  explicit Vigia(std::chrono::milliseconds limite) : limite_(limite) {}
  ~Vigia();
  Vigia(const Vigia&) = delete;
  Vigia& operator=(const Vigia&) = delete;

  // A wait on `anexo` begins; the limit counts from now.
  void Armar(Firebird::IAttachment* anexo);
  // The wait goes on with a fresh limit (the next row of a long read).
  void Rearmar() { prazo_.store(Agora() + limite_.count(), std::memory_order_relaxed); }
  // The wait ended; the attachment is no longer touched.
  void Desarmar();
  // The last wait was cut short by the limit.
  bool Expirou() const { return expirou_.load(); }

 private:
  static std::int64_t Agora();  // steady clock, milliseconds
  void Vigiar();

  std::chrono::milliseconds limite_;
  std::atomic<std::int64_t> prazo_{0};  // 0: no wait in progress
  std::atomic<bool> expirou_{false};
  std::mutex m_;  // guards anexo_ and parar_; held while aborting
  std::condition_variable cv_;
  Firebird::IAttachment* anexo_ = nullptr;
  bool parar_ = false;
  std::thread thread_;  // started on the first wait
};

}  // namespace db
