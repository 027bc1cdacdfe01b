// The room choice: the four rooms of the room list's game kind with their grade pictures and
// texts, the coin checks against each room's limits (tips when they do not fit), the
// room-address lookup at the configured base, how each reply opens the table scene (with the
// reply's address, or none), the lookup that never answers (given up after 10 s), a second
// choice while one is outstanding, and leaving the list before the answer.
#include "lobby/ZoneController.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/GameConfig.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "lobby/BaseRoomLayer.h"
#include "lobby/ScoreTipSprite.h"
#include "support/FrameLoop.h"
#include "support/TestHttpServer.h"
#include "tests/lobby/LobbyScreenFixture.h"
#include "zvk/ZVKDirector.h"

namespace {

using lobby_test::LobbyScreenTest;
using test_support::HttpReply;
using Lines = std::vector<std::string>;

constexpr const char* kLookupPath = "/rest/GameService/zone_address";

struct SRoom {
  int id;
  int minscore;
  int maxscore;
};

void storeRooms(const std::vector<SRoom>& rooms) {
  protocol::MRoomListResult list;
  for (const SRoom& r : rooms) {
    protocol::MRoomListResult_MRoomInfo* room = list.add_roomlist();
    room->set_roomid(r.id);
    room->set_roomname("room" + std::to_string(r.id));
    room->set_minscore(r.minscore);
    room->set_maxscore(r.maxscore);
    room->set_ticket(0);
    room->set_roomtype(r.id <= 4 ? protocol::AREA_NORMAL : protocol::AREA_LAIZI);
    room->set_bet(r.id * 10);
    room->set_fenshu("准入：" + std::to_string(r.minscore));
    room->set_fengding(std::to_string(r.id * 1000) + "封顶");
    room->set_maxperscore(0);
    room->set_nowusers(r.id * 3);
    room->set_roomip("10.0.0.9");
    room->set_roomport(9000 + r.id);
  }
  DataManager::sharedDataManager()->onRoominfo(list);
}

std::vector<SRoom> openRooms() {
  std::vector<SRoom> rooms;
  for (int id = 1; id <= 8; ++id) rooms.push_back({id, 0, 0});
  return rooms;
}

HttpReply reply(int status, std::string body,
                HttpReply::Ending ending = HttpReply::Ending::Complete) {
  HttpReply r;
  r.status = status;
  r.body = std::move(body);
  r.ending = ending;
  return r;
}

class ZoneTest : public LobbyScreenTest {
 protected:
  void SetUp() override {
    LobbyScreenTest::SetUp();
    GameConfig::Settings settings = GameConfig::getSettings();
    settings.roomLookupBase = "http://127.0.0.1:" + std::to_string(server_.port());
    ASSERT_TRUE(GameConfig::applySettings(settings));
    // The table scene as the table registers it: recorded, and a plain scene to run.
    ScreenRegistry::getInstance()->registerTableScene(
        [this](int roomId, const std::string& address) {
          tables_.emplace_back(roomId, address);
          engine::Scene* table = engine::Scene::create();
          table->setName("table");
          return table;
        });
    storeRooms(openRooms());
  }
  void TearDown() override {
    zvk::ZVKDirector::reset();
    GameConfig::resetSettings();
    LobbyScreenTest::TearDown();
  }

  /// A new running scene with a new lobby scene that shows no screen, for a case after a table
  /// scene has replaced the fixture's scene.
  void restartLobby() {
    scene_ = engine::Scene::create();
    lobby_ = MainScene::create(kStartWithoutScreen);
    scene_->addChild(lobby_);
    engine::Director::getInstance()->replaceScene(scene_);
    step();
  }

  engine::ui::ListView* openList(int screen) {
    open(screen);
    return dynamic_cast<engine::ui::ListView*>(named(lobby_, "listView"));
  }
  ZoneController* controller() const {
    engine::Node* zone = named(lobby_, "zone");
    return zone != nullptr ? dynamic_cast<ZoneController*>(zone->getComponent("ZoneController"))
                           : nullptr;
  }
  /// Taps room item `index` of the list shown.
  void choose(int index) {
    auto* list = dynamic_cast<engine::ui::ListView*>(named(lobby_, "listView"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getItem(index), nullptr);
    tapOn(list->getItem(index));
  }
  /// Runs frames until a table scene was asked for (or 5 s of wall time).
  bool waitForTable(std::size_t count = 1) {
    return test_support::pumpUntil([&] { return tables_.size() >= count; }, 5.0);
  }
  [[nodiscard]] std::vector<ScoreTipSprite*> tipsOn(int index) const {
    auto* list = dynamic_cast<engine::ui::ListView*>(named(lobby_, "listView"));
    return childrenOf<ScoreTipSprite>(list->getItem(index));
  }

  test_support::TestHttpServer server_;
  std::vector<std::pair<int, std::string>> tables_;
};

TEST_F(ZoneTest, UserDataNamesTheZoneWithinOneAndTwo) {
  const std::pair<long, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {-5, 1}, {LONG_MAX, 2}};
  for (const auto& [data, zone] : cases) {
    EXPECT_EQ(ZoneController::zoneFromUserData(reinterpret_cast<void*>(data)), zone) << data;
  }
}

TEST_F(ZoneTest, EachListShowsTheFourRoomsOfItsGameWithTheirGradeAndTexts) {
  struct Case {
    int screen;
    int firstRoom;
  };
  const char* const pictures[] = {"xinshou.png", "chuji.png", "zhongji.png", "gaoji.png"};
  const char* const titles[] = {"t_xinshou.png", "t_chuji.png", "t_zhongji.png", "t_gaoji.png"};
  for (const Case& c : {Case{107, 1}, Case{108, 5}}) {
    SCOPED_TRACE(c.screen);
    startLobby(125);
    engine::ui::ListView* list = openList(c.screen);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    ASSERT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(controller()->getZoneNumber(), c.screen == 107 ? 1 : 2);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const int room = c.firstRoom + i;
      engine::ui::Widget* item = list->getItem(i);
      EXPECT_NE(showing(item, pictures[i]), nullptr);
      EXPECT_NE(showing(item, titles[i]), nullptr);
      EXPECT_NE(labelWithText(item, "准入：0"), nullptr);
      EXPECT_NE(labelWithText(item, std::to_string(room * 3) + "人在玩"), nullptr);
      EXPECT_NE(labelWithText(item, "底分：" + std::to_string(room * 10)), nullptr);
      EXPECT_NE(labelWithText(item, "封顶：" + std::to_string(room * 1000) + "封顶"), nullptr);
    }
  }
  EXPECT_TRUE(logContains("ZoneController"));
}

// Coins are compared with the limits as 64-bit numbers: at the minimum or the maximum a room
// opens; below the minimum the crying tip, above a maximum that is not 0 the smiling one.
TEST_F(ZoneTest, CoinsAgainstTheLimitsDecideBetweenATipAndTheLookup) {
  struct Case {
    int64_t coins;
    int minscore, maxscore;
    const char* tip;  // null: the lookup
  };
  const Case cases[] = {
      {1000, 1000, 5000, nullptr},         {5000, 1000, 5000, nullptr},
      {999, 1000, 5000, "minscore.png"},   {5001, 1000, 5000, "maxscore.png"},
      {INT64_MAX, 0, 0, nullptr},          {3000000000LL, 0, INT_MAX, "maxscore.png"},
      {3000000000LL, INT_MAX, 0, nullptr}, {-1, 0, 0, "minscore.png"},
  };
  server_.route(kLookupPath,
                reply(200, R"({"url":"socket://127.0.0.1:1"})", HttpReply::Ending::Silent));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    startLobby(125);
    zvk::ZVKDirector::reset();
    storeRooms({{1, c.minscore, c.maxscore}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    player()->score = c.coins;
    openList(107);
    choose(0);
    const std::vector<ScoreTipSprite*> tips = tipsOn(0);
    if (c.tip == nullptr) {
      EXPECT_TRUE(tips.empty());
      EXPECT_TRUE(controller()->isBusy());
      EXPECT_EQ(zvk::ZVKDirector::getInstance()->getPendingHttpCount(controller()), 1u);
    } else {
      ASSERT_EQ(tips.size(), 1u);
      EXPECT_FALSE(controller()->isBusy());
      EXPECT_NE(showing(tips[0], c.tip), nullptr);
      EXPECT_EQ(tips[0]->getType(),
                std::string(c.tip) == "minscore.png" ? kScoreTipMin : kScoreTipMax);
    }
  }
}

// The room-list item's root is 240 x 440; the tip stands at its centre over everything else,
// shows its face 20 above the middle and its text at 80, and goes after 2 s.
TEST_F(ZoneTest, ATipStandsOnItsRoomForTwoSecondsWithItsFace) {
  storeRooms({{1, 0, 0}, {2, 1000, 0}, {3, 0, 0}, {4, 0, 0}});
  player()->score = 10;
  openList(107);
  choose(1);
  choose(1);  // one tip per tap
  std::vector<ScoreTipSprite*> tips = tipsOn(1);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0]->getPosition(), engine::Vec2(120.f, 220.f));
  EXPECT_EQ(tips[0]->getLocalZOrder(), ZoneController::kTipZOrder);
  EXPECT_TRUE(shows(tips[0], "btn_room_bk.png"));
  auto* face = childrenOf<AnimateCry>(tips[0]).front();
  // The card picture is 260 x 300.
  EXPECT_EQ(face->getPosition(), engine::Vec2(130.f, 170.f));
  EXPECT_EQ(showing(tips[0], "minscore.png")->getPosition(), engine::Vec2(130.f, 80.f));
  advance(0.16f);
  EXPECT_TRUE(shows(face, "cry2.png"));
  advance(1.9f);
  EXPECT_EQ(tipsOn(1).size(), 0u);
}

TEST_F(ZoneTest, TheSmilingFaceSmilesOnceAndStays) {
  storeRooms({{1, 0, 10}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  player()->score = 11;
  openList(107);
  choose(0);
  auto* face = childrenOf<AnimateSmile>(tipsOn(0).front()).front();
  step();
  EXPECT_TRUE(shows(face, "smile2.png"));
  advance(0.5f);
  EXPECT_TRUE(shows(face, "smile1.png"));
}

TEST_F(ZoneTest, TheLookupAsksTheConfiguredBaseForTheRoomAndOpensItsTableAtTheAnswer) {
  server_.route(kLookupPath, reply(200, R"({"url":"socket://127.0.0.1:4567"})"));
  openList(108);
  choose(2);  // the wildcard zone's third room is room 7
  ASSERT_TRUE(waitForTable());
  const std::vector<test_support::HttpExchange> seen = server_.exchanges();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/rest/GameService/zone_address?id=7&type=socket");
  EXPECT_EQ(tables_, (std::vector<std::pair<int, std::string>>{{7, "socket://127.0.0.1:4567"}}));
  EXPECT_EQ(zvk::ZVKDirector::getInstance()->getBaseUrl(), GameConfig::g_sRoomLookupBase);
  step();
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "table");
  EXPECT_TRUE(logContains("zone address 200 for room 7: socket://127.0.0.1:4567"));
}

// Every answer opens the table; only a 200 with a text "url" gives it an address.
TEST_F(ZoneTest, EveryReplyOpensTheTableWithTheAddressOrNone) {
  struct Case {
    int status;
    const char* body;
    const char* address;
  };
  const Case cases[] = {
      {404, R"({"url":"socket://x:1"})", ""},
      {500, "oops", ""},
      {200, R"({"other":1})", ""},
      {200, "not json", ""},
      {200, R"(["socket://x:1"])", ""},
      {200, R"({"url":7})", ""},
      {200, R"({"url":""})", ""},
      {200, R"({"url":"socket://10.1.1.1:9"})", "socket://10.1.1.1:9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    restartLobby();
    tables_.clear();
    server_.route(kLookupPath, reply(c.status, c.body));
    openList(107);
    choose(0);
    ASSERT_TRUE(waitForTable());
    EXPECT_EQ(tables_, (std::vector<std::pair<int, std::string>>{{1, c.address}}));
  }
}

TEST_F(ZoneTest, ASecondChoiceBeforeTheAnswerOnlyLogs) {
  server_.route(kLookupPath,
                reply(200, R"({"url":"socket://127.0.0.1:1"})", HttpReply::Ending::Held));
  openList(107);
  choose(0);
  clearLog();
  choose(1);
  EXPECT_TRUE(logContains("itemClicked"));
  EXPECT_TRUE(logContains("selectedItemEvent 1"));
  ASSERT_TRUE(test_support::waitUntil([&] { return server_.requestCount() == 1; }, 5.0));
  server_.releaseHeld();
  ASSERT_TRUE(waitForTable());
  EXPECT_EQ(tables_, (std::vector<std::pair<int, std::string>>{{1, "socket://127.0.0.1:1"}}));
  EXPECT_EQ(server_.requestCount(), 1u);
}

// A touch that begins on a room and is not released selects it without choosing it.
TEST_F(ZoneTest, TheStartOfASelectionAloneChangesNothing) {
  openList(107);
  auto* list = dynamic_cast<engine::ui::ListView*>(named(lobby_, "listView"));
  const engine::Size size = list->getItem(0)->getContentSize();
  touchBegan(
      list->getItem(0)->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
  EXPECT_TRUE(logContains("selectedItemEvent 0"));
  EXPECT_FALSE(controller()->isBusy());
  EXPECT_EQ(zvk::ZVKDirector::getInstance()->getPendingHttpCount(), 0u);
}

// The ruling on a lookup that never answers: after 10 s the choice ends as a failed lookup does.
TEST_F(ZoneTest, ALookupWithoutAnAnswerOpensTheTableWithoutAnAddressAfterTenSeconds) {
  server_.route(kLookupPath, reply(200, "{}", HttpReply::Ending::Silent));
  openList(107);
  choose(3);
  ASSERT_TRUE(test_support::waitUntil([&] { return server_.requestCount() == 1; }, 5.0));
  advance(9.9f);
  EXPECT_TRUE(tables_.empty());
  EXPECT_TRUE(controller()->isBusy());
  advance(0.2f);
  EXPECT_EQ(tables_, (std::vector<std::pair<int, std::string>>{{4, ""}}));
  EXPECT_TRUE(logContains("zone address for room 4: no answer within 10 s"));
  EXPECT_EQ(zvk::ZVKDirector::getInstance()->getPendingHttpCount(), 0u);
}

TEST_F(ZoneTest, ALookupToNowhereEndsAsAFailedLookup) {
  GameConfig::Settings settings = GameConfig::getSettings();
  settings.roomLookupBase = "http://127.0.0.1:" + std::to_string(test_support::closedPort());
  ASSERT_TRUE(GameConfig::applySettings(settings));
  openList(107);
  choose(0);
  ASSERT_TRUE(waitForTable());
  EXPECT_EQ(tables_, (std::vector<std::pair<int, std::string>>{{1, ""}}));
}

// Leaving the list withdraws the lookup: its late answer reaches nobody and opens no table.
TEST_F(ZoneTest, LeavingTheListBeforeTheAnswerOpensNoTable) {
  server_.route(kLookupPath,
                reply(200, R"({"url":"socket://127.0.0.1:1"})", HttpReply::Ending::Held));
  openList(107);
  choose(0);
  ASSERT_TRUE(test_support::waitUntil([&] { return server_.requestCount() == 1; }, 5.0));
  lobby_->backLayer(104);
  endSlides();
  EXPECT_EQ(zvk::ZVKDirector::getInstance()->getPendingHttpCount(), 0u);
  server_.releaseHeld();
  ASSERT_TRUE(test_support::waitUntil([&] { return server_.repliesSent() == 1; }, 5.0));
  test_support::pumpFor(0.3);
  advance(10.5f);  // nor does the timer that watched it
  EXPECT_TRUE(tables_.empty());
  EXPECT_EQ(currentTag(), 104);
}

// With the default settings the lookup goes to port 81 of the lobby host.
TEST_F(ZoneTest, WithoutABaseTheLookupGoesToPort81OfTheLobbyHost) {
  GameConfig::resetSettings();
  openList(107);
  choose(0);
  EXPECT_EQ(zvk::ZVKDirector::getInstance()->getBaseUrl(),
            "http://" + GameConfig::g_sMasterServerIp + ":81");
}

}  // namespace
