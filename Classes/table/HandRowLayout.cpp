/*
 * Computes x positions from the visible width, the card count and the index alone: both row
 * functions build on spacing(), and the centred one narrows it and shifts the first slot.
 */
#include "table/HandRowLayout.h"

namespace {

constexpr float kRightMargin = 110.f;
constexpr int kBaseInset = 20;
constexpr float kRowInset = 126.f;
constexpr int kFixedSpacingGaps = HandRowLayout::kFixedSpacingCards - 1;  // 16

}  // namespace

float HandRowLayout::spacing(float visibleWidth, int cardCount) {
  // A width of 960 gives a base of 830, so 704 points are shared out: 44 per gap up to 17 cards,
  // about 37 for 20.
  const int base = static_cast<int>(visibleWidth - kRightMargin) - kBaseInset;
  const int gaps = cardCount > kFixedSpacingCards ? cardCount - 1 : kFixedSpacingGaps;
  return (static_cast<float>(base) - kRowInset) / static_cast<float>(gaps);
}

float HandRowLayout::leftAlignedX(float visibleWidth, int cardCount, int index) {
  return kLeftAlignedX + static_cast<float>(index) * spacing(visibleWidth, cardCount);
}

float HandRowLayout::centredX(float visibleWidth, int cardCount, int index) {
  const float tight = spacing(visibleWidth, cardCount) - kCentredTighter;
  const bool odd = cardCount % 2 != 0;
  // 17 cards start at slot -1 and 16 at slot 0. The odd row's half step then puts both middles at
  // slot 7.5.
  const int first = cardCount > kFixedSpacingCards ? 0 : ((odd ? 17 : 18) - cardCount) / 2 - 1;
  const float x = kCentredX + static_cast<float>(first + index) * tight;
  return odd ? x + tight / 2.f : x;
}
