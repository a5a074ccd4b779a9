#include "xml/LeituraAnel.h"

#ifdef TESSARIN_URING
#include <fcntl.h>
#include <liburing.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

namespace {

enum Etapa : unsigned { kAbrir, kLer, kFim, kFechar, kEtapas };

// A forked child shares its parent's rings: both moving the same queues would
// corrupt them, so a child leaves the rings it inherited alone.
std::atomic<unsigned> geracaoDoProcesso{0};

unsigned GeracaoDoProcesso() {
  static const bool registrado =
      pthread_atfork(nullptr, nullptr, [] { geracaoDoProcesso.fetch_add(1); }) == 0;
  return registrado ? geracaoDoProcesso.load(std::memory_order_relaxed) : ~0u;
}

class Anel {
 public:
  Anel() : geracao_(GeracaoDoProcesso()) {
    if (geracao_ == ~0u || io_uring_queue_init(kEtapas, &anel_, 0) < 0) return;
    // One slot for the file: it never enters the process's descriptor table.
    if (io_uring_register_files_sparse(&anel_, 1) < 0) {
      io_uring_queue_exit(&anel_);
      return;
    }
    buffer_.reset(new char[kMaiorLeituraAnel]);
    pronto_ = true;
  }
  ~Anel() {
    if (pronto_) io_uring_queue_exit(&anel_);
  }
  Anel(const Anel&) = delete;
  Anel& operator=(const Anel&) = delete;

  bool Pronto() const { return pronto_ && geracao_ == GeracaoDoProcesso(); }

  TLeituraAnel Ler(const char* caminho) {
    Preparar(caminho);
    std::array<int, kEtapas> res{};
    if (!Concluir(res)) return {};
    TLeituraAnel r;
    r.consumiu = res[kLer] > 0 || res[kFim] > 0;
    // Open or read failed: the plain road reports the cause.
    if (res[kAbrir] < 0 || res[kLer] < 0) return r;
    const auto lidos = static_cast<std::size_t>(res[kLer]);
    // The end is found only by a read that returns nothing after a short one.
    if (lidos >= kMaiorLeituraAnel || res[kFim] != 0) return r;
    r.bytes.emplace(buffer_.get(), lidos);
    return r;
  }

 private:
  void Preparar(const char* caminho) {
    io_uring_sqe* s = io_uring_get_sqe(&anel_);
    io_uring_prep_openat_direct(s, AT_FDCWD, caminho, O_RDONLY, 0, 0);
    s->flags |= IOSQE_IO_LINK;
    s->user_data = kAbrir;
    // Hard links: a short read is the normal case and must not cancel the rest,
    // and the slot is closed whatever the reads gave. Offset -1 reads on from
    // the file's position.
    s = io_uring_get_sqe(&anel_);
    io_uring_prep_read(s, 0, buffer_.get(), kMaiorLeituraAnel, -1);
    s->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
    s->user_data = kLer;
    s = io_uring_get_sqe(&anel_);
    io_uring_prep_read(s, 0, fim_.data(), fim_.size(), -1);
    s->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
    s->user_data = kFim;
    s = io_uring_get_sqe(&anel_);
    io_uring_prep_close_direct(s, 0);
    s->user_data = kFechar;
  }

  // Every step posts one completion, cancelled ones included. False when the
  // ring failed; it is then given up for this thread.
  bool Concluir(std::array<int, kEtapas>& res) {
    if (io_uring_submit(&anel_) != static_cast<int>(kEtapas)) return Abandonar();
    for (unsigned vistos = 0; vistos < kEtapas; ++vistos) {
      io_uring_cqe* c = nullptr;
      int e;
      while ((e = io_uring_wait_cqe(&anel_, &c)) == -EINTR) {
      }
      if (e < 0 || c->user_data >= kEtapas) return Abandonar();
      res[c->user_data] = c->res;
      io_uring_cqe_seen(&anel_, c);
    }
    return true;
  }

  bool Abandonar() {
    // Waits for what was submitted, so the buffer is no longer written.
    io_uring_queue_exit(&anel_);
    pronto_ = false;
    return false;
  }

  const unsigned geracao_;
  io_uring anel_{};
  bool pronto_ = false;
  std::unique_ptr<char[]> buffer_;
  std::array<char, 16> fim_{};
};

// Rings outlive the threads that use them: a thread takes one from here and
// gives it back when it ends. The threads of the next run set up no ring, and
// the memory a ring shares with the kernel is never mapped again where another
// thread's was, which the thread checker could not tell from a race.
class Reserva {
 public:
  std::unique_ptr<Anel> Tomar() {
    std::lock_guard<std::mutex> l(m_);
    if (livres_.empty()) return std::make_unique<Anel>();
    std::unique_ptr<Anel> anel = std::move(livres_.back());
    livres_.pop_back();
    return anel;
  }
  void Devolver(std::unique_ptr<Anel> anel) {
    std::lock_guard<std::mutex> l(m_);
    livres_.push_back(std::move(anel));
  }

 private:
  std::mutex m_;
  std::vector<std::unique_ptr<Anel>> livres_;
};

// Never destroyed: threads may end after the static objects are gone.
Reserva& ReservaDeAneis() {
  static Reserva* const reserva = new Reserva;
  return *reserva;
}

class AnelEmUso {
 public:
  AnelEmUso() : anel_(ReservaDeAneis().Tomar()) {}
  ~AnelEmUso() { ReservaDeAneis().Devolver(std::move(anel_)); }
  AnelEmUso(const AnelEmUso&) = delete;
  AnelEmUso& operator=(const AnelEmUso&) = delete;
  Anel& operator*() const { return *anel_; }

 private:
  std::unique_ptr<Anel> anel_;
};

Anel& AnelDaThread() {
  thread_local AnelEmUso anel;
  return *anel;
}

}  // namespace

bool AnelDisponivel() {
  return AnelDaThread().Pronto();
}

TLeituraAnel LerPeloAnel(const std::filesystem::path& caminho) {
  Anel& anel = AnelDaThread();
  if (!anel.Pronto()) return {};
  return anel.Ler(caminho.c_str());
}

#else

bool AnelDisponivel() {
  return false;
}

TLeituraAnel LerPeloAnel(const std::filesystem::path&) {
  return {};
}

#endif
