// The other seats' card counts: bounded to 0..20 and the alarm at the last one or two cards.
#include "table/model/BackCounts.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct ChangeCase {
  int current;
  int delta;
  int count;
  bool alarm;
};

const ChangeCase kChangeCases[] = {
    {17, -3, 14, false},            // a farmer plays a three of a kind
    {3, -1, 2, true},               // down to two cards: the alarm
    {3, -2, 1, true},               // down to one card
    {3, -3, 0, false},              // out of cards: no alarm
    {17, 3, 20, false},             // the landlord takes the bottom cards
    {2, 0, 2, true},                // laid out again at two cards (a reconnection) sounds too
    {20, 5, 20, false},             // never above a full hand
    {2, -5, 0, false},              // never below 0
    {INT_MAX, INT_MAX, 20, false},  // hostile values do not overflow
    {INT_MIN, -1, 0, false},
};

TEST(BackCounts, ChangeClampsAndSoundsTheAlarmAtTwoAndOne) {
  for (const ChangeCase& c : kChangeCases) {
    const BackCounts::Change change = BackCounts::changeBackCount(c.current, c.delta);
    EXPECT_EQ(change.count, c.count) << c.current << " + " << c.delta;
    EXPECT_EQ(change.alarm, c.alarm) << c.current << " + " << c.delta;
  }
}

TEST(BackCounts, ServerCountsAreClampedToAHand) {
  EXPECT_EQ(BackCounts::clampBackCount(0), 0);
  EXPECT_EQ(BackCounts::clampBackCount(17), 17);
  EXPECT_EQ(BackCounts::clampBackCount(20), 20);
  EXPECT_EQ(BackCounts::clampBackCount(21), 20);
  EXPECT_EQ(BackCounts::clampBackCount(-1), 0);
  EXPECT_EQ(BackCounts::clampBackCount(INT64_MAX), 20);
  EXPECT_EQ(BackCounts::clampBackCount(INT64_MIN), 0);
}

}  // namespace
