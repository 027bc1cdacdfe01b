// The eight rooms the dev server offers: classic rooms 1 to 4 and wildcard rooms 5 to 8, from
// beginners' to advanced. The lobby lists them; the table server will take its stakes from them.
#pragma once

#include <array>
#include <cstdint>

namespace devserver {

/// The game of a room, numbered as the lobby schema's room type.
enum class RoomGame { kClassic = 1, kWildcard = 2 };

struct RoomDefinition {
  int roomId = 0;
  const char* name = "";  ///< UTF-8
  RoomGame game = RoomGame::kClassic;
  int minCoins = 0;            ///< fewest coins to enter
  int maxCoins = 0;            ///< most coins to enter; 0 for no upper limit
  int ticket = 0;              ///< coins charged per hand
  int bet = 0;                 ///< base score
  int maxPerScore = 0;         ///< fewest coins to double, and a farmer's cap per hand
  const char* entryText = "";  ///< shown as the room's requirement
  const char* capText = "";    ///< shown after the cap label
};

/// Rooms per game; ids run game by game, so room r belongs to game (r - 1) / kRoomsPerGame + 1.
inline constexpr int kRoomsPerGame = 4;
inline constexpr int kRoomCount = 2 * kRoomsPerGame;

/// The rooms in id order (index = room id - 1).
[[nodiscard]] const std::array<RoomDefinition, kRoomCount>& roomCatalog();
/// The room with `roomId`, or null when there is none.
[[nodiscard]] const RoomDefinition* findRoomOrNull(int roomId);

}  // namespace devserver
