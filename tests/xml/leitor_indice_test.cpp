// The tag reader answers its searches from an index of the tags and keeps
// levels as stretches of one shared text. These tests hold it to the plain
// algorithm (search the text literally, copy every group) on random texts
// made of the characters that matter to tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "xml/Erros.h"
#include "xml/IndiceTags.h"
#include "xml/Leitor.h"

namespace {

// --- the plain algorithm -------------------------------------------------------

long long P(TextoView sub, TextoView s) {
  return static_cast<long long>(Pos(sub, s));
}

Texto J(TextoView a, TextoView b, TextoView c = u"") {
  return Texto(a) + Texto(b) + Texto(c);
}

class LeitorLiteral {
 public:
  void SetArquivo(Texto a) { arquivo_ = std::move(a); }
  void SetGrupoArquivo() { grupo_ = arquivo_; }
  const Texto& Grupo() const { return grupo_; }
  const Texto& Nivel(int i) const { return niveis_[static_cast<std::size_t>(i)]; }

  Texto rExtrai(int nivel, TextoView tagInicio, TextoView tagFim, int item) {
    niveis_[0] = arquivo_;
    const TextoView s = Trim(tagInicio);
    const TextoView e = Trim(tagFim).empty() ? s : Trim(tagFim);
    const auto l = static_cast<long long>(e.size());
    const Texto fimFechado = J(u"</", e, u">"), fimPrefixado = J(u"</", e, u":");
    auto posTagFim = [&](TextoView t) {
      const long long j = P(fimFechado, t);
      return j != 0 ? j : P(fimPrefixado, t);
    };
    Texto texto = niveis_[static_cast<std::size_t>(nivel - 1)];
    grupo_.clear();
    for (long long n = item - 1LL; n > 0 && !texto.empty(); --n) {
      const long long p = P(fimFechado, texto);
      texto = Texto(CopyFrom(texto, p == 0 ? l + 3 : p + l + 3));
    }
    texto = Texto(Copy(texto, 1, posTagFim(texto) + l + 3));
    long long i = P(J(u"<", s, u">"), texto);
    if (i == 0) {
      // A tab, CR or LF after the name is a blank: the first of the four forms.
      for (const TextoView branco : {u" ", u"\t", u"\r", u"\n"}) {
        const long long b = P(J(u"<", s, branco), texto);
        if (b != 0 && (i == 0 || b < i)) i = b;
      }
    }
    if (i == 0) i = P(J(u"<", s, u":"), texto);
    if (i == 0) return {};
    texto = Texto(CopyFrom(texto, i));
    const long long j = posTagFim(texto);
    niveis_[static_cast<std::size_t>(nivel)] = Texto(TrimRight(Copy(texto, 1, j + l + 2)));
    grupo_ = niveis_[static_cast<std::size_t>(nivel)];
    return grupo_;
  }

  Texto Conteudo(TextoView tag, TextoView parada) const {
    const Texto n = UpperAscii(Trim(tag));
    const Texto g = UpperAscii(grupo_);
    long long inicio = P(J(u"<", n, u">"), g);
    long long inicioParada = inicio;
    if (!Trim(parada).empty()) {
      inicioParada = P(J(u"<", UpperAscii(Trim(parada)), u">"), g);
      if (inicioParada == 0) inicioParada = inicio;
    }
    if (inicio == 0 || inicioParada < inicio) return {};
    inicio += static_cast<long long>(n.size()) + 2;
    return Texto(Trim(Copy(grupo_, inicio, P(J(u"</", n, u">"), g) - inicio)));
  }

 private:
  Texto arquivo_, grupo_;
  std::array<Texto, TLeitor::kNiveis> niveis_;
};

// --- random texts ----------------------------------------------------------------

class Sorteio {
 public:
  explicit Sorteio(unsigned semente) : gerador_(semente) {}

  int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gerador_); }

  Texto Texto_(int tamanho) {
    static const std::vector<TextoView> pedacos = {
        u"<",   u">",      u"/",   u":",    u" ",      u"a",     u"b",    u"A",    u"x",   u"\r\n",
        u"<a>", u"</a>",   u"<b>", u"</b>", u"<ab ",   u"</ab>", u"<a:",  u"</a:", u"<x>", u"</X>",
        u"1",   u"=\"1\"", u"\t",  u"\n",   u"<a\r\n", u"<ab\t", u"<a\n", u"</a\n"};
    Texto t;
    while (static_cast<int>(t.size()) < tamanho) t += pedacos[Sorteado(pedacos.size())];
    return t;
  }

  TextoView Tag() {
    static const std::vector<TextoView> tags = {u"a", u"b",   u"ab",  u"A",  u"x",       u" a ",
                                                u"",  u"a:b", u"a b", u"/a", u"a=\"1\"", u"B"};
    return tags[Sorteado(tags.size())];
  }

 private:
  std::size_t Sorteado(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(gerador_);
  }
  std::mt19937 gerador_;
};

TEST(LeitorIndexado, AgreesWithThePlainAlgorithmOnRandomTexts) {
  Sorteio sorteio(20261215);
  for (int rodada = 0; rodada < 400; ++rodada) {
    const Texto arquivo = sorteio.Texto_(sorteio.Entre(0, 600));
    TLeitor leitor;
    LeitorLiteral literal;
    leitor.SetArquivo(arquivo);
    literal.SetArquivo(arquivo);
    for (int passo = 0; passo < 60; ++passo) {
      const TextoView tag = sorteio.Tag(), outra = sorteio.Tag();
      const int escolha = sorteio.Entre(0, 9);
      SCOPED_TRACE(TextoToUtf8(arquivo) + " | step " + std::to_string(passo) + " tag '" +
                   TextoToUtf8(tag) + "' other '" + TextoToUtf8(outra) + "'");
      if (escolha < 5) {
        const int nivel = sorteio.Entre(1, 4), item = sorteio.Entre(-1, 4);
        const TextoView fim = escolha == 0 ? outra : TextoView();
        ASSERT_EQ(leitor.rExtrai(nivel, tag, fim, item), literal.rExtrai(nivel, tag, fim, item));
      } else if (escolha < 9) {
        const TextoView parada = escolha == 5 ? outra : TextoView();
        ASSERT_EQ(leitor.rCampo(tcEsp, tag, parada).AsTexto(), literal.Conteudo(tag, parada));
      } else {
        leitor.SetGrupoArquivo();
        literal.SetGrupoArquivo();
      }
      ASSERT_EQ(leitor.Grupo(), literal.Grupo());
      for (int i = 0; i < 5; ++i) ASSERT_EQ(leitor.Nivel(i), literal.Nivel(i)) << "level " << i;
    }
  }
}

// Readers walk repeated groups as occurrence 1, 2, 3, ... with the groups
// inside each one read at the next level; each skip continues from the last.
// Here the walks go forward, back, over other tags and other texts, and must
// give what the plain algorithm gives.
TEST(LeitorIndexado, WalksOverOccurrencesAgreeWithThePlainAlgorithm) {
  Sorteio sorteio(15122026);
  for (int rodada = 0; rodada < 150; ++rodada) {
    const int grupos = sorteio.Entre(0, 40);
    auto novoTexto = [&] {
      Texto t = u"<r>";
      for (int i = 0; i < grupos; ++i) {
        t += sorteio.Entre(0, 1) ? u"<a>" : u"<a x=\"1\">";
        for (int j = sorteio.Entre(0, 3); j > 0; --j) t += u"<b>" + sorteio.Texto_(6) + u"</b>";
        t += sorteio.Texto_(sorteio.Entre(0, 8)) + u"</a>\r\n";
      }
      return t + u"</r>";
    };
    const Texto arquivo = novoTexto();
    TLeitor leitor;
    LeitorLiteral literal;
    leitor.SetArquivo(arquivo);
    literal.SetArquivo(arquivo);
    for (int volta = 0; volta < 6; ++volta) {
      const TextoView tag = sorteio.Entre(0, 3) ? u"a" : sorteio.Tag();
      const int inicio = sorteio.Entre(1, 3), passo = sorteio.Entre(0, 5) ? 1 : -1;
      for (int i = inicio; i >= 1 && i <= grupos + 2; i += passo) {
        SCOPED_TRACE(TextoToUtf8(arquivo) + " | tag '" + TextoToUtf8(tag) + "' item " +
                     std::to_string(i));
        const Texto grupo = literal.rExtrai(1, tag, u"", i);
        ASSERT_EQ(leitor.rExtrai(1, tag, u"", i), grupo);
        for (int j = 1; !grupo.empty() && j <= 4; ++j)
          ASSERT_EQ(leitor.rExtrai(2, u"b", u"", j), literal.rExtrai(2, u"b", u"", j));
        if (grupo.empty() && passo > 0) break;
      }
      if (sorteio.Entre(0, 3) == 0) {
        // Another text of the same size: no skip of the old one may carry over.
        Texto outro = novoTexto();
        outro.resize(arquivo.size(), u' ');
        const Texto& novo = sorteio.Entre(0, 1) ? outro : arquivo;
        leitor.SetArquivo(novo);
        literal.SetArquivo(novo);
      }
    }
  }
}

// The same searches repeated on one long text: past the first scans the
// index answers them, and must give what the scans gave.
TEST(LeitorIndexado, RepeatedSearchesOfALongDocumentKeepTheirResults) {
  Texto documento = u"<doc>";
  for (int i = 1; i <= 200; ++i) {
    const Texto n = Widen(std::to_string(i));
    documento += u"<det nItem=\"" + n + u"\"><v>" + n + u"</v><nome>Item " + n + u"</nome></det>";
  }
  documento += u"<total><vNF>10.00</vNF></total></doc>";
  TLeitor leitor;
  leitor.SetArquivo(documento);
  for (int volta = 0; volta < 3; ++volta) {
    for (int i : {1, 2, 57, 200}) {
      const Texto n = Widen(std::to_string(i));
      ASSERT_EQ(leitor.rExtrai(1, u"det", u"", i),
                u"<det nItem=\"" + n + u"\"><v>" + n + u"</v><nome>Item " + n + u"</nome></det>");
      EXPECT_EQ(leitor.rCampo(tcStr, u"V").AsTexto(), n);
      EXPECT_EQ(leitor.rCampo(tcStr, u"nome").AsTexto(), u"Item " + n);
    }
    EXPECT_EQ(leitor.rExtrai(1, u"det", u"", 201), u"");
    ASSERT_EQ(leitor.rExtrai(1, u"total"), u"<total><vNF>10.00</vNF></total>");
    EXPECT_EQ(leitor.rCampo(tcStr, u"vNF").AsTexto(), u"10.00");
    leitor.SetGrupoArquivo();
    EXPECT_EQ(leitor.rCampo(tcStr, u"VNF").AsTexto(), u"10.00");
    EXPECT_EQ(leitor.rCampo(tcStr, u"nome", u"v").AsTexto(), u"");
  }
}

// --- the index itself ----------------------------------------------------------------

TEST(IndiceTags, FindsEachKindOfTagInsideTheRange) {
  const Texto texto = u"<a><ab x=\"1\"><AB>1</AB></ab><a:b/></a:b></a>";
  const TIndiceTags indice(texto);
  struct {
    TextoView nome;
    bool fechamento;
    char16_t seguinte;
    bool ignorarCaixa;
    std::size_t inicio, fim, esperado;
  } casos[] = {
      {u"a", false, u'>', false, 0, texto.size(), 0},
      {u"ab", false, u' ', false, 0, texto.size(), 3},
      {u"ab", false, u'>', false, 0, texto.size(), TIndiceTags::npos},
      {u"ab", false, u'>', true, 0, texto.size(), 13},
      {u"AB", true, u'>', false, 0, texto.size(), 18},
      {u"AB", true, u'>', true, 19, texto.size(), 23},
      {u"a", false, u':', false, 0, texto.size(), 28},
      {u"a", true, u':', false, 0, texto.size(), 34},
      {u"a", true, u'>', false, 0, texto.size(), 40},
      // the whole tag must fit inside the range
      {u"a", true, u'>', false, 0, texto.size() - 1, TIndiceTags::npos},
      {u"a", false, u'>', false, 1, texto.size(), TIndiceTags::npos},
      {u"x", false, u'>', false, 0, texto.size(), TIndiceTags::npos},
  };
  for (const auto& c : casos)
    EXPECT_EQ(indice.Buscar(TIndiceTags::TNome(c.nome), c.fechamento, c.seguinte, c.ignorarCaixa,
                            c.inicio, c.fim),
              c.esperado)
        << TextoToUtf8(c.nome) << " from " << c.inicio;
}

TEST(IndiceTags, ATabCrOrLfEndsANameAsABlankDoes) {
  const Texto texto = u"<r><a\r\nx=\"1\"><ab\ty=\"2\"></ab></a\n><a\tz></r>";
  const TIndiceTags indice(texto);
  const TIndiceTags::TNome a(u"a"), ab(u"ab");
  EXPECT_EQ(indice.Buscar(a, false, TIndiceTags::kBrancos, false, 0, texto.size()), 3u);
  EXPECT_EQ(indice.Buscar(a, false, TIndiceTags::kBrancos, false, 4, texto.size()), 33u);
  EXPECT_EQ(indice.Buscar(ab, false, TIndiceTags::kBrancos, false, 0, texto.size()), 13u);
  EXPECT_EQ(indice.Buscar(a, false, u'\r', false, 0, texto.size()), 3u);
  EXPECT_EQ(indice.Buscar(a, false, u'\t', false, 0, texto.size()), 33u);
  EXPECT_EQ(indice.Buscar(a, false, u' ', false, 0, texto.size()), TIndiceTags::npos);
  EXPECT_EQ(indice.Buscar(a, true, u'>', false, 0, texto.size()), TIndiceTags::npos);
  EXPECT_EQ(indice.Buscar(a, true, u'\n', false, 0, texto.size()), 28u);
}

// The same on a long document, where the index answers: SAT-signed
// documents put every attribute on a line of its own.
TEST(LeitorIndexado, StartTagsFollowedByLineBreaksInALongDocument) {
  Texto documento = u"<doc>\r\n";
  for (int i = 1; i <= 200; ++i) {
    const Texto n = Widen(std::to_string(i));
    documento += u"<det\r\n nItem=\"" + n + u"\"><v>" + n + u"</v></det>\r\n";
  }
  TLeitor leitor;
  leitor.SetArquivo(documento);
  for (int volta = 0; volta < 3; ++volta) {
    for (int i : {1, 2, 57, 200}) {
      const Texto n = Widen(std::to_string(i));
      ASSERT_EQ(leitor.rExtrai(1, u"det", u"", i),
                u"<det\r\n nItem=\"" + n + u"\"><v>" + n + u"</v></det>");
      EXPECT_EQ(leitor.rCampo(tcStr, u"v").AsTexto(), n);
    }
  }
}

// The plain search the index answers for: the first "<" (or "</") + nome +
// a character of `seguintes` lying wholly in texto[inicio, fim).
std::size_t BuscaLiteral(TextoView texto, TextoView nome, bool fechamento,
                         TIndiceTags::TSeguintes seguintes, bool ignorarCaixa, std::size_t inicio,
                         std::size_t fim) {
  const Texto marca = J(fechamento ? u"</" : u"<", nome);
  const Texto alvo = ignorarCaixa ? UpperAscii(texto) : Texto(texto);
  const Texto procurada = ignorarCaixa ? UpperAscii(marca) : marca;
  for (std::size_t p = inicio; p + procurada.size() + 1 <= fim; ++p) {
    const char16_t seguinte = alvo[p + procurada.size()];
    if (TextoView(alvo).substr(p, procurada.size()) == procurada && seguinte < 64 &&
        (seguintes >> seguinte & 1) != 0)
      return p;
  }
  return TIndiceTags::npos;
}

// One walk over the tags of a name answers "the first tag followed by a
// character of this set, else of that one" and both tags of a field: here
// against the plain search, set by set, on random texts and ranges, with the
// index built in one pass over the text and in two, as for a long text.
TEST(IndiceTags, PreferencesAndPairsAgreeWithThePlainSearch) {
  using S = TIndiceTags::TSeguintes;
  const S maior = TIndiceTags::Seguinte(u'>'), doisPontos = TIndiceTags::Seguinte(u':');
  const TIndiceTags::TPreferencias listas[] = {
      {maior, doisPontos, 0},
      {maior, TIndiceTags::kBrancos, doisPontos},
      {doisPontos, maior, 0},
      {TIndiceTags::kBrancos, 0, maior},  // an empty set ends the list
      {TIndiceTags::Seguinte(u'\r') | maior, TIndiceTags::Seguinte(u'/'), 0},
  };
  Sorteio sorteio(7041975);
  for (int rodada = 0; rodada < 300; ++rodada) {
    const Texto texto = sorteio.Texto_(sorteio.Entre(0, 300));
    const TIndiceTags umaPassada(texto), duasPassadas(texto, 0);
    for (int passo = 0; passo < 40; ++passo) {
      const TextoView nome = sorteio.Tag();
      const TIndiceTags::TNome n(nome);
      if (!n.indexavel) continue;
      const auto inicio =
          static_cast<std::size_t>(sorteio.Entre(0, static_cast<int>(texto.size())));
      const auto fim = static_cast<std::size_t>(
          sorteio.Entre(static_cast<int>(inicio), static_cast<int>(texto.size())));
      const bool fechamento = sorteio.Entre(0, 1) == 1, semCaixa = sorteio.Entre(0, 1) == 1;
      SCOPED_TRACE(TextoToUtf8(texto) + " | '" + TextoToUtf8(nome) + "' [" +
                   std::to_string(inicio) + ", " + std::to_string(fim) + ")");
      for (const TIndiceTags* indice : {&umaPassada, &duasPassadas}) {
        for (const auto& lista : listas) {
          std::size_t esperada = TIndiceTags::npos;
          for (S conjunto : lista) {
            if (conjunto == 0) break;
            esperada = BuscaLiteral(texto, nome, fechamento, conjunto, semCaixa, inicio, fim);
            if (esperada != TIndiceTags::npos) break;
          }
          ASSERT_EQ(indice->Buscar(n, fechamento, lista, semCaixa, inicio, fim), esperada);
        }
        const TIndiceTags::TPar par = indice->BuscarPar(n, semCaixa, inicio, fim);
        ASSERT_EQ(par.abertura, BuscaLiteral(texto, nome, false, maior, semCaixa, inicio, fim));
        ASSERT_EQ(par.fechamento, BuscaLiteral(texto, nome, true, maior, semCaixa, inicio, fim));
      }
    }
  }
}

// The end of a name, found eight characters a step, against the plain scan:
// from every start of texts with names of every length, delimiters at every
// place of a step and characters that only look like delimiters.
TEST(IndiceTags, TheEndOfANameAgreesWithThePlainScan) {
  const char16_t letras[] = {u'a', u'Z', u'1', u'\u00E7', u'\u203A', u'\u3C00', u'=', u'\'', u'\0'};
  const char16_t delimitadores[] = {u' ', u'\t', u'\r', u'\n', u'/', u':', u'<', u'>'};
  std::mt19937 gerador(19750704);
  auto sorteado = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(gerador);
  };
  for (int rodada = 0; rodada < 2000; ++rodada) {
    Texto texto;
    const std::size_t tamanho = sorteado(40);
    const std::size_t raridade = 1 + sorteado(20);
    while (texto.size() < tamanho)
      texto.push_back(sorteado(raridade) == 0 ? delimitadores[sorteado(std::size(delimitadores))]
                                              : letras[sorteado(std::size(letras))]);
    for (std::size_t inicio = 0; inicio <= texto.size(); ++inicio)
      ASSERT_EQ(TIndiceTags::FimDoNome(texto, inicio), TIndiceTags::FimDoNomeSimples(texto, inicio))
          << TextoToUtf8(texto) << " from " << inicio;
  }
}

// Names compared four characters a step against the plain comparison:
// every length up to 20, pairs equal, equal but for the case of letters,
// and differing in one place, with characters whose codes differ in the
// case bit without being letters ("@" and "`", "[" and "{") and ones
// above ASCII.
TEST(IndiceTags, ComparingNamesAgreesWithThePlainComparison) {
  const char16_t letras[] = {u'a', u'A', u'z', u'Z',      u'@',      u'`',      u'[',
                             u'{', u'1', u'_', u'\u00E7', u'\u00C7', u'\u0161', u'\u0141'};
  std::mt19937 gerador(20270102);
  auto sorteado = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(gerador);
  };
  for (std::size_t n = 0; n <= 20; ++n) {
    for (int rodada = 0; rodada < 300; ++rodada) {
      Texto a, b;
      for (std::size_t i = 0; i < n; ++i) a.push_back(letras[sorteado(std::size(letras))]);
      b = a;
      const std::size_t mudancas = sorteado(3);
      for (std::size_t k = 0; k < mudancas && n > 0; ++k) {
        char16_t& c = b[sorteado(n)];
        c = sorteado(2) == 0 ? static_cast<char16_t>(c ^ 0x20)
                             : letras[sorteado(std::size(letras))];
      }
      for (const bool semCaixa : {false, true})
        ASSERT_EQ(TIndiceTags::IguaisRapido(a.data(), b.data(), n, semCaixa),
                  TIndiceTags::IguaisSimples(a.data(), b.data(), n, semCaixa))
            << TextoToUtf8(a) << " / " << TextoToUtf8(b) << (semCaixa ? " without case" : "");
    }
  }
}

// The halving without branches, and the search from a guess, against
// std::lower_bound: every length up to 70, every value around those held,
// repeated values included, every guess.
TEST(IndiceTags, TheFirstTagFromAPositionAgreesWithLowerBound) {
  std::mt19937 gerador(1512);
  for (std::size_t n = 1; n <= 70; ++n) {
    for (int rodada = 0; rodada < 20; ++rodada) {
      std::vector<std::uint32_t> posicoes(n);
      std::uint32_t p = std::uniform_int_distribution<std::uint32_t>(0, 5)(gerador);
      for (auto& x : posicoes) x = p += std::uniform_int_distribution<std::uint32_t>(0, 3)(gerador);
      for (std::size_t inicio = 0; inicio <= posicoes.back() + 2; ++inicio) {
        const std::uint32_t* achada = TIndiceTags::PrimeiraDesde(
            posicoes.data(), n, inicio, [](std::uint32_t x) { return std::size_t{x}; });
        const std::uint32_t* esperada =
            std::lower_bound(posicoes.data(), posicoes.data() + n, inicio);
        ASSERT_EQ(achada, esperada) << "n " << n << " from " << inicio;
        for (std::size_t dica = 0; dica <= n + 1; ++dica)
          ASSERT_EQ(TIndiceTags::PrimeiraDesdeDica(posicoes.data(), n, inicio, dica,
                                                   [](std::uint32_t x) { return std::size_t{x}; }),
                    esperada)
              << "n " << n << " from " << inicio << " guess " << dica;
      }
    }
  }
}

// A text whose names are almost all different (empty-element tags, each
// name once) fills the table past half, which then grows: every name is
// still found where the plain search finds it.
TEST(IndiceTags, ATableThatGrowsFindsEveryName) {
  Texto texto = u"<r>";
  std::vector<Texto> nomes;
  for (int i = 0; i < 300; ++i) {
    nomes.push_back(Texto(u"n").append(Widen(std::to_string(i))));
    texto += u"<" + nomes.back() + u"/>";
    if (i % 7 == 0)
      texto += u"<" + nomes.back() + u">" + nomes.back() + u"</N" + nomes.back().substr(1) + u">";
  }
  texto += u"</r>";
  const TIndiceTags indice(texto);
  nomes.push_back(u"r");
  nomes.push_back(u"ausente");
  for (const Texto& nome : nomes) {
    const TIndiceTags::TNome n(nome);
    for (const bool semCaixa : {false, true}) {
      for (const char16_t seguinte : {u'>', u'/'})
        ASSERT_EQ(indice.Buscar(n, false, seguinte, semCaixa, 0, texto.size()),
                  BuscaLiteral(texto, nome, false, TIndiceTags::Seguinte(seguinte), semCaixa, 0,
                               texto.size()))
            << TextoToUtf8(nome);
      const TIndiceTags::TPar par = indice.BuscarPar(n, semCaixa, 0, texto.size());
      const auto maior = TIndiceTags::Seguinte(u'>');
      ASSERT_EQ(par.abertura, BuscaLiteral(texto, nome, false, maior, semCaixa, 0, texto.size()));
      ASSERT_EQ(par.fechamento, BuscaLiteral(texto, nome, true, maior, semCaixa, 0, texto.size()))
          << TextoToUtf8(nome);
    }
  }
}

// Names written in the program are trimmed and prepared when it is compiled;
// the same names given at run time must come out the same.
TEST(IndiceTags, NamesPreparedAtCompileTimeEqualThoseOfRunTime) {
  constexpr TNomeTag constantes[] = {u"a",    u" det ", u"\tinfNFe\r\n", u"",
                                     u"  ",   u"a:b",   u"vICMSUFDest",  u"vICMSUFRemet",
                                     u"ICMS", u"icms",  u"a b",          u"ç"};
  const TextoView escritos[] = {u"a",    u" det ", u"\tinfNFe\r\n", u"",
                                u"  ",   u"a:b",   u"vICMSUFDest",  u"vICMSUFRemet",
                                u"ICMS", u"icms",  u"a b",          u"ç"};
  static_assert(std::size(constantes) == std::size(escritos));
  for (std::size_t i = 0; i < std::size(escritos); ++i) {
    const TNomeTag emExecucao(escritos[i]);
    const TIndiceTags::TNome& c = constantes[i].Nome();
    const TIndiceTags::TNome& e = emExecucao.Nome();
    EXPECT_EQ(c.texto, Trim(escritos[i])) << i;
    EXPECT_EQ(e.texto, Trim(escritos[i])) << i;
    EXPECT_EQ(c.indexavel, e.indexavel) << i;
    EXPECT_EQ(c.hash, e.hash) << i;
  }
  // Letters that differ only in case fall in the same group of tags.
  EXPECT_EQ(constantes[8].Nome().hash, constantes[9].Nome().hash);
  EXPECT_TRUE(constantes[1].Nome().indexavel);
  EXPECT_FALSE(constantes[4].Nome().indexavel);
}

TEST(IndiceTags, NamesWithTheCharactersThatEndATagAreNotIndexable) {
  for (TextoView nome : {u"", u"a b", u"a:b", u"/a", u"a>", u"<a", u"a\tb", u"a\rb", u"a\nb"})
    EXPECT_FALSE(TIndiceTags::TNome(nome).indexavel) << TextoToUtf8(nome);
  for (TextoView nome : {u"a", u"infNFe", u"det", u"a=1", u"ç"})
    EXPECT_TRUE(TIndiceTags::TNome(nome).indexavel) << TextoToUtf8(nome);
  EXPECT_FALSE(TIndiceTags::TNome(Texto(70000, u'a')).indexavel);
}

}  // namespace

// A name's hash taken in one load from the text against the plain one:
// every length up to 12, with none to five characters readable past the
// name (fewer than four from its start take the plain road), letters of
// both cases and characters above ASCII.
TEST(IndiceTags, HashingANameInTheTextAgreesWithThePlainHash) {
  const char16_t letras[] = {u'a', u'A', u'z', u'Z', u'@', u'`', u'1', u'>', u'\u00E7', u'\uFFFF'};
  std::mt19937 gerador(20270103);
  auto sorteado = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(gerador);
  };
  for (std::size_t n = 0; n <= 12; ++n) {
    for (std::size_t alem = 0; alem <= 5; ++alem) {
      for (int rodada = 0; rodada < 200; ++rodada) {
        Texto t;
        for (std::size_t i = 0; i < n + alem; ++i) t.push_back(letras[sorteado(std::size(letras))]);
        ASSERT_EQ(TIndiceTags::HashNomeNoTexto(t.data(), n, t.size()),
                  TIndiceTags::HashNome(t.data(), n))
            << TextoToUtf8(t) << " name of " << n;
      }
    }
  }
}

// Texts as dense in tags as a text can be (a tag every two characters, the
// bound the one-walk build's lists are sized for), with an odd character at
// either end: every tag is still found where the plain search finds it.
TEST(IndiceTags, TextsDenseInTagsAreIndexedWhole) {
  const TIndiceTags::TNome a(u"a");
  for (int tags = 0; tags <= 70; ++tags) {
    for (const TextoView antes : {u"", u"x", u"<"}) {
      for (const TextoView depois : {u"", u"<", u"</", u"a"}) {
        Texto texto(antes);
        for (int i = 0; i < tags; ++i) texto += u"<a";
        texto += depois;
        SCOPED_TRACE(TextoToUtf8(texto));
        const TIndiceTags indice(texto);
        for (std::size_t inicio = 0; inicio <= texto.size(); inicio += 3) {
          const auto menor = TIndiceTags::Seguinte(u'<');
          ASSERT_EQ(indice.Buscar(a, false, u'<', false, inicio, texto.size()),
                    BuscaLiteral(texto, u"a", false, menor, false, inicio, texto.size()));
          ASSERT_EQ(indice.Buscar(a, false, u'>', false, inicio, texto.size()), TIndiceTags::npos);
        }
      }
    }
  }
}
