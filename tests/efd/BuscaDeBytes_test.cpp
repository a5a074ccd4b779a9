// The byte search compared with its simple form (memchr from match to match).
#include "auditoria/efd/BuscaDeBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Collects the positions passed to the callback, which stops the search by returning false. The
// match that reaches parar is still recorded: with parar 3 the result has at most 3 positions. The
// default never stops early.
std::vector<std::size_t> Rapido(std::string_view s, std::size_t parar = SIZE_MAX,
                                char procurado = '\n') {
  std::vector<std::size_t> v;
  efd::ParaCadaOcorrencia(s, procurado, [&](std::size_t p) {
    v.push_back(p);
    return v.size() < parar;
  });
  return v;
}

std::vector<std::size_t> Simples(std::string_view s, std::size_t parar = SIZE_MAX,
                                 char procurado = '\n') {
  std::vector<std::size_t> v;
  efd::ParaCadaOcorrenciaSimples(s, procurado, [&](std::size_t p) {
    v.push_back(p);
    return v.size() < parar;
  });
  return v;
}

// Matches are placed on the last byte of a block (63), the first of the next (64) and across a
// later edge (128 and 129), besides full blocks and texts shorter than one.
TEST(BuscaDeBytes, CasosNasBordasDosBlocosDe64) {
  std::vector<std::string> casos = {"",
                                    "\n",
                                    "abc",
                                    std::string(64, '\n'),
                                    std::string(65, '\n'),
                                    std::string(63, 'x') + "\n",
                                    std::string(64, 'x') + "\n",
                                    "\n" + std::string(127, 'x') + "\n\n"};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.size());
    EXPECT_EQ(Rapido(c), Simples(c));
  }
  // Fixed results, so these two checks do not depend on the simple form being right.
  EXPECT_EQ(Rapido(std::string(64, '\n')).size(), 64u);
  EXPECT_EQ(Rapido(std::string(64, 'x') + "\n"), std::vector<std::size_t>{64});
}

TEST(BuscaDeBytes, IgualAoSimplesEmBytesAleatorios) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937 gerador(18);
  for (int rodada = 0; rodada < 300; ++rodada) {
    std::size_t tamanho = gerador() % 700;
    std::string s(tamanho, '\0');
    unsigned densidade = 1 + gerador() % 40;  // from mostly line feeds to rare ones
    char procurado = rodada % 2 ? '\n' : '|';
    // With densidade 1 every byte is a match; with 40 about one in forty. The other bytes take any
    // value, including zero and those above 127.
    for (auto& c : s) c = gerador() % densidade == 0 ? procurado : static_cast<char>(gerador());
    // The limit may exceed the number of matches; both forms then run to the end.
    std::size_t parar = 1 + gerador() % 30;
    SCOPED_TRACE(rodada);
    EXPECT_EQ(Rapido(s, SIZE_MAX, procurado), Simples(s, SIZE_MAX, procurado));
    EXPECT_EQ(Rapido(s, parar, procurado), Simples(s, parar, procurado));  // stopping early
  }
}

}  // namespace
