// A small face-up card on its own: the three bottom cards and the wildcard indicator.
// Engine thread only.
#pragma once

#include "table/SmallCardBase.h"

class SmallCardSprite : public SmallCardBase {
 public:
  /// A small card of `card` (1..54) showing "card_bk_s.png", its face added when it enters the
  /// stage, with the wildcard look when `laiziLook`; autoreleased. Null (a log line) for any other
  /// id. A missing blank frame gives an empty sprite and a log line.
  static SmallCardSprite* create(int card, bool laiziLook);

 protected:
  template <typename T>
  friend T* createSmallCard(const char* className, int card, bool laiziLook);
  SmallCardSprite() = default;
  ~SmallCardSprite() override = default;
};
