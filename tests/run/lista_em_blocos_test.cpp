#include "run/ListaEmBlocos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "run/TabelaXML.h"

namespace {

using run::TListaEmBlocos;

std::vector<int> Conteudo(const TListaEmBlocos<int>& lista) {
  std::vector<int> r;
  for (std::size_t i = 0; i < lista.size(); ++i) r.push_back(lista[i]);
  return r;
}

// The list must hold what a std::vector given the same inserts and erases
// holds, through block splits (thousands of elements) and emptied blocks.
TEST(ListaEmBlocos, MatchesAVectorUnderRandomInsertsErasesAndReorders) {
  struct Fase {
    int passos;
    int pesoInsercao;  // out of 10; the rest erase
  };
  const Fase fases[] = {{20000, 9}, {20000, 5}, {30000, 2}, {5000, 8}};
  std::mt19937 gerador(12345);
  TListaEmBlocos<int> lista;
  std::vector<int> modelo;
  int proximo = 0;
  for (const Fase& fase : fases) {
    for (int passo = 0; passo < fase.passos; ++passo) {
      const bool insere = modelo.empty() || static_cast<int>(gerador() % 10) < fase.pesoInsercao;
      if (insere) {
        // Favour the ends, where a table filled in order puts its rows.
        const unsigned onde = gerador() % 4;
        const std::size_t pos = onde == 0   ? 0
                                : onde == 1 ? modelo.size()
                                            : gerador() % (modelo.size() + 1);
        modelo.insert(modelo.begin() + static_cast<std::ptrdiff_t>(pos), proximo);
        lista.insert(pos, proximo++);
      } else {
        const std::size_t pos = gerador() % modelo.size();
        modelo.erase(modelo.begin() + static_cast<std::ptrdiff_t>(pos));
        lista.erase(pos);
      }
      if (passo % 997 == 0) {
        ASSERT_EQ(Conteudo(lista), modelo) << "passo " << passo;
      }
    }
    ASSERT_EQ(lista.size(), modelo.size());
    ASSERT_EQ(lista.empty(), modelo.empty());
    ASSERT_EQ(Conteudo(lista), modelo);

    // Reordered through Retirar and Repor, as the table does to change its order.
    std::vector<int> retirados = lista.Retirar();
    EXPECT_TRUE(lista.empty());
    ASSERT_EQ(retirados, modelo);
    std::sort(retirados.begin(), retirados.end(), std::greater<int>());
    std::sort(modelo.begin(), modelo.end(), std::greater<int>());
    lista.Repor(std::move(retirados));
    ASSERT_EQ(Conteudo(lista), modelo);
  }
}

TEST(ListaEmBlocos, EmptiedByErasesOrClearTakesNewElementsAgain) {
  TListaEmBlocos<int> lista;
  for (int i = 0; i < 3000; ++i) lista.insert(lista.size(), i);
  while (!lista.empty()) lista.erase(lista.size() / 2);
  EXPECT_EQ(lista.size(), 0u);
  lista.insert(0, 7);
  lista.insert(0, 6);
  EXPECT_EQ(Conteudo(lista), (std::vector<int>{6, 7}));
  lista.clear();
  EXPECT_TRUE(lista.empty());
  lista.Repor({});
  EXPECT_TRUE(lista.empty());
  lista.insert(0, 1);
  EXPECT_EQ(Conteudo(lista), (std::vector<int>{1}));
}

// A table filled out of its order (several series interleaved, or falling
// numbers) ends in the order a stable sort of the rows gives.
TEST(ListaEmBlocos, TableFilledOutOfOrderEndsInStableSortOrder) {
  struct Entrada {
    int numero;
    int serie;
  };
  std::vector<Entrada> entradas;
  for (int i = 0; i < 4000; ++i) entradas.push_back({i % 2 == 0 ? i : 4000 + i, 1});  // two series
  for (int i = 3000; i > 0; --i) entradas.push_back({i, 2});                          // falling
  for (int i = 0; i < 2000; ++i) entradas.push_back({(i * 7919) % 500, 3});           // repeats
  run::TTabelaXML tabela;
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    tabela.Append();
    tabela.DefinirNumeroNota(entradas[i].numero);
    tabela.DefinirSerieNota(entradas[i].serie);
    tabela.DefinirChave(T(std::string("k").append(std::to_string(i))));
    tabela.Post();
  }
  std::vector<std::size_t> esperada(entradas.size());
  for (std::size_t i = 0; i < esperada.size(); ++i) esperada[i] = i;
  std::stable_sort(esperada.begin(), esperada.end(), [&](std::size_t a, std::size_t b) {
    return entradas[a].numero < entradas[b].numero;
  });
  ASSERT_EQ(tabela.Quantidade(), entradas.size());
  for (std::size_t i = 0; i < esperada.size(); ++i) {
    ASSERT_EQ(tabela.Linha(i).Chave, T(std::string("k").append(std::to_string(esperada[i]))))
        << "posição " << i;
  }
  EXPECT_THROW(tabela.Linha(entradas.size()), std::out_of_range);
}

}  // namespace
