// A small face-up card of a played-cards row (CardShowSprite) and of the wildcard-type choice.
// Engine thread only.
#pragma once

#include "table/SmallCardBase.h"

class ShowCardSprite : public SmallCardBase {
 public:
  /// A small card of `card` (1..54) showing "card_bk_s.png", its face added when it enters the
  /// stage, with the wildcard look when `laiziLook`; autoreleased. Null (a log line) for any other
  /// id. A missing blank frame gives an empty sprite and a log line.
  static ShowCardSprite* create(int card, bool laiziLook);

 protected:
  template <typename T>
  friend T* createSmallCard(const char* className, int card, bool laiziLook);
  ShowCardSprite() = default;
  ~ShowCardSprite() override = default;
};
