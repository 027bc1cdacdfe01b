// The room-list screens: the classic and wildcard lists load the room choice with their game
// kind (and show it also when the lobby starts at them, as after a table), the match lists show
// their picture; all four carry the toolbars under their own tag.
#include "lobby/BaseRoomLayer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/ListView.h"
#include "lobby/ToolbarBottomLayer.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

using lobby_test::LobbyScreenTest;

class RoomListTest : public LobbyScreenTest {};

TEST_F(RoomListTest, EachIdOpensItsListWithItsTagAndToolbars) {
  struct Case {
    int id;
    int gameKind;  // 0: a match list
  };
  for (const Case& c : {Case{107, 1}, Case{108, 2}, Case{109, 0}, Case{110, 0}}) {
    SCOPED_TRACE(c.id);
    startLobby(125);
    auto* screen = openAs<BaseRoomLayer>(c.id);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTag(), c.id);
    EXPECT_EQ(screen->getLocalZOrder(), 2);
    EXPECT_NE(screen->getBottomToolbar(), nullptr);
    EXPECT_NE(screen->getChildByTag(BaseHallLayer::kTopToolbarTag), nullptr);
    engine::Node* zone = named(screen, "zone");
    engine::Node* picture = showing(screen, "notmatch.png");
    if (c.gameKind == 0) {
      EXPECT_EQ(zone, nullptr);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getPosition(), engine::Vec2(512.f, 384.f));
    } else {
      EXPECT_EQ(picture, nullptr);
      ASSERT_NE(zone, nullptr);
      EXPECT_EQ(zone->getParent(), screen);
      EXPECT_EQ(reinterpret_cast<std::intptr_t>(zone->getUserData()), c.gameKind);
      EXPECT_EQ(dynamic_cast<ZoneRoomLayer*>(screen)->getGameKind(), c.gameKind);
    }
    screen->doRatateBack();  // nothing to turn back
  }
}

// Back from a table, the lobby starts at the room list of the room's game.
TEST_F(RoomListTest, AStartAtARoomListShowsItsRooms) {
  DataManager::sharedDataManager()->onRoominfo(testing_support::roomList(8).roomlistresult());
  startLobby(108);
  step();
  ASSERT_EQ(currentTag(), 108);
  auto* list = dynamic_cast<engine::ui::ListView*>(named(lobby_, "listView"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getItems().size(), 4u);
  EXPECT_NE(showing(list->getItem(0), "xinshou.png"), nullptr);
}

}  // namespace
