#include "nfe/CorteDocumentos.h"

#include "xml/Texto.h"

namespace nfe {
namespace {

constexpr std::string_view kFimNFe = "</NFe>";
constexpr std::size_t npos = std::string_view::npos;

// Successive searches of one tag in ever shorter tails of the same text: an
// occurrence found once is reused until the tail starts after it, so cutting
// a text into many documents stays linear. The first search waits for the
// first question, and starts where it asks: a processed document never asks
// for "</procNFe>" before the end of the text.
class BuscaAdiante {
 public:
  BuscaAdiante(std::string_view texto, std::string_view tag) : texto_(texto), tag_(tag) {}
  // Position of the first occurrence at or after `inicio`; npos when none.
  std::size_t A_partir_de(std::size_t inicio) {
    if (!procurado_ || (posicao_ != npos && posicao_ < inicio)) {
      posicao_ = Procurar(texto_, tag_, inicio);
      procurado_ = true;
    }
    return posicao_;
  }

 private:
  std::string_view texto_;
  std::string_view tag_;
  bool procurado_ = false;
  std::size_t posicao_ = npos;
};

bool EhBranco(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The end of the first wrapper of [inicio, fim), npos when none.
std::size_t FimDoEnvelope(BuscaAdiante& fimNfeProc, BuscaAdiante& fimProcNFe, std::size_t inicio,
                          std::size_t fim) {
  std::size_t p = fimNfeProc.A_partir_de(inicio);
  if (p == npos || p >= fim) p = fimProcNFe.A_partir_de(inicio);
  return p != npos && p < fim ? p : npos;
}

// Moves past the cut the blanks after it and before the end.
void Avancar(std::string_view texto, std::size_t corte, std::size_t& inicio, std::size_t& fim) {
  inicio = corte;
  while (inicio < fim && EhBranco(texto[inicio])) ++inicio;
  while (fim > inicio && EhBranco(texto[fim - 1])) --fim;
}

}  // namespace

std::vector<TCorte> CortarDocumentosSimples(std::string_view texto) {
  BuscaAdiante fimNFe(texto, kFimNFe);
  BuscaAdiante fimNfeProc(texto, "</nfeProc>");
  BuscaAdiante fimProcNFe(texto, "</procNFe>");
  std::vector<TCorte> cortes;
  std::size_t inicio = 0, fim = texto.size();
  std::size_t n = fimNFe.A_partir_de(inicio);
  while (n != npos && n < fim) {
    const std::size_t p = FimDoEnvelope(fimNfeProc, fimProcNFe, inicio, fim);
    const std::size_t corte = p != npos ? p + 10 : n + 6;
    cortes.push_back({inicio, corte - inicio});
    Avancar(texto, corte, inicio, fim);
    n = fimNFe.A_partir_de(inicio);
  }
  return cortes;
}

std::vector<TCorte> CortarDocumentos(std::string_view texto) {
  BuscaAdiante fimNFe(texto, kFimNFe);
  BuscaAdiante fimNfeProc(texto, "</nfeProc>");
  BuscaAdiante fimProcNFe(texto, "</procNFe>");
  std::vector<TCorte> cortes;
  std::size_t inicio = 0, fim = texto.size();
  for (;;) {
    const std::size_t p = FimDoEnvelope(fimNfeProc, fimProcNFe, inicio, fim);
    std::size_t corte;
    // A "</NFe>" wholly before the wrapper's end (the two cannot overlap)
    // starts before fim: a document is there, cut at the wrapper's end.
    if (p != npos && texto.substr(inicio, p - inicio).rfind(kFimNFe) != npos) {
      corte = p + 10;
    } else {
      const std::size_t n = fimNFe.A_partir_de(inicio);
      if (n == npos || n >= fim) break;
      corte = p != npos ? p + 10 : n + 6;
    }
    cortes.push_back({inicio, corte - inicio});
    Avancar(texto, corte, inicio, fim);
  }
  return cortes;
}

}  // namespace nfe
