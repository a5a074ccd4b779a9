/*
 * Draws a one-line progress bar on a terminal stream: each notification updates the counters and
 * redraws the whole line over the previous one, and the destructor blanks it.
 */
#include "cli/Progresso.h"

#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace cli {

namespace {
constexpr std::size_t kLarguraBarra = 30;
}

bool TBarraProgresso::EhTerminal(std::FILE* arquivo) {
#ifdef _WIN32
  return _isatty(_fileno(arquivo)) != 0;
#else
  return isatty(fileno(arquivo)) != 0;
#endif
}

void TBarraProgresso::Iniciada(std::size_t totalArquivos) {
  total_ = totalArquivos;
  feitos_ = 0;
  Desenhar();
}

void TBarraProgresso::ArquivoConcluido(std::size_t posicao) {
  feitos_ = posicao + 1;
  Desenhar();
}

void TBarraProgresso::Desenhar() {
  // Integer division rounds down: 10 of 40 files give 10 * 30 / 40 = 7 marks. A total of 0 shows a
  // full bar instead of dividing by zero.
  std::size_t cheio = total_ ? feitos_ * kLarguraBarra / total_ : kLarguraBarra;
  std::string barra = "\r[" + std::string(cheio, '#') + std::string(kLarguraBarra - cheio, '.') +
                      "] " + std::to_string(feitos_) + "/" + std::to_string(total_);
  std::fputs(barra.c_str(), terminal_);
  std::fflush(terminal_);
  desenhada_ = true;
}

TBarraProgresso::~TBarraProgresso() {
  if (!desenhada_) return;
  std::fputs(("\r" + std::string(kLarguraBarra + 30, ' ') + "\r").c_str(), terminal_);
  std::fflush(terminal_);
}

}  // namespace cli
