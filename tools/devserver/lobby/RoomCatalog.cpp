// The room table. Each grade's limits grow from the one below it; a grade's doubling threshold
// is also its cap text, so what the hall shows and what the table applies cannot disagree.
#include "devserver/lobby/RoomCatalog.h"

namespace devserver {

namespace {

// One grade, shared by the classic and the wildcard room of the same rank.
struct Grade {
  int minCoins, maxCoins, ticket, bet, maxPerScore;
  const char* entryText;
  const char* capText;
};

constexpr std::array<Grade, kRoomsPerGame> kGrades = {{
    {1000, 100000, 10, 50, 2000, "准入：1000", "2000"},
    {10000, 500000, 50, 200, 10000, "准入：10000", "10000"},
    {50000, 2000000, 200, 1000, 50000, "准入：50000", "50000"},
    {200000, 0, 1000, 5000, 200000, "准入：200000", "200000"},
}};

constexpr std::array<const char*, kRoomCount> kNames = {
    "普通打法新手场", "普通打法初级场", "普通打法中级场", "普通打法高级场",
    "癞子打法新手场", "癞子打法初级场", "癞子打法中级场", "癞子打法高级场",
};

constexpr std::array<RoomDefinition, kRoomCount> buildCatalog() {
  std::array<RoomDefinition, kRoomCount> rooms{};
  for (int i = 0; i < kRoomCount; ++i) {
    const Grade& g = kGrades[static_cast<std::size_t>(i % kRoomsPerGame)];
    rooms[static_cast<std::size_t>(i)] =
        RoomDefinition{i + 1,
                       kNames[static_cast<std::size_t>(i)],
                       i < kRoomsPerGame ? RoomGame::kClassic : RoomGame::kWildcard,
                       g.minCoins,
                       g.maxCoins,
                       g.ticket,
                       g.bet,
                       g.maxPerScore,
                       g.entryText,
                       g.capText};
  }
  return rooms;
}

constexpr std::array<RoomDefinition, kRoomCount> kCatalog = buildCatalog();

}  // namespace

const std::array<RoomDefinition, kRoomCount>& roomCatalog() {
  return kCatalog;
}

const RoomDefinition* findRoomOrNull(int roomId) {
  if (roomId < 1 || roomId > kRoomCount) return nullptr;
  return &kCatalog[static_cast<std::size_t>(roomId - 1)];
}

}  // namespace devserver
