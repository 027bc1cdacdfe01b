// Packs rectangles into one page: rows (shelves) of rectangles sorted tallest first, a page as
// narrow as a power of two lets it be, up to 4096 pixels a side.
#pragma once

#include <optional>
#include <vector>

namespace artgen {

struct Placement {
  int x = 0;
  int y = 0;
};

struct Packing {
  int width = 0;
  int height = 0;
  std::vector<Placement> places;  // one per rectangle, in the order given
};

inline constexpr int kMaxPage = 4096;
inline constexpr int kPadding = 2;  // pixels between neighbours, so sampling never bleeds

/// Places `sizes` (width, height each) without overlap, kPadding apart; nothing when they do
/// not fit in a kMaxPage square page.
[[nodiscard]] std::optional<Packing> pack(const std::vector<std::pair<int, int>>& sizes);

}  // namespace artgen
