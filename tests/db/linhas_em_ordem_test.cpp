// Rows handed to another thread are taken as if taken as fetched: all, in
// order, whatever their count against the batch; the first failure stops
// the taking and reaches the fetching side.
#include "db/LinhasEmOrdem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using db::LinhasEmOrdem;

// Fetches rows 0..n-1 (row i holds i and a filler) the way the batch read
// does; gives the rows taken, or "!" and the message for a failure.
std::vector<std::string> Buscar(std::size_t n, std::size_t falhaEm = SIZE_MAX) {
  std::vector<std::string> tomadas;
  const std::size_t comprimento = 24;
  try {
    LinhasEmOrdem linhas(comprimento, [&](const unsigned char* linha) {
      std::string texto(reinterpret_cast<const char*>(linha), comprimento);
      texto = texto.c_str();
      if (std::stoul(texto) == falhaEm) throw std::runtime_error("linha " + texto);
      tomadas.push_back(texto);
    });
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char* vaga = linhas.Vaga();
      std::memset(vaga, 'x', comprimento);
      std::snprintf(reinterpret_cast<char*>(vaga), comprimento, "%zu", i);
      linhas.Lida();
    }
    linhas.Terminar();
  } catch (const std::exception& e) {
    tomadas.push_back(std::string("!") + e.what());
  }
  return tomadas;
}

std::vector<std::string> Esperadas(std::size_t n, std::size_t falhaEm = SIZE_MAX) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < n && i < falhaEm; ++i) r.push_back(std::to_string(i));
  if (falhaEm < n) r.push_back("!linha " + std::to_string(falhaEm));
  return r;
}

TEST(LinhasEmOrdem, EveryRowIsTakenInOrderWhateverTheCount) {
  for (std::size_t n : {0u, 1u, 1023u, 1024u, 1025u, 5000u}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Buscar(n), Esperadas(n));
  }
}

TEST(LinhasEmOrdem, TheFirstFailureStopsTheTakingAndReachesTheFetch) {
  for (std::size_t falha : {0u, 700u, 1024u, 3999u}) {
    SCOPED_TRACE(falha);
    EXPECT_EQ(Buscar(4000, falha), Esperadas(4000, falha));
  }
}

}  // namespace
