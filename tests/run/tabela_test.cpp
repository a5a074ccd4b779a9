/*
 * Checks a table of rows that stays sorted by a chosen index while rows are opened, filled, posted
 * and deleted. Many tests load the same five rows through Inserir and Preenchida and compare the
 * order that Chaves reads back. A row opened by Append takes setters until Post puts it in its
 * place; until then Delete or Esvaziar throws it away. The last test hangs an Espelho on the
 * table, which replays the announced changes on a list of its own and must stay equal to what
 * Vistas reads from the table.
 */
#include "run/TabelaXML.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "xml/Erros.h"

namespace {

using run::TTabelaXML;

// Holds just the columns the order tests need, so a row can be written as one brace list; valor is
// the raw integer given to Currency::FromRaw.
struct Linha {
  int numero;
  int serie;
  const char16_t* chave;
  std::int64_t valor;
  const char16_t* ok;
};

// The order of calls matters: the setters throw unless Append has opened a row, and the row is
// listed only once Post has placed it by the current index.
void Inserir(TTabelaXML& t, const Linha& l) {
  t.Append();
  t.DefinirNumeroNota(l.numero);
  t.DefinirSerieNota(l.serie);
  t.DefinirChave(l.chave);
  t.DefinirValor(Currency::FromRaw(l.valor));
  t.DefinirConsistente(l.ok);
  t.Post();
}

// The rows' chaves in the table's current order.
std::vector<std::u16string> Chaves(const TTabelaXML& t) {
  std::vector<std::u16string> r;
  for (const auto& l : t.Linhas()) r.push_back(l.Chave);
  return r;
}

// Inserted in this order; each chave names its row.
const Linha kLinhas[] = {
    {3, 1, u"c", 300, u"SIM"}, {1, 2, u"a", 100, u"NÃO"}, {3, 0, u"b", 50, u"SIM"},
    {2, 1, u"e", 200, u"NÃO"}, {1, 1, u"d", 100, u"SIM"},
};

// Returns the table it was given, not a copy, filled in the order c, a, b, e, d.
TTabelaXML& Preenchida(TTabelaXML& t) {
  for (const auto& l : kLinhas) Inserir(t, l);
  return t;
}

TEST(TabelaXML, StartsOrderedByNumeroNotaWithEqualNumbersInInsertionOrder) {
  TTabelaXML t;
  EXPECT_EQ(t.IndexFieldNames(), "NUMERONOTA");
  Preenchida(t);
  EXPECT_EQ(Chaves(t), (std::vector<std::u16string>{u"a", u"d", u"e", u"c", u"b"}));
}

// With SerieNota, 0 puts b first, 1 holds c, e, d as they were inserted, and 2 puts a last;
// sorting on top of the starting index would give d, e, c in the middle. The semicolon lets the
// second field break ties of the first, and an empty name gives back the insertion order.
TEST(TabelaXML, OrdersByAnyFieldNameWithoutRegardToCaseKeepingTheNameAsSet) {
  struct Caso {
    std::string indice;
    std::vector<std::u16string> ordem;
  } casos[] = {
      // Equal series keep insertion order, not the order of the previous index.
      {"SerieNota", {u"b", u"c", u"e", u"d", u"a"}},
      {"serienota", {u"b", u"c", u"e", u"d", u"a"}},
      {"CHAVE", {u"a", u"b", u"c", u"d", u"e"}},
      {"Valor", {u"b", u"a", u"d", u"e", u"c"}},
      {"Consistente", {u"a", u"e", u"c", u"b", u"d"}},
      {"NumeroNota", {u"a", u"d", u"e", u"c", u"b"}},
      {"NumeroNota;SerieNota", {u"d", u"a", u"e", u"b", u"c"}},
      {"", {u"c", u"a", u"b", u"e", u"d"}},
  };
  for (const auto& c : casos) {
    TTabelaXML t;
    Preenchida(t);
    t.SetIndexFieldNames(c.indice);
    EXPECT_EQ(t.IndexFieldNames(), c.indice);
    EXPECT_EQ(Chaves(t), c.ordem) << c.indice;
  }
}

// The series order is b, c, e, d, a. Row f has series 1 and goes behind d, the last of its equals;
// g has series 0 and goes behind b, at position 1, and as the row posted last it is the current
// one.
TEST(TabelaXML, PostsNewRowsInOrderAfterEqualKeys) {
  TTabelaXML t;
  Preenchida(t);
  t.SetIndexFieldNames("SerieNota");
  Inserir(t, {9, 1, u"f", 0, u"SIM"});
  Inserir(t, {0, 0, u"g", 0, u"SIM"});
  EXPECT_EQ(Chaves(t), (std::vector<std::u16string>{u"b", u"g", u"c", u"e", u"d", u"f", u"a"}));
  ASSERT_TRUE(t.PosicaoAtual());
  EXPECT_EQ(*t.PosicaoAtual(), 1u);
}

TEST(TabelaXML, UnknownFieldNameIsRefusedAndTheOrderStays) {
  TTabelaXML t;
  Preenchida(t);
  // Numero is only the beginning of a field name, and a partial match does not count. The index
  // must be checked before the name or the order changes, or the two lines below fail.
  EXPECT_THROW(t.SetIndexFieldNames("Numero"), Exception);
  EXPECT_EQ(t.IndexFieldNames(), "NUMERONOTA");
  EXPECT_EQ(Chaves(t), (std::vector<std::u16string>{u"a", u"d", u"e", u"c", u"b"}));
}

// Chave keeps 50 UTF-16 units and Consistente 3. NFe and 52 digits make 55 units, so 47 digits
// remain. 49 digits and a surrogate pair make 51, and a cut at 50 would keep half of the pair, so
// the text ends at 49.
TEST(TabelaXML, CutsTextsToTheirFieldSizesWhenStored) {
  struct Caso {
    std::u16string chave, consistente, chaveGuardada, consistenteGuardado;
  } casos[] = {
      {std::u16string(50, u'1'), u"SIM", std::u16string(50, u'1'), u"SIM"},
      {u"NFe" + std::u16string(52, u'7'), u"NÃOX", u"NFe" + std::u16string(47, u'7'), u"NÃO"},
      // A surrogate pair is not split in two.
      {std::u16string(49, u'1') + u"\U0001F600", u"", std::u16string(49, u'1'), u""},
  };
  for (const auto& c : casos) {
    TTabelaXML t;
    t.Append();
    t.DefinirChave(c.chave);
    t.DefinirConsistente(c.consistente);
    // The open row already shows the cut text, so the cut cannot wait for Post.
    EXPECT_EQ(t.Registro().Chave, c.chaveGuardada);
    t.Post();
    EXPECT_EQ(t.Linha(0).Chave, c.chaveGuardada);
    EXPECT_EQ(t.Linha(0).Consistente, c.consistenteGuardado);
  }
}

// A row made on another thread and appended whole is what the setters
// would have stored, texts cut; it can be appended once.
TEST(TabelaXML, ARowMadeElsewhereIsStoredAsTheSettersWouldStoreIt) {
  run::TLinhaXML linha;
  linha.NumeroNota = 5;
  linha.SerieNota = 2;
  linha.Chave = u"NFe" + std::u16string(52, u'7');
  linha.Valor = Currency::FromRaw(12345);
  linha.Consistente = u"NÃOX";
  linha.Arquivo = "nota.xml";
  linha.ValorBanco = Currency::FromRaw(100);
  linha.Lancada = true;
  std::optional<TTabelaXML::TLinhaPronta> pronta;
  // The optional lets the row be built on the other thread and outlive it; join orders that work
  // before the reads below.
  std::thread([&] { pronta.emplace(linha); }).join();

  TTabelaXML porSetters, inteira;
  Preenchida(porSetters);
  Preenchida(inteira);
  porSetters.Append();
  porSetters.DefinirNumeroNota(linha.NumeroNota);
  porSetters.DefinirSerieNota(linha.SerieNota);
  porSetters.DefinirChave(linha.Chave);
  porSetters.DefinirValor(linha.Valor);
  porSetters.DefinirConsistente(linha.Consistente);
  porSetters.DefinirArquivo(linha.Arquivo);
  porSetters.DefinirValorBanco(linha.ValorBanco);
  porSetters.DefinirLancada(linha.Lancada);
  inteira.Append(std::move(*pronta));
  ASSERT_TRUE(inteira.Inserindo());
  EXPECT_EQ(inteira.Registro().Chave, u"NFe" + std::u16string(47, u'7'));
  EXPECT_EQ(inteira.Registro().Consistente, u"NÃO");
  porSetters.Post();
  inteira.Post();
  // Number 5 is higher than those loaded, so both rows must land at position 5, the last of six.
  EXPECT_EQ(inteira.PosicaoAtual(), porSetters.PosicaoAtual());
  ASSERT_EQ(inteira.Quantidade(), porSetters.Quantidade());
  for (std::size_t i = 0; i < inteira.Quantidade(); ++i) {
    const run::TLinhaXML &a = inteira.Linha(i), &b = porSetters.Linha(i);
    EXPECT_EQ(std::tie(a.NumeroNota, a.SerieNota, a.Chave, a.Valor, a.Consistente, a.Arquivo,
                       a.ValorBanco, a.Lancada, a.Erro),
              std::tie(b.NumeroNota, b.SerieNota, b.Chave, b.Valor, b.Consistente, b.Arquivo,
                       b.ValorBanco, b.Lancada, b.Erro))
        << i;
  }
  // The first Append used up pronta. The refusal must leave no row open, which the next line
  // checks.
  EXPECT_THROW(inteira.Append(std::move(*pronta)), std::invalid_argument);
  EXPECT_FALSE(inteira.Inserindo());
}

// A large table lets go of its rows on a thread of its own: it is empty at
// once, and filled and emptied again as any other.
TEST(TabelaXML, EmptyingALargeTableLeavesItEmptyAndUsableAtOnce) {
  TTabelaXML t;
  for (int vez = 0; vez < 3; ++vez) {
    for (int i = 0; i < 10000; ++i) Inserir(t, {i, 1, u"k", i, u"SIM"});
    ASSERT_EQ(t.Quantidade(), 10000u);
    t.Esvaziar();
    EXPECT_TRUE(t.Vazia());
    EXPECT_EQ(t.Quantidade(), 0u);
  }
  Inserir(t, kLinhas[0]);
  EXPECT_EQ(Chaves(t), std::vector<std::u16string>{u"c"});
}

TEST(TabelaXML, RowBeingInsertedIsNotListedAndEmptyingDiscardsIt) {
  TTabelaXML t;
  Inserir(t, kLinhas[0]);
  t.Append();
  t.DefinirNumeroNota(7);
  EXPECT_TRUE(t.Inserindo());
  EXPECT_EQ(t.Quantidade(), 1u);
  // While a row is open there is no current position, although a posted row is listed.
  EXPECT_FALSE(t.PosicaoAtual());
  t.Esvaziar();
  EXPECT_TRUE(t.Vazia());
  EXPECT_FALSE(t.Inserindo());
  EXPECT_EQ(t.Quantidade(), 0u);
}

TEST(TabelaXML, DeleteDiscardsTheRowBeingInsertedElseTheCurrentRow) {
  TTabelaXML t;
  Preenchida(t);
  t.Append();
  t.Delete();
  EXPECT_FALSE(t.Inserindo());
  EXPECT_EQ(t.Quantidade(), 5u);
  // The current row is the one posted last ("d", at position 1).
  t.Delete();
  EXPECT_EQ(Chaves(t), (std::vector<std::u16string>{u"a", u"e", u"c", u"b"}));
  while (!t.Vazia()) t.Delete();
  EXPECT_THROW(t.Delete(), Exception);
}

TEST(TabelaXML, AppendWhileInsertingPostsTheRowFirst) {
  TTabelaXML t;
  t.Append();
  t.DefinirNumeroNota(5);
  t.Append();
  EXPECT_EQ(t.Quantidade(), 1u);
  EXPECT_EQ(t.Linha(0).NumeroNota, 5);
  EXPECT_TRUE(t.Inserindo());
}

TEST(TabelaXML, SettersAndRecordNeedARowBeingInserted) {
  TTabelaXML t;
  EXPECT_THROW(t.DefinirNumeroNota(1), Exception);
  EXPECT_THROW(t.DefinirChave(u"x"), Exception);
  EXPECT_THROW(t.Registro(), Exception);
  EXPECT_THROW(t.Post(), Exception);
}

// The four changes are Append, Post, the new index and the first Esvaziar; the setters inside
// Inserir add nothing.
TEST(TabelaXML, EveryChangeGrowsTheVersionAndCallsTheObserver) {
  TTabelaXML t;
  int chamadas = 0;
  t.AoAlterar([&] { ++chamadas; });
  auto antes = t.Versao();
  Inserir(t, kLinhas[0]);  // append, post
  t.SetIndexFieldNames("Chave");
  t.Esvaziar();
  t.Esvaziar();  // already empty: no change
  EXPECT_EQ(chamadas, 4);
  EXPECT_EQ(t.Versao(), antes + 4);
}

}  // namespace

namespace {

// What a view shows: posted rows in order, then the row being inserted ("*").
std::vector<std::u16string> Vistas(const TTabelaXML& t) {
  std::vector<std::u16string> r = Chaves(t);
  if (t.Inserindo()) r.push_back(u"*");
  return r;
}

// A view kept only by the announced changes, as the window's model keeps its
// views; it reads the table only where a change says the rows are new.
class Espelho : public run::TObservadorTabela {
 public:
  explicit Espelho(const TTabelaXML& t) : t_(t), linhas(Vistas(t)) {}
  void AntesDeAlterar(const run::TAlteracaoTabela& a) override {
    // linhas still holds the old state, so equality shows that the table warns before it touches
    // its rows.
    EXPECT_EQ(linhas, Vistas(t_)) << "announced after the change";
    antes.push_back(a.Tipo);
  }
  void Alterada(const run::TAlteracaoTabela& a) override {
    ASSERT_FALSE(antes.empty());
    // Warning and report must come in pairs of one kind: a change announced inside another one
    // would fail here.
    EXPECT_EQ(antes.back(), a.Tipo);
    switch (a.Tipo) {
      case run::TAlteracaoTabela::Inclusao:
        ASSERT_EQ(a.De, linhas.size());
        linhas.push_back(u"*");
        break;
      case run::TAlteracaoTabela::Gravacao:
        // De is the open row's index and Para its place among the posted ones. With a, c, b posted
        // and e open, De is 3 and Para is 1: the star goes and e enters at 1, giving a, e, c, b.
        ASSERT_EQ(a.De + 1, linhas.size());
        ASSERT_LE(a.Para, a.De);
        linhas.pop_back();
        linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(a.Para), t_.Linha(a.Para).Chave);
        break;
      case run::TAlteracaoTabela::Exclusao:
        ASSERT_LT(a.De, linhas.size());
        linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(a.De));
        break;
      default:
        // The remaining kinds are not replayed by position, so the whole list is read again.
        linhas = Vistas(t_);
    }
  }
  // A reference, not a copy: the table has to outlive the view.
  const TTabelaXML& t_;
  std::vector<std::u16string> linhas;
  std::vector<run::TAlteracaoTabela::TTipo> antes;
};

TEST(TabelaXML, AnnouncedChangesKeepAViewInStepWithTheTable) {
  TTabelaXML t;
  Espelho espelho(t);
  t.Observar(&espelho);
  auto conferir = [&](const char* passo) { EXPECT_EQ(espelho.linhas, Vistas(t)) << passo; };
  for (const auto& l : kLinhas) {  // rows that go before, between and after others
    Inserir(t, l);
    conferir("post");
  }
  t.Append();
  // The star stands for the open row whatever its fields hold, so the view need not hear about
  // setters.
  t.DefinirChave(u"f");
  conferir("append");
  t.Append();  // posts "f" first
  conferir("append over a row being inserted");
  t.Delete();  // the row being inserted
  conferir("delete while inserting");
  t.Append();
  t.DefinirChave(u"g");
  run::TLinhaXML inteira;
  inteira.Chave = u"h";
  t.Append(TTabelaXML::TLinhaPronta(inteira));  // posts "g" first
  conferir("whole row appended over a row being inserted");
  t.Post();
  conferir("post of a whole row");
  t.SetIndexFieldNames("Chave");
  conferir("reorder");
  t.Delete();  // the current row
  conferir("delete");
  t.Esvaziar();
  conferir("empty");
  // The list is empty since Esvaziar and must stay so when the detached table gains a row.
  t.Observar(nullptr);
  Inserir(t, kLinhas[0]);
  EXPECT_EQ(espelho.linhas.size(), 0u);  // no longer told
}

}  // namespace
