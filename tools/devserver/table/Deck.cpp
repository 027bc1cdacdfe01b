// splitmix64 and an unbiased bounded draw by rejection.
#include "devserver/table/Deck.h"

#include "rules/CardTypes.h"

#include <numeric>

namespace devserver {

namespace {

// splitmix64's finaliser; also spreads the stream number over the seed.
uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;  // splitmix64's increment

}  // namespace

Shuffler::Shuffler(uint64_t seed, uint64_t stream, bool wildcards)
    : state_(seed ^ mix(stream * kGolden + 1)), wildcards_(wildcards) {}

uint64_t Shuffler::nextRandom() {
  state_ += kGolden;
  return mix(state_);
}

uint64_t Shuffler::below(uint64_t bound) {
  // Values below 2^64 mod bound would make the low residues likelier; draw again on them.
  const uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const uint64_t r = nextRandom();
    if (r >= threshold) return r % bound;
  }
}

Deal Shuffler::next() {
  std::array<int, kCardIdMax> cards{};
  std::iota(cards.begin(), cards.end(), kCardIdMin);
  for (std::size_t i = cards.size() - 1; i > 0; --i) {
    std::swap(cards[i], cards[static_cast<std::size_t>(below(i + 1))]);
  }
  Deal deal;
  std::size_t next = 0;
  for (auto& hand : deal.hands) {
    for (int& card : hand) card = cards[next++];
  }
  for (int& card : deal.bottom) card = cards[next++];
  if (wildcards_) deal.wildcard = static_cast<int>(below(kRanksPerSuit)) + kCardIdMin;
  return deal;
}

}  // namespace devserver
