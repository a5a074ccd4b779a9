#include "db/Vigia.h"

#include <ibase.h>

#include <algorithm>

#include "db/ClienteFirebird.h"

namespace db {

std::int64_t Vigia::Agora() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Vigia::~Vigia() {
  {
    std::lock_guard<std::mutex> l(m_);
    parar_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Vigia::Armar(Firebird::IAttachment* anexo) {
  std::lock_guard<std::mutex> l(m_);
  if (!thread_.joinable()) thread_ = std::thread([this] { Vigiar(); });
  anexo_ = anexo;
  expirou_ = false;
  prazo_.store(Agora() + limite_.count());
}

void Vigia::Desarmar() {
  prazo_.store(0);
  std::lock_guard<std::mutex> l(m_);
  anexo_ = nullptr;
}

void Vigia::Vigiar() {
  // Checks a few times per limit: a wait ends at most a twentieth late.
  const auto passo =
      std::clamp(limite_ / 20, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
  std::unique_lock<std::mutex> l(m_);
  while (!parar_) {
    cv_.wait_for(l, passo);
    std::int64_t prazo = prazo_.load();
    if (parar_ || prazo == 0 || !anexo_ || Agora() < prazo) continue;
    // Abort, not raise: a cancel request cannot reach a server that stopped
    // reading, while an abort closes the link on this side at once.
    Firebird::IStatus* status = MasterFirebird()->getStatus();
    Firebird::CheckStatusWrapper st(status);
    anexo_->cancelOperation(&st, fb_cancel_abort);
    status->dispose();
    expirou_ = true;
    prazo_.store(0);
  }
}

}  // namespace db
