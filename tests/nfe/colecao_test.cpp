// The owning collection shared by every repeatable group of the model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nfe/Colecao.h"
#include "xml/Erros.h"

namespace {

// An item that counts how many of its kind are alive.
struct Contado {
  // Shared by all instances, and therefore by all tests in the program; the fixture resets it
  // before each one.
  static inline int vivos = 0;
  std::string nome;
  Contado() { ++vivos; }
  // Declaring a copy constructor suppresses the implicit move, so a moved Contado is copied and
  // counted as well.
  Contado(const Contado& o) : nome(o.nome) { ++vivos; }
  // Assignment creates no object, so the count stays as it is.
  Contado& operator=(const Contado&) = default;
  ~Contado() { --vivos; }
};
using Colecao = nfe::TColecao<Contado>;

class ColecaoTest : public ::testing::Test {
 protected:
  void SetUp() override { Contado::vivos = 0; }
  // Runs after the locals of the test body are gone. A positive count means a leak, a negative one
  // a double destruction.
  void TearDown() override { EXPECT_EQ(Contado::vivos, 0) << "items leaked or destroyed twice"; }

  static Colecao ComNomes(std::initializer_list<const char*> nomes) {
    Colecao c;
    for (const char* n : nomes) c.New().nome = n;
    return c;
  }
};

TEST_F(ColecaoTest, NewAndAddAppendItemsInOrder) {
  Colecao c;
  c.New().nome.push_back('a');
  c.Add().nome.push_back('b');
  ASSERT_EQ(c.Count(), 2u);
  EXPECT_EQ(c.Items(0).nome, "a");
  EXPECT_EQ(c[1].nome, "b");
}

TEST_F(ColecaoTest, ReadingOutsideTheRangeRaises) {
  Colecao c = ComNomes({"a"});
  EXPECT_THROW(c.Items(1), EArgumentOutOfRange);
  // The largest possible index, which a bounds check written as index + 1 would let wrap to 0.
  EXPECT_THROW(c[static_cast<std::size_t>(-1)], EArgumentOutOfRange);
  const Colecao& leitura = c;
  EXPECT_THROW(leitura.Items(5), EArgumentOutOfRange);
}

TEST_F(ColecaoTest, WritingAnItemDestroysTheReplacedOne) {
  Colecao c = ComNomes({"a", "b"});
  auto novo = std::make_unique<Contado>();
  novo->nome = "novo";
  // Kept before the move, to show that the collection holds this very object and not a copy.
  Contado* endereco = novo.get();
  c.SetItems(0, std::move(novo));
  EXPECT_EQ(&c.Items(0), endereco);
  EXPECT_EQ(c.Items(0).nome, "novo");
  EXPECT_EQ(Contado::vivos, 2);  // "a" destroyed
}

TEST_F(ColecaoTest, WritingTheItemAlreadyThereChangesNothing) {
  Colecao c = ComNomes({"a"});
  // For a moment both this pointer and the collection own the item. SetItems has to recognise the
  // same address, or it would destroy the object it is about to keep.
  std::unique_ptr<Contado> mesmo(&c.Items(0));
  c.SetItems(0, std::move(mesmo));
  EXPECT_EQ(c.Items(0).nome, "a");
  EXPECT_EQ(Contado::vivos, 1);
}

TEST_F(ColecaoTest, WritingOutsideTheRangeLeavesBothSidesUnchanged) {
  Colecao c = ComNomes({"a"});
  auto novo = std::make_unique<Contado>();
  EXPECT_THROW(c.SetItems(1, std::move(novo)), EArgumentOutOfRange);
  // Holds only because the range is checked before ownership is taken; the pointer is left unmoved
  // when the call throws.
  EXPECT_NE(novo, nullptr);  // still the caller's
  EXPECT_EQ(c.Count(), 1u);
  EXPECT_THROW(c.SetItems(0, nullptr), Exception);
}

TEST_F(ColecaoTest, ClearAndDeleteDestroyItems) {
  Colecao c = ComNomes({"a", "b", "c"});
  c.Delete(1);
  ASSERT_EQ(c.Count(), 2u);
  EXPECT_EQ(c[1].nome, "c");
  EXPECT_EQ(Contado::vivos, 2);
  c.Clear();
  EXPECT_EQ(c.Count(), 0u);
  EXPECT_EQ(Contado::vivos, 0);
}

TEST_F(ColecaoTest, CopiesShareNoItems) {
  Colecao origem = ComNomes({"a", "b"});
  Colecao copia = ComNomes({"velho"});
  copia = origem;
  ASSERT_EQ(copia.Count(), 2u);
  EXPECT_NE(&copia[0], &origem[0]);
  copia[0].nome = "mudou";
  EXPECT_EQ(origem[0].nome, "a");
  // Two items in each collection; the copies are separate objects, so 2 + 2 are alive.
  EXPECT_EQ(Contado::vivos, 4);  // "velho" destroyed

  // Copy construction and Assign must copy deeply, just as operator= does.
  Colecao outra(origem);
  outra.Assign(copia);
  EXPECT_EQ(outra[0].nome, "mudou");
  const Colecao& mesma = copia;
  copia = mesma;  // assigning a collection to itself keeps its items
  EXPECT_EQ(copia.Count(), 2u);
}

TEST_F(ColecaoTest, IteratesOverTheItemsInOrder) {
  const Colecao c = ComNomes({"a", "b", "c"});
  std::string visto;
  for (const Contado& item : c) visto += item.nome;
  EXPECT_EQ(visto, "abc");
}

}  // namespace
