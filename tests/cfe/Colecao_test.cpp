/*
 * Checks the list behaviour that several document collections share: New and Add append an item in
 * its initial state and return a reference to fill in, Items reads it back by zero-based position,
 * and Clear drops the items so that the next one starts fresh. Each test works on a list of its
 * own.
 */
#include "cfe/Colecao.h"

#include <gtest/gtest.h>

#include "cfe/CFeGrupos.h"
#include "cfe/CFeItem.h"

namespace {

TEST(Colecao, NewAppendsItemsInTheirInitialStateInOrder) {
  cfe::TDetCollection det;
  det.New().nItem = 1;
  cfe::TDetCollectionItem& segundo = det.Add();
  EXPECT_EQ(segundo.nItem, 0);
  EXPECT_EQ(segundo.Imposto.ISSQN.indIncFisc, iiNao);
  segundo.nItem = 2;
  ASSERT_EQ(det.Count(), 2);
  EXPECT_EQ(det.Items(0).nItem, 1);
  EXPECT_EQ(det.Items(1).nItem, 2);
}

TEST(Colecao, ItemsKeepTheirAddressWhenTheListGrows) {
  cfe::TobsFiscoCollection obs;
  cfe::TobsFiscoCollectionItem& primeiro = obs.New();
  // The reference above was taken before these 100 insertions, so storage that moves its items
  // would leave it dangling.
  for (int i = 0; i < 100; ++i) obs.New();
  EXPECT_EQ(&primeiro, &obs.Items(0));
}

TEST(Colecao, PositionOutsideTheListRaises) {
  cfe::TobsFiscoCollection obs;
  obs.New();
  for (int i : {-1, 1, 2}) EXPECT_THROW(obs.Items(i), EArgumentOutOfRange) << i;
}

TEST(Colecao, ClearEmptiesTheListAndNewStartsAgainAtZero) {
  cfe::TobsFiscoDetCollection obs;
  obs.New().xCampoDet.push_back(u'a');
  obs.Clear();
  EXPECT_EQ(obs.Count(), 0);
  EXPECT_TRUE(obs.New().xCampoDet.empty());
}

TEST(Colecao, PaymentClearAlsoResetsTheChange) {
  cfe::TMPCollection pagto;
  pagto.vTroco = Currency::FromInt(3);
  pagto.New().vMP = Currency::FromInt(10);
  EXPECT_EQ(pagto.Items(0).cMP, mpDinheiro);
  pagto.Clear();
  EXPECT_EQ(pagto.Count(), 0);
  EXPECT_EQ(pagto.vTroco, Currency());
}

}  // namespace
