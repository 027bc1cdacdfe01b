// Bounded card counts of the other seats.
#include "table/model/BackCounts.h"

#include <algorithm>  // std::clamp

int BackCounts::clampBackCount(int64_t count) {
  return static_cast<int>(std::clamp<int64_t>(count, 0, kMaxBacks));
}

BackCounts::Change BackCounts::changeBackCount(int current, int delta) {
  Change change;
  // In 64 bits, so that hostile counts cannot overflow before the clamp.
  change.count = clampBackCount(static_cast<int64_t>(current) + delta);
  change.alarm = change.count == 1 || change.count == 2;
  return change;
}
