// Runs CardPhase::getAllOverCards over the classic benchmark's hint corpus a fixed number of
// times, for instruction counts per call, which timings on a shared machine cannot give:
//   valgrind --tool=callgrind --toggle-collect='*runRequests*' classic_hints_count [hand] [rounds] [shape]
// (shape as in the benchmark's Shape order; left out, every pattern in turn).
// Inclusive instructions of runRequests divided by the printed call count is the cost per call.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/workloads/HintCorpus.h"
#include "rules/CardPhase.h"

namespace {

// The measured part: every request of the corpus, `rounds` times, into one reused list.
__attribute__((noinline)) size_t runRequests(const std::vector<hintcorpus::HintRequest>& corpus,
                                             int rounds, std::vector<std::vector<int>>& out) {
  size_t candidates = 0;
  for (int r = 0; r < rounds; ++r) {
    for (const hintcorpus::HintRequest& request : corpus) {
      CardPhase::getAllOverCards(request.hand.slots, request.prev, out);
      candidates += out.size();
    }
  }
  return candidates;
}

}  // namespace

int main(int argc, char** argv) {
  const int handSize = argc > 1 ? std::atoi(argv[1]) : 20;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 4;
  const int shape = argc > 3 ? std::atoi(argv[3]) : -1;
  if (handSize < 1 || handSize > cardtest::kSlots || rounds < 1 || shape < -1 ||
      shape >= cardtest::kShapeCount) {
    std::fprintf(stderr, "usage: %s [hand size 1..20] [rounds >= 1] [shape 0..%d]\n", argv[0],
                 cardtest::kShapeCount - 1);
    return 2;
  }
  const std::vector<hintcorpus::HintRequest>& corpus = hintcorpus::get(handSize, shape);
  std::vector<std::vector<int>> out;
  const size_t candidates = runRequests(corpus, rounds, out);
  std::printf("%zu calls, %zu candidates\n", corpus.size() * static_cast<size_t>(rounds),
              candidates);
  return 0;
}
