#include "db/IndiceChaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The position in the vector becomes the row number PrimeiraLinha returns, which is what makes it
// comparable with Ingenua.
db::IndiceChaves Indice(const std::vector<std::string>& chaves) {
  db::IndiceChaves indice;
  for (const auto& c : chaves) indice.Adicionar(c);
  return indice;
}

// CONTAINING over the rows in order, without regard to case (ASCII and the
// Latin-1 letters ç / Ç of the generated keys).
std::optional<std::size_t> Ingenua(const std::vector<std::string>& chaves, std::string texto) {
  auto maiuscula = [](std::string s) {
    for (char& c : s)
      if ((c >= 'a' && c <= 'z') || c == '\xE7') c = static_cast<char>(c - 32);
    return s;
  };
  texto = maiuscula(texto);
  for (std::size_t i = 0; i < chaves.size(); ++i)
    if (maiuscula(chaves[i]).find(texto) != std::string::npos) return i;
  return std::nullopt;
}

TEST(IndiceChavesTest, CasosNomeados) {
  std::vector<std::string> chaves = {
      "NFe1234567890", "12", "34",        "99-12345",  "  5551234  ", "1234567890",
      "nfe777",        "",   "NFe35AB12", "ab12c-d35", "3512",
  };
  struct Caso {
    const char* texto;
    std::optional<std::size_t> linha;
  } casos[] = {
      {"1234567890", 0},       // prefix "NFe" around the digits
      {"1234", 0},             // first row wins over later ones
      {"12", 0},               //
      {"34", 0},               //
      {"23", 0},               //
      {"9912", std::nullopt},  // a separator breaks the digits
      {"5551234", 4},          //
      {"777", 6},              //
      {"NFE777", 6},           // letters: any case
      {"nfe1", 0},             //
      {"99-1", 3},             // non-digit text
      {"", 0},                 // empty matches the first row
      {"4321", std::nullopt},  //
      {"12345678901", std::nullopt},
      {"1234567890123456", std::nullopt},  // longer than every key
      {"35AB12", 8},                       // letters and digits: the first key holding them
      {"35ab12", 8},                       // any case
      {"AB12C", 9},                        // lower case booked, upper case asked
      {"5AB1", 8},                         //
      {"3512", 10},                        // digits alone: only the row holding them
      {"AB12CD", std::nullopt},            // "-" breaks the characters
      {"B12", 8},                          //
      {"9A", std::nullopt},                //
  };
  auto indice = Indice(chaves);
  for (const auto& caso : casos)
    EXPECT_EQ(indice.PrimeiraLinha(caso.texto), caso.linha) << caso.texto;
}

// Stored end to end, the two keys would read 1234 and 23 would seem to match, although neither key
// contains it.
TEST(IndiceChavesTest, JanelaNaoAtravessaDuasChaves) {
  auto indice = Indice({"12", "34"});
  EXPECT_EQ(indice.PrimeiraLinha("23"), std::nullopt);
  EXPECT_EQ(indice.PrimeiraLinha("34"), 1u);
}

// An empty text matches the first row only if there is one; with no rows it finds nothing.
TEST(IndiceChavesTest, SemLinhasNadaEncontra) {
  db::IndiceChaves vazio;
  EXPECT_EQ(vazio.PrimeiraLinha(""), std::nullopt);
  EXPECT_EQ(vazio.PrimeiraLinha("1"), std::nullopt);
}

TEST(IndiceChavesTest, ChaveVaziaContaComoLinha) {
  auto indice = Indice({"", "5"});
  EXPECT_EQ(indice.PrimeiraLinha(""), 0u);
  EXPECT_EQ(indice.PrimeiraLinha("5"), 1u);
}

TEST(IndiceChavesTest, MemoriaCresceComAsTabelasConstruidas) {
  auto indice = Indice({"35240112345678000190650010000000011000000019"});
  // Has to be read before the lookup, because the lookup is what makes the memory grow. The text
  // is the 44-digit key without its last digit.
  std::size_t antes = indice.BytesUsados();
  indice.PrimeiraLinha("3524011234567800019065001000000001100000001");
  EXPECT_GT(indice.BytesUsados(), antes);
}

// Keys of digits, or of digits and letters in either case (alphanumeric
// CNPJs), with the decorations booked keys carry.
std::string ChaveAleatoria(std::mt19937& g) {
  const char* enfeites[] = {"", "", "NFe", "CFe", " ", "-", "chave: "};
  const char letras[] = "ABab\xC7\xE7";  // few: many shared windows; Ç/ç break them
  std::uniform_int_distribution<int> digitos(1, 50), d(0, 9), e(0, 6), quebra(0, 30), letra(0, 5);
  bool alfanumerica = d(g) < 5;
  std::string chave = enfeites[e(g)];
  int n = digitos(g);
  for (int i = 0; i < n; ++i) {
    if (alfanumerica && d(g) < 3)
      chave += letras[letra(g)];
    else
      chave += static_cast<char>('0' + d(g) % 3);
    if (quebra(g) == 0) chave += enfeites[e(g)];
  }
  return chave + enfeites[e(g)];
}

TEST(IndiceChavesTest, IgualAVarreduraIngenua) {
  // The fixed seed repeats the same sequence in each run, so a failing round can be reproduced.
  std::mt19937 g(20240115);
  for (int rodada = 0; rodada < 30; ++rodada) {
    std::vector<std::string> chaves(std::uniform_int_distribution<int>(0, 200)(g));
    for (auto& c : chaves) c = ChaveAleatoria(g);
    auto indice = Indice(chaves);
    for (int i = 0; i < 300; ++i) {
      std::string texto = ChaveAleatoria(g);
      // Even turns cut the text out of a booked key, so that many lookups have a match; purely
      // random texts would mostly miss. The empty check also avoids a remainder by zero.
      if (!chaves.empty() && i % 2 == 0) {
        const std::string& c = chaves[g() % chaves.size()];
        // The start may equal the key's length, which gives an empty text. The + 1 here and below
        // also keeps the divisor above zero for an empty key.
        std::size_t inicio = g() % (c.size() + 1);
        texto = c.substr(inicio, g() % (c.size() - inicio + 1));
      }
      ASSERT_EQ(indice.PrimeiraLinha(texto), Ingenua(chaves, texto))
          << "rodada " << rodada << " texto [" << texto << "]";
    }
  }
}

// Books past one part of rows, keys of about the text's length (the windows
// are then hashed on several threads): a key booked again in a later part,
// in either case, must still answer the first row.
TEST(IndiceChavesTest, LivrosGrandesIguaisAVarreduraIngenua) {
  std::mt19937 g(20250301);
  std::uniform_int_distribution<int> d(0, 9), tamanho(43, 45);
  std::vector<std::string> chaves(70000);
  for (std::size_t i = 0; i < chaves.size(); ++i) {
    if (i > 0 && d(g) == 0) {
      chaves[i] = chaves[g() % i];  // booked again
      for (char& c : chaves[i])
        if (c >= 'A' && c <= 'Z' && d(g) < 5) c = static_cast<char>(c + 32);
      continue;
    }
    bool alfanumerica = d(g) < 3;
    if (d(g) < 3) chaves[i] = "NFe";
    int n = tamanho(g);
    for (int k = 0; k < n; ++k)
      chaves[i] += alfanumerica && d(g) < 2 ? static_cast<char>('A' + d(g) % 3)
                                            : static_cast<char>('0' + d(g) % 3);
  }
  auto indice = Indice(chaves);
  for (int i = 0; i < 400; ++i) {
    const std::string& c = chaves[g() % chaves.size()];
    std::size_t n = std::min<std::size_t>(c.size(), 44 - (i % 3 == 0) + (i % 5 == 0) * 3);
    std::string texto = c.substr(g() % (c.size() - n + 1), n);
    if (i % 7 == 0) texto[g() % texto.size()] = '1';  // often no row
    ASSERT_EQ(indice.PrimeiraLinha(texto), Ingenua(chaves, texto)) << "texto [" << texto << "]";
  }
}

// Lookups from several threads at once, each kind's table built by the
// first that asks for it: the same answers as one lookup after another.
TEST(IndiceChavesTest, ConsultasSimultaneasIguaisAUmaAUma) {
  std::mt19937 g(20270102);
  std::uniform_int_distribution<int> d(0, 9);
  std::vector<std::string> chaves(20000);
  for (auto& c : chaves) {
    const bool alfanumerica = d(g) < 3;
    for (int k = 0; k < 44; ++k)
      c += alfanumerica && d(g) < 2 ? static_cast<char>('A' + d(g) % 3)
                                    : static_cast<char>('0' + d(g) % 4);
  }
  // Texts of several lengths and kinds (digits; digits and letters; others).
  std::vector<std::string> textos;
  for (int i = 0; i < 3000; ++i) {
    const std::string& c = chaves[g() % chaves.size()];
    const std::size_t n = 10 + static_cast<std::size_t>(i % 5) * 8;
    std::string t = c.substr(g() % (c.size() - n + 1), n);
    if (i % 11 == 0) t[0] = '-';
    textos.push_back(t);
  }
  std::vector<std::optional<std::size_t>> esperadas;
  {
    auto sozinho = Indice(chaves);
    for (const auto& t : textos) esperadas.push_back(sozinho.PrimeiraLinha(t));
  }
  const auto indice = Indice(chaves);
  std::vector<std::vector<std::optional<std::size_t>>> achadas(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < achadas.size(); ++t)
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < textos.size(); ++i)
        achadas[t].push_back(indice.PrimeiraLinha(textos[(i + t * 97) % textos.size()]));
    });
  for (auto& t : threads) t.join();
  for (std::size_t t = 0; t < achadas.size(); ++t)
    for (std::size_t i = 0; i < textos.size(); ++i)
      ASSERT_EQ(achadas[t][i], esperadas[(i + t * 97) % textos.size()]) << textos[i];
}

}  // namespace
