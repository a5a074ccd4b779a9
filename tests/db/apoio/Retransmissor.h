#pragma once
// A TCP relay on 127.0.0.1 in front of the test server, to make the network
// faults of a real deployment to order: a server not yet reachable,
// connections the server drops (as when it restarts), and a network that
// freezes (bytes stop flowing, nothing is closed).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace teste {

class Retransmissor {
 public:
  // Reserves a free port; nothing answers on it until Ligar().
  explicit Retransmissor(int portaDestino) : destino_(portaDestino) {
    escuta_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Endereco(0);
    if (escuta_ < 0 || bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
      throw std::runtime_error("relay: bind");
    socklen_t n = sizeof a;
    getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
  }
  ~Retransmissor() {
    parar_ = true;
    if (aceitacao_.joinable()) aceitacao_.join();
    Cortar();
    close(escuta_);
  }

  int Porta() const { return porta_; }
  // The server as the code under test names it: "127.0.0.1/<port>".
  std::string Servidor() const { return "127.0.0.1/" + std::to_string(porta_); }

  void Ligar() {
    if (listen(escuta_, 16) != 0) throw std::runtime_error("relay: listen");
    aceitacao_ = std::thread([this] { Aceitar(); });
  }

  // From now on no byte passes either way and new connections are accepted
  // but never answered; nothing is closed.
  void Congelar() { congelado_ = true; }

  // Cuts each relayed connection once the server has sent it `bytes` bytes
  // (the rest of that packet still passes).
  void CortarAposBytes(std::size_t bytes) { limiteBytes_ = bytes; }
  // Freezes (as Congelar) once the server has sent `bytes` bytes in all.
  void CongelarAposBytes(std::size_t bytes) { limiteCongelar_ = bytes; }
  // Connections accepted so far, relayed or not.
  std::size_t Aceitas() const { return aceitas_; }
  // Relayed connections neither side has closed yet.
  std::size_t LigacoesAbertas() const { return ligacoesAbertas_; }
  // Bytes the server has sent through the relay so far.
  std::size_t BytesDoServidor() const { return bytesDoServidor_; }

  // Drops every relayed connection; new ones are still accepted.
  void Cortar() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> l(m_);
      for (int fd : abertos_) shutdown(fd, SHUT_RDWR);
      threads.swap(ligacoes_);
    }
    for (auto& t : threads) t.join();
    std::lock_guard<std::mutex> l(m_);
    for (int fd : abertos_) close(fd);
    abertos_.clear();
  }

 private:
  static sockaddr_in Endereco(int porta) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }

  void Aceitar() {
    while (!parar_) {
      pollfd p{escuta_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int cliente = accept(escuta_, nullptr, nullptr);
      if (cliente < 0) continue;
      ++aceitas_;
      if (congelado_) {
        std::lock_guard<std::mutex> l(m_);
        abertos_.push_back(cliente);  // accepted, never answered
        continue;
      }
      int servidor = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a = Endereco(destino_);
      if (connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(cliente);
        close(servidor);
        continue;
      }
      std::lock_guard<std::mutex> l(m_);
      abertos_.push_back(cliente);
      abertos_.push_back(servidor);
      ++ligacoesAbertas_;
      ligacoes_.emplace_back([this, cliente, servidor] {
        Retransmitir(cliente, servidor);
        --ligacoesAbertas_;
      });
    }
  }

  // Copies bytes both ways until either side closes or is shut down; while
  // frozen, holds them.
  void Retransmitir(int a, int b) {
    char buffer[65536];
    pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    for (;;) {
      if (congelado_) {
        pollfd fim[2] = {{a, 0, 0}, {b, 0, 0}};  // only a shutdown ends a frozen link
        if (poll(fim, 2, 50) > 0 && ((fim[0].revents | fim[1].revents) & (POLLHUP | POLLERR)))
          return;
        continue;
      }
      int n = poll(p, 2, 50);
      if (n < 0) return;
      if (n == 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = recv(p[i].fd, buffer, sizeof buffer, 0);
        bool cortar = false;
        if (n > 0 && i == 1) {
          const std::size_t total = bytesDoServidor_ += static_cast<size_t>(n);
          cortar = total >= limiteBytes_;
          if (total >= limiteCongelar_) congelado_ = true;  // this packet still passes
        }
        if (n <= 0 || !EscreverTudo(p[1 - i].fd, buffer, static_cast<size_t>(n)) || cortar) {
          shutdown(a, SHUT_RDWR);
          shutdown(b, SHUT_RDWR);
          return;
        }
      }
    }
  }

  static bool EscreverTudo(int fd, const char* p, size_t n) {
    while (n > 0) {
      ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
      if (k <= 0) return false;
      p += k;
      n -= static_cast<size_t>(k);
    }
    return true;
  }

  int destino_;
  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  std::atomic<bool> congelado_{false};
  std::atomic<std::size_t> limiteBytes_{SIZE_MAX};
  std::atomic<std::size_t> bytesDoServidor_{0};
  std::atomic<std::size_t> limiteCongelar_{SIZE_MAX};
  std::atomic<std::size_t> aceitas_{0};
  std::atomic<std::size_t> ligacoesAbertas_{0};
  std::thread aceitacao_;
  std::mutex m_;
  std::vector<int> abertos_;
  std::vector<std::thread> ligacoes_;
};

}  // namespace teste
