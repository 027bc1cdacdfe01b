// The table server's shuffle: a seeded stream of deals, 17 cards to each seat and 3 bottom
// cards. The stream is the same on every machine and compiler (its own generator and bounded
// draws, not the standard library's unspecified distributions), so a seed replays the same deals.
// Pure; one stream per table.
#pragma once

#include <array>
#include <cstdint>

namespace devserver {

struct Deal {
  static constexpr int kHandCards = 17;
  static constexpr int kBottomCards = 3;

  std::array<std::array<int, kHandCards>, 3> hands{};  ///< card ids 1..54, per seat in deal order
  std::array<int, kBottomCards> bottom{};              ///< the three bottom cards
  int wildcard = 0;  ///< wildcard tables: the wild rank id 1..13 (ace .. king); else 0
};

/// Where a hand's deals come from (a redeal draws again).
class DealSource {
 public:
  /// The next deal: every card id 1..54 exactly once.
  [[nodiscard]] virtual Deal next() = 0;

 protected:
  ~DealSource() = default;
};

class Shuffler final : public DealSource {
 public:
  /// The deals of one table: `seed` is the server's seed, `stream` tells tables apart (the
  /// table id), so each table's deals depend on the seed and on nothing that happens elsewhere.
  /// `wildcards`: each deal also draws its wild rank, after the shuffle (a classic table's
  /// stream draws nothing more, so its deals stay what they were).
  Shuffler(uint64_t seed, uint64_t stream, bool wildcards = false);

  /// The next deal: the 54 cards shuffled (Fisher-Yates), cards 0..16 to seat 0, 17..33 to
  /// seat 1, 34..50 to seat 2, 51..53 to the bottom; then, for wildcard tables, the wild rank
  /// 1..13 drawn uniformly.
  [[nodiscard]] Deal next() override;

 private:
  uint64_t nextRandom();
  uint64_t below(uint64_t bound);  // uniform in 0 .. bound - 1, bound > 0

  uint64_t state_ = 0;  // splitmix64 state
  bool wildcards_ = false;
};

}  // namespace devserver
