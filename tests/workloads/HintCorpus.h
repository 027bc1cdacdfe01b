// The seeded hint corpora of the classic benchmarks: random hands, each against a valid last play
// built from the rest of its deck. Shared by the benchmark and the instruction-count driver, so
// both measure exactly the same requests.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tests/workloads/CardWorkload.h"
#include "rules/CardRules.h"

namespace hintcorpus {

// Powers of two, so the corpus index wraps with a mask. 4096 plays or requests are far more
// than any one branch pattern the predictor could learn, and build in well under a second.
constexpr int kCorpusSize = 4096;
constexpr int kCorpusMask = kCorpusSize - 1;
constexpr uint32_t kSeed = 20240611;

struct HintRequest {
  cardtest::Hand hand;
  std::vector<int> prev;
};

// Random hands of handSize cards, each against a valid last play built from the rest of its deck;
// shape < 0 takes every pattern in turn, otherwise only that one.
inline std::vector<HintRequest> build(int handSize, int shape) {
  cardtest::Rng rng(kSeed + static_cast<uint32_t>(handSize));
  std::vector<HintRequest> corpus;
  int turn = 0;
  while (static_cast<int>(corpus.size()) < kCorpusSize) {
    const cardtest::Deal deal = cardtest::randomDeal(rng, handSize);
    const int s = shape >= 0 ? shape : turn++ % cardtest::kShapeCount;
    std::vector<int> prev = cardtest::randomPlay(rng, deal.rest, static_cast<cardtest::Shape>(s));
    if (CardRules::getType(prev).type == kPaiNone) continue;
    corpus.push_back({deal.hand, prev});
  }
  return corpus;
}

// Built once per (hand size, shape), so repeated runs of a benchmark measure only the calls.
inline const std::vector<HintRequest>& get(int handSize, int shape) {
  static std::map<std::pair<int, int>, std::vector<HintRequest>> cache;
  auto it = cache.find({handSize, shape});
  if (it == cache.end())
    it = cache.emplace(std::make_pair(handSize, shape), build(handSize, shape)).first;
  return it->second;
}

}  // namespace hintcorpus
