// The lobby scene's stage and navigation: the three start modes, the screen table opened forward
// and backward, slides with their easing, caller ids, calls ignored during a slide, the current
// screen, and a slide cut short.
#include "core/MainScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/LoadingLayer.h"
#include "core/RoomListScreen.h"
#include "core/StartLayer.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/analytics/MtaServiceCC.h"
#include "tests/core/support/LobbySceneFixture.h"

namespace {

using Lines = std::vector<std::string>;
using testing_support::TestScreen;

// Adds two helpers to the shared lobby fixture: one reads the analytics lines that belong to
// screen changes, the other opens a screen and plays its slide to the end, so that a test can
// start from a screen at rest.
class MainSceneTest : public testing_support::LobbySceneTest {
 protected:
  [[nodiscard]] static Lines enterLayerEvents() {
    Lines lines;
    // The recorder also holds page events such as "trackBeginPage MainScene". The search text has
    // a space on both sides, so it matches the event name between the call and its arguments and
    // leaves those out.
    for (const auto& line : Tencent::MtaServiceCC::getRecordedLines()) {
      if (line.find(" enterLayer ") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  /// Opens `id` forward and lets the slide end.
  engine::Layer* open(int id) {
    // The result is null when the id opens nothing; endSlides runs in that case too. Calls made
    // while a slide is running are ignored, so without it a test's next open would return null.
    engine::Layer* screen = lobby_->enterLayer(id);
    endSlides();
    return screen;
  }
};

TEST_F(MainSceneTest, ASceneHoldsANewLobbyWithItsStartId) {
  engine::Scene* scene = MainScene::scene(125);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  auto* lobby = dynamic_cast<MainScene*>(scene->getChildren().at(0));
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->getStartLayer(), 125);
  EXPECT_FALSE(lobby->isSliding());
  EXPECT_FALSE(lobby->isLoginError());
  EXPECT_EQ(lobby->getCurrentLayerId(), 0);
  EXPECT_EQ(lobby->getCurrentLayer(), nullptr);
}

TEST_F(MainSceneTest, TheRunningLobbyIsFoundInTheRunningScene) {
  EXPECT_EQ(MainScene::getRunning(), lobby_);
}

// Each start mode, with and without a stored account: which screen shows (at z 1, in place,
// without a slide), whether the welcome music plays and whether the login starts at once.
TEST_F(MainSceneTest, TheStartModes) {
  struct Case {
    int startId;
    const char* username;
    const char* password;
    int shownTag;  // 0: none
    bool music;
    bool login;
  };
  // Start id 0 chooses by the stored account: 101 with an immediate login when both name and
  // password are filled, 100 when either is empty. The last three rows show no screen, although
  // enterLayer can open 101 and 111.
  const Case cases[] = {
      {0, "", "", 100, true, false},           {0, "来宾1", "来宾1", 101, true, true},
      {0, "alice", "", 100, true, false},      {0, "", "pw", 100, true, false},
      {104, "alice", "pw", 104, false, false}, {107, "", "", 107, false, false},
      {108, "", "", 108, false, false},        {125, "alice", "pw", 0, false, false},
      {101, "", "", 0, false, false},          {111, "", "", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startId) + " " + c.username + "/" + c.password);
    // The lobby takes its name and password from the stored account, so this has to be set before
    // startLobby.
    ASSERT_TRUE(DataManager::setStoredAccount(c.username, c.password));
    engine::SimpleAudioEngine::reset();
    // The bridge keeps its lines from row to row. Without this count the "connectMaster" of the
    // second row could still be the last line for later rows that expect no login.
    const std::size_t callsBefore = bridge_->getLines().size();

    startLobby(c.startId);

    EXPECT_EQ(currentTag(), c.shownTag);
    EXPECT_EQ(screenTags(), c.shownTag == 0 ? std::vector<int>{} : std::vector<int>{c.shownTag});
    if (engine::Layer* shown = lobby_->getCurrentLayer()) {
      EXPECT_EQ(shown->getLocalZOrder(), 1);
      EXPECT_EQ(shown->getPosition(), engine::Vec2::ZERO);
    }
    EXPECT_FALSE(lobby_->isSliding());
    // A start screen is the current layer, but the current id stays 0; opening by enterLayer or
    // backLayer is what gives it a value.
    EXPECT_EQ(lobby_->getCurrentLayerId(), 0);
    EXPECT_EQ(lobby_->getUsername(), c.username);
    EXPECT_EQ(lobby_->getPassword(), c.password);
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicFile(),
              c.music ? "MusicEx_Welcome.mp3" : "");
    if (c.music) {
      EXPECT_TRUE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicLooping());
    }
    const Lines calls = bridge_->getLines();
    // The size comparison also guards back() against an empty list: a size above callsBefore is at
    // least 1.
    const bool connected =
        calls.size() > callsBefore && calls.back().rfind("connectMaster ", 0) == 0;
    EXPECT_EQ(connected, c.login);
    EXPECT_EQ(lobby_->isLoggingIn(), c.login);
  }
}

TEST_F(MainSceneTest, EnteringTheStageLoadsTheAtlasesAndShowsTheBackground) {
  // The picture is 100 x 50 so that the two stretch factors differ: 1024 / 100 = 10.24 and 768 /
  // 50 = 15.36. One common factor for both axes would fail a check below.
  frame("main_bk.jpg", 100, 50);
  writeResource("texture1.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict><key>hall_bk.png</key><dict>
<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string>
<key>sourceSize</key><string>{4,4}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>texture1.png</string></dict>
</dict></plist>)");
  writeResource("texture1.png", engine::testing::encodePng(4, 4));

  // The atlas files must exist before the lobby enters, as it loads them then. Start id 125 shows
  // no screen, which leaves the background as the lobby's one sprite.
  startLobby(125);

  EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("hall_bk.png"), nullptr);
  const auto sprites = childrenOf<engine::Sprite>(lobby_);
  ASSERT_EQ(sprites.size(), 1u);
  const engine::Sprite* background = sprites[0];
  EXPECT_TRUE(shows(background, "main_bk.jpg"));
  EXPECT_EQ(background->getOpacity(), 150);
  EXPECT_EQ(background->getLocalZOrder(), 0);
  // Stretched to the 1024 x 768 visible area, each way on its own, and centred on it.
  EXPECT_FLOAT_EQ(background->getScaleX(), 10.24f);
  EXPECT_FLOAT_EQ(background->getScaleY(), 15.36f);
  EXPECT_EQ(background->getPosition(), engine::Vec2(512.f, 384.f));
  EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(), Lines{"trackBeginPage MainScene"});

  lobby_->removeFromParent();
  EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(),
            (Lines{"trackBeginPage MainScene", "trackEndPage MainScene"}));
}

TEST_F(MainSceneTest, AMissingBackgroundPictureIsLeftUnscaled) {
  startLobby(125);
  const auto sprites = childrenOf<engine::Sprite>(lobby_);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]->getScaleX(), 1.f);
  EXPECT_EQ(sprites[0]->getScaleY(), 1.f);
}

TEST_F(MainSceneTest, EnterSlidesTheNewScreenInAloneFromTheRight) {
  lobby_->setUsername("u1");
  engine::Layer* loading = lobby_->enterLayer(101);

  ASSERT_NE(dynamic_cast<LoadingLayer*>(loading), nullptr);
  EXPECT_EQ(loading->getParent(), lobby_);
  EXPECT_EQ(loading->getLocalZOrder(), 2);
  EXPECT_EQ(lobby_->getCurrentLayer(), loading);
  EXPECT_EQ(lobby_->getCurrentLayerId(), 101);
  EXPECT_TRUE(lobby_->isSliding());
  EXPECT_EQ(loading->getPosition(), engine::Vec2(1024.f, 0.f));
  EXPECT_TRUE(logContains("enterLayer 101"));
  EXPECT_EQ(enterLayerEvents(),
            Lines{"trackCustomBeginKVEvent enterLayer layerid=101 username=u1"});

  // Ease-in of rate 0.5 over 0.5 s: half-way the screen has covered 0.5^0.5 = 0.707 of the
  // width, so it stands near 1024 x (1 - 0.707) = 300 (a linear slide would be at 512).
  advance(0.25f);
  EXPECT_NEAR(loading->getPosition().x, 300.f, 30.f);
  EXPECT_TRUE(lobby_->isSliding());

  advance(0.3f);
  EXPECT_EQ(loading->getPosition(), engine::Vec2::ZERO);
  EXPECT_FALSE(lobby_->isSliding());
}

TEST_F(MainSceneTest, BackSlidesTheOldScreenOutToTheRightAndRemovesIt) {
  lobby_->setUsername("u1");
  engine::Layer* hall = open(104);
  // The lobby removes the hall when the slide ends, which could free it. The extra reference keeps
  // the pointer valid for the checks on its parent and position; the release at the end gives it
  // back.
  hall->retain();
  engine::Layer* entry = lobby_->backLayer(100);

  ASSERT_NE(dynamic_cast<StartLayer*>(entry), nullptr);
  // Going back mirrors the forward slide: the new screen enters from the left at -1024 while the
  // old one leaves to +1024.
  EXPECT_EQ(entry->getPosition(), engine::Vec2(-1024.f, 0.f));
  EXPECT_TRUE(logContains("backLayer 100"));
  endSlides();
  EXPECT_EQ(entry->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(hall->getParent(), nullptr);
  EXPECT_EQ(hall->getPosition(), engine::Vec2(1024.f, 0.f));
  EXPECT_EQ(lobby_->getCurrentLayer(), entry);
  EXPECT_EQ(lobby_->getCurrentLayerId(), 100);
  EXPECT_EQ(screenTags(), std::vector<int>{100});
  EXPECT_EQ(enterLayerEvents(), (Lines{
                                    "trackCustomBeginKVEvent enterLayer layerid=104 username=u1",
                                    "trackCustomEndKVEvent enterLayer layerid=104 username=u1",
                                    "trackCustomBeginKVEvent enterLayer layerid=100 username=u1",
                                }));
  hall->release();
}

// Which ids open forward and which backward, from a screen shown at rest.
TEST_F(MainSceneTest, TheScreenTableOpensEachIdOnlyTheWaysItLists) {
  // Nine ids open both ways. Only 100 opens backward but not forward; 101, 112, 115, 120, 123 and
  // 126 open forward but not backward.
  const std::set<int> forward{101, 103, 104, 107, 108, 109, 110, 111,
                              112, 115, 120, 122, 123, 126, 128};
  const std::set<int> backward{100, 103, 104, 107, 108, 109, 110, 111, 122, 128};
  for (int id = 95; id <= 130; ++id) {
    SCOPED_TRACE(id);
    engine::Layer* forwardScreen = lobby_->enterLayer(id);
    EXPECT_EQ(forwardScreen != nullptr, forward.count(id) == 1);
    if (forwardScreen != nullptr) {
      EXPECT_EQ(lobby_->getCurrentLayerId(), id);
    }
    // The slide has to end between the two calls: backLayer during a slide returns null, which
    // would look like an id that does not open backward.
    endSlides();
    EXPECT_EQ(MainScene::opensBackward(id), backward.count(id) == 1);
    engine::Layer* backwardScreen = lobby_->backLayer(id);
    EXPECT_EQ(backwardScreen != nullptr, backward.count(id) == 1);
    if (backwardScreen != nullptr) {
      EXPECT_EQ(lobby_->getCurrentLayerId(), id);
    }
    endSlides();
  }
  // 36 ids are tried each way. Forward, 15 open and 119 returns null without a refusal because it
  // runs the WeChat login, which leaves 36 - 15 - 1 = 20; backward, 36 - 10 = 26 are refused. The
  // log must hold 46 lines in all.
  EXPECT_EQ(logCount("refused: no screen opens"),
            (36u - forward.size() - 1u) + (36u - backward.size()));
}

// The caller id is the current screen's tag when the screen is opened; the activities screen
// opened backward always returns to the hall.
TEST_F(MainSceneTest, ScreensAreOpenedWithTheCurrentScreensTagAsCaller) {
  open(104);
  auto* activities = dynamic_cast<TestScreen*>(open(111));
  ASSERT_NE(activities, nullptr);
  EXPECT_EQ(activities->getCallerId(), 104);
  auto* rankings = dynamic_cast<TestScreen*>(open(126));
  ASSERT_NE(rankings, nullptr);
  EXPECT_EQ(rankings->getCallerId(), 111);  // the activities screen carries tag 111
  // Opened from 126, the profile still gets 111. The caller is the tag the current screen carries,
  // which need not be the id it was opened with.
  auto* profile = dynamic_cast<TestScreen*>(open(115));
  EXPECT_EQ(profile->getCallerId(), 111);
  auto* settings = dynamic_cast<TestScreen*>(open(123));
  EXPECT_EQ(settings->getCallerId(), 115);

  auto* back = dynamic_cast<TestScreen*>(lobby_->backLayer(111));
  ASSERT_NE(back, nullptr);
  // The current screen is 123 here, yet the caller is 104: opened backward, the activities screen
  // does not take the current tag. The hall below does and gets 111.
  EXPECT_EQ(back->getCallerId(), 104);
  endSlides();
  auto* hall = dynamic_cast<TestScreen*>(lobby_->backLayer(104));
  EXPECT_EQ(hall->getCallerId(), 111);
}

TEST_F(MainSceneTest, CallsDuringASlideAreIgnored) {
  engine::Layer* first = lobby_->enterLayer(104);
  ASSERT_NE(first, nullptr);
  // 0.2 s is inside the 0.5 s slide; the later 0.4 s brings the total to 0.6 s and past its end.
  advance(0.2f);

  EXPECT_EQ(lobby_->enterLayer(107), nullptr);
  EXPECT_EQ(lobby_->backLayer(100), nullptr);
  EXPECT_EQ(lobby_->enterLayer(119), nullptr);

  EXPECT_EQ(screenTags(), std::vector<int>{104});
  EXPECT_EQ(lobby_->getCurrentLayer(), first);
  EXPECT_EQ(lobby_->getCurrentLayerId(), 104);
  EXPECT_EQ(logCount("enterLayer"), 1u);
  EXPECT_TRUE(bridge_->getLines().empty());  // not even the WeChat command

  advance(0.4f);  // after the slide the next open goes through
  EXPECT_NE(lobby_->enterLayer(107), nullptr);
}

TEST_F(MainSceneTest, WeixinLoginRunsTheHostCommandAndOpensNothing) {
  engine::Layer* entry = open(104);
  EXPECT_EQ(lobby_->enterLayer(119), nullptr);
  EXPECT_EQ(bridge_->getLines(), Lines{"callLocalString weixin login login"});
  EXPECT_EQ(lobby_->getCurrentLayer(), entry);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(lobby_->getCurrentLayerId(), 104);
}

TEST_F(MainSceneTest, AScreenTheRegistryCannotBuildOpensNothing) {
  // 109 is in the forward table, so the id itself is accepted and the null comes from this
  // builder. The open must then stop before it starts a slide or records an event.
  ScreenRegistry::getInstance()->registerScreen(
      109, [](int) { return static_cast<engine::Layer*>(nullptr); });
  EXPECT_EQ(lobby_->enterLayer(109), nullptr);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_TRUE(enterLayerEvents().empty());
}

// A start from a table of a room kind without a lobby screen shows only the background; the
// hall then slides in alone.
TEST_F(MainSceneTest, FromAStartWithoutAScreenTheHallSlidesInAlone) {
  engine::Layer* hall = lobby_->backLayer(104);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->getPosition(), engine::Vec2(-1024.f, 0.f));
  endSlides();
  EXPECT_EQ(hall->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(lobby_->getCurrentLayer(), hall);
}

TEST_F(MainSceneTest, SetCurrentLayerRecordsAScreenAndIgnoresNull) {
  engine::Layer* hall = open(104);
  EXPECT_EQ(lobby_->getChildByTag(104), hall);
  TestScreen* tab = TestScreen::create(115, 115, 104);
  lobby_->addChild(tab);
  lobby_->setCurrentLayer(tab);
  EXPECT_EQ(lobby_->getCurrentLayer(), tab);
  EXPECT_EQ(screenTags(), (std::vector<int>{104, 115}));  // nothing added or removed

  lobby_->setCurrentLayer(nullptr);
  EXPECT_EQ(lobby_->getCurrentLayer(), tab);

  // A current screen removed by its owner reads as none, never as a freed node.
  tab->removeFromParent();
  // The step drains the autorelease pool, so the tab can be freed before the next read. The hall
  // is still a child of the lobby, but it does not take the tab's place as current screen.
  step();
  EXPECT_EQ(lobby_->getCurrentLayer(), nullptr);
  EXPECT_EQ(lobby_->findBottomToolbar(), nullptr);
}

// A minimal room list with both bases the lobby deals with: it is recorded as an engine::Layer,
// while the turn arrives through RoomListScreen. The counter shows how often it was reached.
class RoomList : public engine::Layer, public RoomListScreen {
 public:
  static RoomList* create() {
    auto* layer = new RoomList();
    return engine::autoreleaseIfInitialised(layer, layer->init());
  }
  void doRatateBack() override { ++turns; }
  int turns = 0;
};

TEST_F(MainSceneTest, RotateBackReachesOnlyARoomListScreen) {
  lobby_->doRatateBack();  // no screen: nothing
  open(104);
  lobby_->doRatateBack();  // the hall is no room list
  RoomList* rooms = RoomList::create();
  lobby_->addChild(rooms);
  lobby_->setCurrentLayer(rooms);
  lobby_->doRatateBack();
  EXPECT_EQ(rooms->turns, 1);
}

}  // namespace
