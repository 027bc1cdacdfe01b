// Shelf packing.
#include "tools/artgen/Packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace artgen {
namespace {

// Rows at a fixed page width; the page height that results, or nothing when a row overflows.
std::optional<Packing> shelves(const std::vector<std::pair<int, int>>& sizes,
                               const std::vector<std::size_t>& order, int width) {
  Packing packing;
  packing.width = width;
  packing.places.resize(sizes.size());
  int x = 0;
  int y = 0;
  // Height of the tallest item in the current row, padding included; the next row starts this far
  // down.
  int rowHeight = 0;
  for (std::size_t i : order) {
    const auto [w, h] = sizes[i];
    // pack() starts at a width no smaller than the widest padded item, so no later item can
    // overflow an empty row.
    if (w + kPadding > width) return std::nullopt;
    if (x + w + kPadding > width) {
      y += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    // Half the padding goes on each side: a 10 wide item in the first cell covers pixels 1 to 10,
    // the next starts at 13, and two pixels stay clear.
    packing.places[i] = Placement{x + kPadding / 2, y + kPadding / 2};
    x += w + kPadding;
    rowHeight = std::max(rowHeight, h + kPadding);
  }
  // An empty list still gets a page one pixel high.
  packing.height = std::max(1, y + rowHeight);
  if (packing.height > kMaxPage) return std::nullopt;
  return packing;
}

}  // namespace

std::optional<Packing> pack(const std::vector<std::pair<int, int>>& sizes) {
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first lets each row's first item set its height; the stable sort keeps equal heights
  // in the order given, so the layout is repeatable.
  std::stable_sort(order.begin(), order.end(), [&sizes](std::size_t a, std::size_t b) {
    return sizes[a].second > sizes[b].second;
  });
  long long area = 0;
  int widest = 1;
  for (const auto& [w, h] : sizes) {
    area += static_cast<long long>(w + kPadding) * (h + kPadding);
    widest = std::max(widest, w + kPadding);
  }
  // Start at the smallest power of two that takes the widest item and whose square covers the
  // padded area: an area of 5000 needs 128, as 64 * 64 is 4096.
  int width = 64;
  while (width < widest || static_cast<long long>(width) * width < area) width *= 2;
  for (; width <= kMaxPage; width *= 2) {
    if (auto packing = shelves(sizes, order, width)) return packing;
  }
  return std::nullopt;
}

}  // namespace artgen
