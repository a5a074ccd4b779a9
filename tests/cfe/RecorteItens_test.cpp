/*
 * Compares TRecorteItens, which hands out the items of a document one by one, with a slow
 * reference that cuts and erases on a string copy. A fixed table pins both to written results;
 * then random documents check that they still agree where no result was written by hand. The
 * reference counts positions from 1 and reads 0 as absent, and its stopping rule depends on that
 * arithmetic.
 */
#include "cfe/RecorteItens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The plain rule, quadratic: remove each item from what is left and search
// again from the start. The cutter must give the same items.
std::size_t Pos(std::string_view sub, std::string_view s) {
  std::size_t p = s.find(sub);
  return p == std::string_view::npos ? 0 : p + 1;
}
// A start below 1 becomes 1, a negative length gives an empty string, and a length past the end is
// cut short by substr.
std::string Copy(std::string_view s, long long inicio, long long n) {
  if (inicio < 1) inicio = 1;
  if (n < 0 || inicio > static_cast<long long>(s.size())) return {};
  return std::string(s.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(n)));
}
std::string Cortar(std::string_view itens) {
  // The 6 is the length of "</det>". For <det nItem="1">a</det>, i is 1 and f is 17, so 22
  // characters are copied. Without an end tag f is 0 and at most 5 characters come out, too few to
  // hold the opening mark, which ends the caller's loop.
  long long i = Pos("<det nItem=", itens), f = Pos("</det>", itens);
  return Copy(itens, i, f + 6 - i);
}
std::vector<std::string> ItensPelaRegra(std::string_view a) {
  // With no "<total", t is 0 and the length turns negative, so no item is found.
  long long i = Pos("<det nItem=", a), t = Pos("<total", a);
  std::string itens = Copy(a, i, t - i);
  std::vector<std::string> r;
  for (std::string temp = Cortar(itens); Pos("<det nItem=", temp) > 0; temp = Cortar(itens)) {
    r.push_back(temp);
    itens.erase(itens.find(temp), temp.size());
  }
  return r;
}

std::vector<std::string> ItensCortados(std::string_view a) {
  TRecorteItens recorte(a);
  std::vector<std::string> r;
  for (ByteString item; recorte.Proximo(item);) r.push_back(item);
  return r;
}

struct Caso {
  const char* nome;
  const char* documento;
  std::vector<std::string> itens;
};

const Caso kCasos[] = {
    {"dois itens",
     R"(<x><det nItem="1">a</det> <det nItem="2">b</det><total/>)",
     {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)"}},
    {"sem total", R"(<det nItem="1">a</det>)", {}},
    {"total antes dos itens", R"(<total/><det nItem="1">a</det>)", {}},
    {"sem itens", "<total/>", {}},
    {"item sem fim", R"(<det nItem="1">a<total/>)", {}},
    {"fim solto entre itens",
     R"(<det nItem="1">a</det></det><det nItem="2">b</det><total/>)",
     {R"(<det nItem="1">a</det>)"}},
    {"item aninhado termina no primeiro fim",
     R"(<det nItem="1"><det nItem="2">b</det>a</det><total/>)",
     {R"(<det nItem="1"><det nItem="2">b</det>)"}},
    // What preceded the removed items joins the text after them.
    {"marca formada pelas sobras",
     R"(<det nItem="1">a</det><det nIt<det nItem="2">b</det>em="3">c</det><total/>)",
     {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)", R"(<det nItem="3">c</det>)"}},
    {"detPag e total dentro do item", R"(<det nItem="1"><totalX/></det><total/>)", {}},
};

// The reference is held to the table too, since the random test trusts its answers.
TEST(RecorteItens, CutsTheItemsOfTheTable) {
  for (const Caso& c : kCasos) {
    EXPECT_EQ(ItensPelaRegra(c.documento), c.itens) << c.nome << " (regra)";
    EXPECT_EQ(ItensCortados(c.documento), c.itens) << c.nome;
  }
}

TEST(RecorteItens, StopsForGoodAfterTheLastItem) {
  TRecorteItens recorte(R"(<det nItem="1">a</det><total/>)");
  ByteString item;
  EXPECT_TRUE(recorte.Proximo(item));
  EXPECT_FALSE(recorte.Proximo(item));
  EXPECT_FALSE(recorte.Proximo(item));
}

// Texts built from pieces of the two tags, so that leftovers join into new
// tags in every way the rule allows.
TEST(RecorteItens, AgreesWithThePlainRuleOnRandomPieces) {
  const std::vector<std::string> pecas = {
      "<det nItem=", "\"1\">", "</det>", "</de",    "t>",   "<det nIt",
      "em=",         "<de",    "<det",   " nItem=", "<",    "/",
      "x",           " ",      "<total", "</",      "det>", "<det nItem=\"2\">y</det>"};
  // The fixed seed and plain remainders give the same documents on each run.
  std::mt19937 aleatorio(20230115);
  for (int n = 0; n < 20000; ++n) {
    std::string doc;
    int tamanho = static_cast<int>(aleatorio() % 40);
    for (int k = 0; k < tamanho; ++k) doc += pecas[aleatorio() % pecas.size()];
    if (aleatorio() % 4 != 0) doc += "<total";
    ASSERT_EQ(ItensCortados(doc), ItensPelaRegra(doc)) << doc;
  }
}

}  // namespace
