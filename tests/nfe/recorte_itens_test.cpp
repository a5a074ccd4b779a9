// The linear item cutter gives exactly the elements of the literal algorithm:
// remove each element from the item text and search that text again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "nfe/RecorteItens.h"

namespace {

using nfe::TextoNItem;
using nfe::TRecorteItens;

constexpr auto npos = std::string::npos;

// 1-based, 0 when absent.
long long Pos(std::string_view sub, std::string_view s) {
  const auto p = s.find(sub);
  return p == npos ? 0 : static_cast<long long>(p) + 1;
}

std::string Copy(std::string_view s, long long inicio, long long n) {
  if (inicio < 1) inicio = 1;
  if (n < 0 || inicio > static_cast<long long>(s.size())) return {};
  return std::string(s.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(n)));
}

std::string SemCrLf(std::string s) {
  std::string r;
  for (std::size_t p = 0;;) {
    const auto q = s.find("\r\n", p);
    r.append(s, p, q == npos ? npos : q - p);
    if (q == npos) return r;
    p = q + 2;
  }
}

// The quadratic reference: remove each element from the item text and search
// again from its start. A "</det>" met before the next "<det nItem=" closes an
// element that does not match; it is dropped with the text before it.
std::vector<std::string> CorteLiteral(const std::string& arquivo) {
  const long long det = Pos("<det nItem=", arquivo);
  std::string itens = SemCrLf(Copy(arquivo, det, Pos("<total", arquivo) - det));
  std::vector<std::string> elementos;
  for (;;) {
    const long long inicio = Pos("<det nItem=", itens), fim = Pos("</det>", itens);
    if (inicio != 0 && fim != 0 && fim < inicio) {
      itens.erase(0, static_cast<std::size_t>(fim + 5));
      continue;
    }
    const std::string atual = Copy(itens, inicio, fim + 6 - inicio);
    if (atual.find("<det nItem=") == npos) return elementos;
    elementos.push_back(atual);
    itens.erase(itens.find(atual), atual.size());
  }
}

// The cutter works on the document's text; these cases are single-byte.
// Also checks that every element said to stand unchanged in the text does.
// `pedaco` is the step in which a text with CR LF pairs is made.
std::vector<std::string> CorteLinear(const std::string& arquivo, std::size_t pedaco = 1 << 14) {
  const Texto texto = Widen(arquivo);
  TRecorteItens recorte(texto, pedaco);
  std::vector<std::string> elementos;
  for (Texto e(recorte.Proximo()); !e.empty(); e = recorte.Proximo()) {
    const std::size_t origem = recorte.OrigemNoArquivo();
    if (origem != std::string::npos) {
      EXPECT_EQ(texto.substr(origem, e.size()), e) << arquivo;
    }
    elementos.push_back(Narrow(e));
  }
  return elementos;
}

// The reader reads an element in place only when this is known.
TEST(RecorteItens, ElementsCutStraightFromTheTextTellWhereTheyStand) {
  struct {
    const char* nome;
    std::string arquivo;
    std::vector<std::size_t> origens;
  } casos[] = {
      {"two items", R"(<ide/><det nItem="1">a</det> <det nItem="2">b</det><total>)", {6, 29}},
      {"CR LF removed in the window", "<det nItem=\"1\">a\r\n</det><total>", {std::string::npos}},
      {"CR LF only after <total", "<det nItem=\"1\">a</det><total>\r\n", {0}},
      {"an element joined across a removed one",
       R"(<det nItem="1">a</det> <det<det nItem="2">b</det> nItem="3">c</det><total>)",
       {0, 27, std::string::npos}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const Texto texto = Widen(c.arquivo);
    TRecorteItens recorte(texto);
    std::vector<std::size_t> origens;
    for (Texto e(recorte.Proximo()); !e.empty(); e = recorte.Proximo())
      origens.push_back(recorte.OrigemNoArquivo());
    EXPECT_EQ(origens, c.origens);
    EXPECT_EQ(recorte.OrigemNoArquivo(), std::string::npos);  // after the last one
  }
}

struct CasoCorte {
  const char* nome;
  std::string arquivo;
  std::vector<std::string> esperado;
};

TEST(RecorteItens, CortaOsElementosComoOAlgoritmoLiteral) {
  const CasoCorte casos[] = {
      {"dois itens",
       R"(<ide/><det nItem="1">a</det><det nItem="2">b</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)"}},
      {"sem <total", R"(<det nItem="1">a</det>)", {}},
      {"<total antes dos itens", R"(<total/><det nItem="1">a</det>)", {}},
      {"sem <det nItem=", R"(<det id="1">a</det><total>)", {}},
      {"CR LF removidos, LF sozinho fica",
       "<det nItem=\"1\">a\r\nb\nc</det>\r\n<total>",
       {"<det nItem=\"1\">ab\nc</det>"}},
      {"CR CR LF LF deixa um par",
       "<det nItem=\"1\">\r\r\n\n</det><total>",
       {"<det nItem=\"1\">\r\n</det>"}},
      {"elemento sem </det> encerra",
       R"(<det nItem="1">a</det><det nItem="2">b<total>)",
       {R"(<det nItem="1">a</det>)"}},
      {"</det> solto entre itens e descartado",
       R"(<det nItem="1">a</det></det><det nItem="2">b</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)"}},
      {"outro atributo antes de nItem e pulado",
       R"(<det nItem="1">a</det><det x="1" nItem="2">b</det><det nItem="3">c</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="3">c</det>)"}},
      {"dois brancos antes de nItem e pulado",
       R"(<det  nItem="1">a</det><det nItem="2">b</det><det  nItem="3">c</det><det nItem="4">d</det><total>)",
       {R"(<det nItem="2">b</det>)", R"(<det nItem="4">d</det>)"}},
      {"texto entre itens fica na frente",
       R"(<det nItem="1">a</det> xx <det nItem="2">b</det> yy <det nItem="3">c</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)", R"(<det nItem="3">c</det>)"}},
      {"a remocao junta um <det nItem= novo",
       R"(<det nItem="1">a</det> <det<det nItem="2">b</det> nItem="3">c</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)", R"(<det nItem="3">c</det>)"}},
      {"a remocao junta um </det> novo, descartado",
       R"(<det nItem="1">a</det></de<det nItem="2">b</det>t><det nItem="3">c</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)", R"(<det nItem="3">c</det>)"}},
      {"elemento que comeca na juncao encurta o que ficou na frente",
       R"(<det nItem="1">a</det> <det<det nItem="2">b</det> nItem="3">c</det> nItem="4">d</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)", R"(<det nItem="3">c</det>)"}},
      {"o texto na frente de um </det> descartado vai junto",
       R"(<det nItem="1">a</det><det<det nItem="2">b</det></det> nItem="3">c</det><det nItem="4">d</det><total>)",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)", R"(<det nItem="4">d</det>)"}},
      {"elemento que engole o seguinte",
       R"(<det nItem="1">a</de<det nItem="2">b</det>t><det nItem="3">c</det><total>)",
       {R"(<det nItem="1">a</de<det nItem="2">b</det>)", R"(<det nItem="3">c</det>)"}},
      {"CR LF dentro da marca de inicio",
       "<det nItem=\"1\">a</det><det\r\n nItem=\"2\">b</det><total>",
       {R"(<det nItem="1">a</det>)", R"(<det nItem="2">b</det>)"}},
      {"so <det com CR LF: janela desde o inicio",
       "x<det\r\n nItem=\"1\">a</det><total>",
       {R"(<det nItem="1">a</det>)"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(CorteLiteral(c.arquivo), c.esperado);  // the table itself is right
    EXPECT_EQ(CorteLinear(c.arquivo), c.esperado);
    for (std::size_t pedaco : {1, 2, 3, 5}) EXPECT_EQ(CorteLinear(c.arquivo, pedaco), c.esperado);
  }
}

// Texts made of the pieces that can start, end or join the two tags.
TEST(RecorteItens, TextosAleatoriosDaoOMesmoCorteQueOLiteral) {
  const std::string pecas[] = {
      "<det", " nItem=", "\"1\">", "</de",   "t>", "</det>", "<det nItem=\"2\">",
      "\r",   "\n",      "\r\n",   "<total", "x"};
  std::mt19937 gerador(20240517);
  std::uniform_int_distribution<std::size_t> peca(0, std::size(pecas) - 1);
  std::uniform_int_distribution<int> tamanho(0, 40);
  // Small steps make the text without CR LF pairs in many pieces.
  std::uniform_int_distribution<std::size_t> pedaco(1, 12);
  for (int n = 0; n < 20000; ++n) {
    std::string arquivo;
    for (int i = tamanho(gerador); i > 0; --i) arquivo += pecas[peca(gerador)];
    arquivo += "<total>";
    const auto literal = CorteLiteral(arquivo);
    ASSERT_EQ(CorteLinear(arquivo), literal) << arquivo;
    const std::size_t p = pedaco(gerador);
    ASSERT_EQ(CorteLinear(arquivo, p), literal) << arquivo << " pedaco " << p;
  }
}

TEST(RecorteItens, NumeroDoItemEntreAsAspas) {
  struct Caso {
    std::string elemento;
    char aspas;
    std::string numero;
  };
  const Caso casos[] = {
      {R"(<det nItem="12"><prod/></det>)", '"', "12"},
      {R"(<det nItem='7'><prod/></det>)", '\'', "7"},
      {R"(<det nItem="01"></det>)", '"', "01"},
      {R"(<det nItem=""></det>)", '"', ""},
      // Apostrophes in a document whose version is in double quotes.
      {R"(<det nItem='3'><a b="c"/></det>)", '"', "3'><a b="},
      {R"(<det nItem='3'></det>)", '"', ""},
      // The length is the position of the first quote: a long number is cut.
      {R"(<det nItem="1234567890123"></det>)", '"', "123456789012"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Narrow(TextoNItem(Widen(c.elemento), c.aspas)), c.numero) << c.elemento;
}

}  // namespace
