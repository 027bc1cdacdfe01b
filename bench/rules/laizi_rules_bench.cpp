// Wildcard rules on seeded corpora: LaiziCardRules::getType of plays holding 1..4 wildcards, and
// LaiziCardPhase::getAllOverCards for 20-card hands holding all four wildcards against one last
// play of each pattern. The laizi card is the 9 of the first suit throughout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "tests/workloads/CardWorkload.h"
#include "rules/LaiziCardPhase.h"
#include "rules/LaiziCardRules.h"

namespace {

constexpr int kLaizi = 9;
constexpr int kWildIds[4] = {9, 22, 35, 48};  // the four 9s
constexpr int kCorpusSize = 64;
constexpr unsigned kSeed = 20240611;

// The 50 cards that are not 9s.
std::vector<int> naturalDeck() {
  std::vector<int> deck;
  for (int id = 1; id <= 54; ++id) {
    if (LaiziCardRules::caclValue(id) != 9) deck.push_back(id);
  }
  return deck;
}

// Plays of 1..12 natural cards drawn from a band of four neighbouring points (so that most are
// valid plays, as played plays are) with `wildcards` wildcards appended.
std::vector<std::vector<int>> playCorpus(int wildcards) {
  std::mt19937 rng(kSeed + static_cast<unsigned>(wildcards));
  std::vector<int> deck = naturalDeck();
  std::vector<std::vector<int>> corpus;
  while (static_cast<int>(corpus.size()) < kCorpusSize) {
    std::shuffle(deck.begin(), deck.end(), rng);
    const int naturals = 1 + static_cast<int>(rng() % 12);
    const int low = 3 + static_cast<int>(rng() % 9);
    std::vector<int> play;
    for (int id : deck) {
      const int point = LaiziCardRules::caclValue(id);
      if (point >= low && point < low + 4 && static_cast<int>(play.size()) < naturals)
        play.push_back(id);
    }
    play.insert(play.end(), kWildIds, kWildIds + wildcards);
    corpus.push_back(play);
  }
  return corpus;
}

void BM_LaiziGetType(benchmark::State& state) {
  const auto corpus = playCorpus(static_cast<int>(state.range(0)));
  SPaiType out;
  std::vector<int> trueCards;
  size_t next = 0;
  for (auto _ : state) {
    LaiziCardRules::getType(corpus[next], kLaizi, out, trueCards, -1);
    benchmark::DoNotOptimize(out);
    next = (next + 1) % corpus.size();
  }
}
BENCHMARK(BM_LaiziGetType)->ArgName("wildcards")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// 20-card hands: the four 9s and 16 other cards.
std::vector<std::array<int, kHandSlots>> handCorpus() {
  std::mt19937 rng(kSeed);
  std::vector<int> deck = naturalDeck();
  std::vector<std::array<int, kHandSlots>> hands;
  for (int i = 0; i < kCorpusSize / 4; ++i) {
    std::shuffle(deck.begin(), deck.end(), rng);
    std::array<int, kHandSlots> h{};
    std::copy(kWildIds, kWildIds + 4, h.begin());
    std::copy(deck.begin(), deck.begin() + (kHandSlots - 4), h.begin() + 4);
    std::shuffle(h.begin(), h.end(), rng);  // wildcards anywhere in the hand
    hands.push_back(h);
  }
  return hands;
}

// One last play of a pattern, low so that many plays of the hand answer it.
void BM_LaiziGetAllOverCards(benchmark::State& state, const char* prev) {
  const auto hands = handCorpus();
  const std::vector<int> last = cardtest::ids(prev);
  std::vector<std::vector<int>> out;
  size_t next = 0;
  size_t candidates = 0;
  for (auto _ : state) {
    LaiziCardPhase::getAllOverCards(hands[next].data(), last, out, kLaizi);
    candidates += out.size();
    benchmark::DoNotOptimize(out.data());
    next = (next + 1) % hands.size();
  }
  state.counters["candidates"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, single, "3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, pair, "3 3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, straight, "3 4 5 6 7")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, pairs_run, "3 3 4 4 5 5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, three, "3 3 3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, three_one, "3 3 3 4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, three_pair, "3 3 3 4 4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, plane, "3 3 3 4 4 4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, plane_singles, "3 3 3 4 4 4 5 6")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, plane_pairs, "3 3 3 4 4 4 5 5 6 6")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, four_two, "3 3 3 3 4 5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, four_pairs, "3 3 3 3 4 4 5 5")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, soft_bomb, "3 3 3 9")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, bomb, "3 3 3 3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaiziGetAllOverCards, laizi_bomb, "9 9 9 9")->Unit(benchmark::kMillisecond);

}  // namespace
