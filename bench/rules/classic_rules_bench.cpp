// Classic rule and hint speed on seeded corpora: classification of random plays of every size,
// and the full hint list for random 17- and 20-card hands against last plays of every pattern.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/workloads/CardWorkload.h"
#include "tests/workloads/HintCorpus.h"
#include "rules/CardPhase.h"
#include "rules/CardRules.h"

namespace {

using hintcorpus::kCorpusMask;
using hintcorpus::kCorpusSize;
using hintcorpus::kSeed;

// Half plays built to a pattern (every shape in turn), half random subsets of 0..20 cards.
std::vector<std::vector<int>> playCorpus() {
  cardtest::Rng rng(kSeed);
  std::vector<std::vector<int>> corpus;
  while (static_cast<int>(corpus.size()) < kCorpusSize) {
    const std::vector<int> deck = cardtest::shuffledDeck(rng);
    const int n = static_cast<int>(corpus.size());
    if (n % 2 == 0) {
      std::vector<int> play = cardtest::randomPlay(
          rng, deck, static_cast<cardtest::Shape>(n / 2 % cardtest::kShapeCount));
      if (!play.empty()) corpus.push_back(play);
    } else {
      corpus.push_back(
          cardtest::randomSubset(rng, deck, cardtest::pick(rng, cardtest::kSlots + 1)));
    }
  }
  return corpus;
}

void BM_GetType(benchmark::State& state) {
  static const std::vector<std::vector<int>> corpus = playCorpus();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CardRules::getType(corpus[i]));
    i = (i + 1) & kCorpusMask;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetType);

void runHints(benchmark::State& state, const std::vector<hintcorpus::HintRequest>& corpus) {
  std::vector<std::vector<int>> out;  // reused, as the table layer keeps its list
  int i = 0;
  size_t candidates = 0;
  for (auto _ : state) {
    CardPhase::getAllOverCards(corpus[i].hand.slots, corpus[i].prev, out);
    candidates += out.size();
    benchmark::DoNotOptimize(out.data());
    i = (i + 1) & kCorpusMask;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["candidates"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
}

// Arg: hand size. Every pattern of last play in turn.
void BM_GetAllOverCards(benchmark::State& state) {
  runHints(state, hintcorpus::get(static_cast<int>(state.range(0)), -1));
}
BENCHMARK(BM_GetAllOverCards)->Arg(17)->Arg(20);

// Args: 20-card hands against one pattern (cardtest::Shape order: single, pair, straight, pairs
// run, three, three with one, three with pair, plane, plane with singles, plane with pairs, four
// with two, four with two pairs, bomb, rocket).
void BM_GetAllOverCardsByShape(benchmark::State& state) {
  runHints(state, hintcorpus::get(20, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GetAllOverCardsByShape)->DenseRange(0, cardtest::kShapeCount - 1);

}  // namespace
