// Seat arithmetic of the table: the server's seats 0, 1, 2 (the order of play) and the screen
// positions they take relative to the own seat. Pure functions; any thread.
#pragma once

#include <optional>

/// Where a seat sits on screen. 0 is no position (a seat or own seat outside 0..2).
enum EPosition {
  kPosNone = 0,
  kPosShangjia = 1,  // left: the seat before the own one in the order of play
  kPosXiajia = 2,    // right: the seat after the own one
  kPosSelf = 4,      // bottom: the own seat
};

class TableSeats {
 public:
  TableSeats() = delete;

  static constexpr int kSeatCount = 3;    // seats 0..2
  static constexpr int kFirstCaller = 0;  // the seat asked first to call the landlord

  /// True for a seat number 0..2.
  [[nodiscard]] static constexpr bool isValidSeat(int seat) {
    return seat >= 0 && seat < kSeatCount;
  }

  /// The one accessor for a seat number read from the server: the seat when it is 0..2, nothing
  /// otherwise (the caller logs and drops the message that carried it).
  [[nodiscard]] static std::optional<int> readSeat(int raw);

  /// The seat after `seat` in the order of play: 0 -> 1, 1 -> 2, 2 -> 0; any other value -> 0.
  [[nodiscard]] static int caclNextPosition(int seat);
  /// The seat before `seat`: 0 -> 2, 1 -> 0, 2 -> 1; any other value -> 0.
  [[nodiscard]] static int caclPrevPosition(int seat);

  /// Screen position of `seat` seen from `ownSeat`: the own seat kPosSelf, the next seat
  /// kPosXiajia, the previous seat kPosShangjia; kPosNone when either seat is outside 0..2.
  [[nodiscard]] static EPosition caclPosition(int ownSeat, int seat);
};
