// The other players' card counts, shown as card backs and a counter: bounded to a hand's 20
// slots whatever the server says, and the last-cards alarm at two and one cards. Pure; any thread.
#pragma once

#include <cstdint>

#include "rules/CardTypes.h"

class BackCounts {
 public:
  BackCounts() = delete;

  static constexpr int kMaxBacks = kHandSlots;  // a landlord holds at most 17 + 3 cards

  /// A count read from the server (a reconnection's `cardleave`, a play's remaining count),
  /// brought into 0..20.
  [[nodiscard]] static int clampBackCount(int64_t count);

  struct Change {
    int count = 0;       // the new count, 0..20
    bool alarm = false;  // the seat is down to its last one or two cards
  };
  /// A seat's count after `delta` cards (negative for a play, 3 for the bottom cards, 0 to lay
  /// the backs out again): clamped to 0..20; the alarm sounds at 1 and 2.
  [[nodiscard]] static Change changeBackCount(int current, int delta);
};
