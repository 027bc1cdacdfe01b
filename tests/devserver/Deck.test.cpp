// The seeded shuffle: every deal is the whole deck, and a seed and table replay the same deals.
#include "devserver/table/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace devserver_test {
namespace {

std::vector<int> allCards(const devserver::Deal& deal) {
  std::vector<int> cards;
  for (const auto& hand : deal.hands) cards.insert(cards.end(), hand.begin(), hand.end());
  cards.insert(cards.end(), deal.bottom.begin(), deal.bottom.end());
  return cards;
}

TEST(DeckTest, EveryDealHoldsEachCardOnce) {
  std::vector<int> deck(54);
  for (int i = 0; i < 54; ++i) deck[static_cast<std::size_t>(i)] = i + 1;
  for (const uint64_t seed : {0ull, 1ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
    devserver::Shuffler shuffler(seed, 3);
    for (int n = 0; n < 50; ++n) {
      std::vector<int> cards = allCards(shuffler.next());
      std::sort(cards.begin(), cards.end());
      ASSERT_EQ(cards, deck) << "seed " << seed << " deal " << n;
    }
  }
}

TEST(DeckTest, SeedAndTableReplayTheSameDeals) {
  devserver::Shuffler a(7, 1), b(7, 1), otherTable(7, 2), otherSeed(8, 1);
  for (int n = 0; n < 5; ++n) {
    const auto first = allCards(a.next());
    EXPECT_EQ(first, allCards(b.next())) << n;
    EXPECT_NE(first, allCards(otherTable.next())) << n;
    EXPECT_NE(first, allCards(otherSeed.next())) << n;
  }
  // Successive deals of one table differ.
  devserver::Shuffler c(7, 1);
  EXPECT_NE(allCards(c.next()), allCards(c.next()));
}

TEST(DeckTest, ShuffleIsNotBiasedTowardsTheDeckOrder) {
  // Over 2000 deals each card lands in seat 0 about 17/54 of the time (630); a broken swap or
  // draw (always 0, modulo off by one) puts fixed cards there far more or less often.
  devserver::Shuffler shuffler(99, 1);
  std::vector<int> inSeat0(55);
  constexpr int kDeals = 2000;
  for (int n = 0; n < kDeals; ++n) {
    const devserver::Deal deal = shuffler.next();
    for (const int card : deal.hands[0]) ++inSeat0[static_cast<std::size_t>(card)];
  }
  for (int card = 1; card <= 54; ++card) {
    EXPECT_GT(inSeat0[static_cast<std::size_t>(card)], 500) << card;
    EXPECT_LT(inSeat0[static_cast<std::size_t>(card)], 760) << card;
  }
}

}  // namespace
}  // namespace devserver_test
