// Seat arithmetic: next, previous and screen position of a seat.
#include "table/model/TableSeats.h"

// Checks seat numbers and finds neighbours by stepping around the three seats modulo kSeatCount.
std::optional<int> TableSeats::readSeat(int raw) {
  if (!isValidSeat(raw)) return std::nullopt;
  return raw;
}

int TableSeats::caclNextPosition(int seat) {
  if (!isValidSeat(seat)) return 0;
  return (seat + 1) % kSeatCount;
}

int TableSeats::caclPrevPosition(int seat) {
  if (!isValidSeat(seat)) return 0;
  // Adding kSeatCount keeps the remainder from going negative: seat 0 gives 2 % 3 = 2, whereas -1
  // % 3 is -1.
  return (seat + kSeatCount - 1) % kSeatCount;
}

EPosition TableSeats::caclPosition(int ownSeat, int seat) {
  if (!isValidSeat(ownSeat) || !isValidSeat(seat)) return kPosNone;
  if (seat == ownSeat) return kPosSelf;
  // With three seats, a valid seat that is neither the own nor the next one must be the previous
  // one.
  return seat == caclNextPosition(ownSeat) ? kPosXiajia : kPosShangjia;
}
