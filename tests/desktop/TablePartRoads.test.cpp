// The roads around a classic hand: registered with the actions and drivers they name, and the
// table snapshot that tells whether a client came back to the same hand.
#include "desktop/TablePartRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(TablePartRoads, TheThreeRoadsAreRegisteredAndNameActionsAndDriversThatExist) {
  for (const char* name : {"table-chat", "table-auto-play", "table-drop"}) {
    const SRoad* road = findRoad(name);
    ASSERT_NE(road, nullptr) << name;
    RoadRunner runner({road},
                      SRoadContext{"", "", nullptr, nullptr, [](const std::string&) {}, nullptr});
    EXPECT_EQ(runner.status(), RoadRunner::EStatus::kRunning) << name << ": " << runner.failure();
    // Each starts like the classic hand: the start is sent before anything of its own.
    const auto start = std::find_if(road->steps.begin(), road->steps.end(), [](const SRoadStep& s) {
      return s.target == "send room REnterRequest";
    });
    EXPECT_NE(start, road->steps.end()) << name;
  }
  // The drop road comes back through the room list and waits for the rebuilt table.
  const SRoad* drop = findRoad("table-drop");
  std::vector<std::string> targets;
  for (const SRoadStep& step : drop->steps) targets.push_back(step.target);
  const auto at = [&](const std::string& target) {
    return std::find(targets.begin(), targets.end(), target) - targets.begin();
  };
  EXPECT_LT(at("remember-table"), at("drop-table-connection"));
  EXPECT_LT(at("drop-table-connection"), at("recv room RReconnectResult"));
  EXPECT_LT(at("recv room RReconnectResult"), at("check-same-table"));
  EXPECT_LT(at("check-same-table"), static_cast<long>(targets.size()));
}

TEST(TablePartRoads, TheSameHandNeedsTheSameCardsCountsAndTurn) {
  const STableSnapshot before{{3, 17, 40}, 16, 17, true};
  STableSnapshot after = before;
  EXPECT_TRUE(after == before);
  EXPECT_EQ(before.describe(), "hand [3 17 40], left 16, right 17, own turn");
  for (auto spoil : std::vector<void (*)(STableSnapshot&)>{
           [](STableSnapshot& s) { s.hand.pop_back(); },
           [](STableSnapshot& s) { s.hand[0] = 4; },
           [](STableSnapshot& s) { s.left = 15; },
           [](STableSnapshot& s) { s.right = 20; },
           [](STableSnapshot& s) { s.ownTurn = false; },
       }) {
    after = before;
    spoil(after);
    EXPECT_FALSE(after == before) << after.describe();
  }
}

}  // namespace
