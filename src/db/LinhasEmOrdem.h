#pragma once
// Rows fetched one after another, taken in the same order on a thread of
// their own: the fetching thread only fills batches of rows and hands them
// over. Must equal calling `guardar` on each row as it is fetched.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

class LinhasEmOrdem {
 public:
  using Guardar = std::function<void(const unsigned char* linha)>;

  // Rows of `comprimento` bytes; `guardar` is called once per row, in order,
  // on the taking thread (the caller's when no thread is to be had).
  LinhasEmOrdem(std::size_t comprimento, Guardar guardar);
  // Stops taking: rows not yet taken are dropped.
  ~LinhasEmOrdem();
  LinhasEmOrdem(const LinhasEmOrdem&) = delete;
  LinhasEmOrdem& operator=(const LinhasEmOrdem&) = delete;

  // Where the next row is to be fetched into.
  unsigned char* Vaga();
  // The row fetched into Vaga() is whole. Rethrows, at a batch's end, what
  // taking an earlier row threw.
  void Lida();
  // Every row handed over and taken; rethrows what taking one threw.
  void Terminar();

 private:
  static constexpr std::size_t kLinhasPorLote = 1024;
  struct Lote {
    std::vector<unsigned char> bytes;
    std::size_t linhas = 0;
  };

  void Entregar();
  void Tomar();
  void Parar();

  const std::size_t comprimento_;
  const Guardar guardar_;
  Lote atual_;
  std::thread tomando_;

  std::mutex mutex_;  // guards what follows
  std::condition_variable haLote_;
  std::deque<Lote> entregues_;
  std::vector<Lote> livres_;
  bool fim_ = false;    // every row handed over
  bool parar_ = false;  // left before the end
  bool falhou_ = false;
  std::exception_ptr erro_;
};

}  // namespace db
