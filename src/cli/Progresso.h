#pragma once
// The progress of a run as a bar on a terminal: files done / total.
#include <cstddef>
#include <cstdio>

#include "run/Apuracao.h"

namespace cli {

class TBarraProgresso : public run::TObservadorApuracao {
 public:
  explicit TBarraProgresso(std::FILE* terminal) : terminal_(terminal) {}
  ~TBarraProgresso() override;  // erases the bar
  TBarraProgresso(const TBarraProgresso&) = delete;
  TBarraProgresso& operator=(const TBarraProgresso&) = delete;

  void Iniciada(std::size_t totalArquivos) override;
  void ArquivoConcluido(std::size_t posicao) override;

  // True when `arquivo` is a terminal (progress is drawn only there).
  static bool EhTerminal(std::FILE* arquivo);

 private:
  void Desenhar();

  std::FILE* terminal_;
  std::size_t total_ = 0;
  std::size_t feitos_ = 0;
  bool desenhada_ = false;
};

}  // namespace cli
