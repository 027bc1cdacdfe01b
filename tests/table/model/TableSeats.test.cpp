// Seat arithmetic: turn order, screen positions from each own seat, and bad seat numbers.
#include "table/model/TableSeats.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PositionCase {
  int own;
  int seat;
  EPosition position;
};

// Worked from the order of play 0 -> 1 -> 2 -> 0: the seat after the own one sits on the right
// (2), the seat before it on the left (1).
const PositionCase kPositionCases[] = {
    {0, 0, kPosSelf},
    {0, 1, kPosXiajia},
    {0, 2, kPosShangjia},
    {1, 1, kPosSelf},
    {1, 2, kPosXiajia},
    {1, 0, kPosShangjia},
    {2, 2, kPosSelf},
    {2, 0, kPosXiajia},
    {2, 1, kPosShangjia},
    // A seat or own seat outside 0..2 has no position.
    {0, 3, kPosNone},
    {0, -1, kPosNone},
    {1, INT_MAX, kPosNone},
    {3, 0, kPosNone},
    {-1, 1, kPosNone},
    {INT_MIN, 2, kPosNone},
};

TEST(TableSeats, PositionOfEverySeatFromEveryOwnSeat) {
  for (const PositionCase& c : kPositionCases) {
    EXPECT_EQ(TableSeats::caclPosition(c.own, c.seat), c.position)
        << "own " << c.own << " seat " << c.seat;
  }
  EXPECT_EQ(static_cast<int>(kPosShangjia), 1);
  EXPECT_EQ(static_cast<int>(kPosXiajia), 2);
  EXPECT_EQ(static_cast<int>(kPosSelf), 4);
}

struct TurnCase {
  int seat;
  int next;
  int prev;
};

const TurnCase kTurnCases[] = {
    {0, 1, 2},
    {1, 2, 0},
    {2, 0, 1},
    // Anything else gives 0 both ways.
    {3, 0, 0},
    {-1, 0, 0},
    {INT_MAX, 0, 0},
    {INT_MIN, 0, 0},
};

TEST(TableSeats, NextAndPreviousSeat) {
  for (const TurnCase& c : kTurnCases) {
    EXPECT_EQ(TableSeats::caclNextPosition(c.seat), c.next) << "seat " << c.seat;
    EXPECT_EQ(TableSeats::caclPrevPosition(c.seat), c.prev) << "seat " << c.seat;
  }
}

TEST(TableSeats, ReadSeatAcceptsOnlyZeroToTwo) {
  for (int seat : {0, 1, 2}) {
    ASSERT_TRUE(TableSeats::readSeat(seat).has_value()) << seat;
    EXPECT_EQ(*TableSeats::readSeat(seat), seat);
  }
  for (int bad : {-1, 3, 4, 100, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(TableSeats::readSeat(bad).has_value()) << bad;
  }
}

}  // namespace
