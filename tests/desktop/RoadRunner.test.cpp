// The script runner's pieces on a hand-built scene: finding a button by the frame it shows,
// tapping through the real touch dispatch, typing, and the runner's step order, cursors and
// failures. The built-in roads are checked for selectors and actions that exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/HostRecord.h"
#include "desktop/LogTap.h"
#include "desktop/PlaceholderFrames.h"
#include "desktop/Road.h"
#include "desktop/SceneProbe.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/TextField.h"
#include "table/GameScene.h"

namespace {

using EKind = SRoadStep::EKind;

class RoadRunnerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(addPlaceholderFrames({"btn_ok.png", "btn_other.png"}).size(), 2u);
    scene_ = engine::Scene::create();
    layer_ = engine::Layer::create();
    scene_->addChild(layer_);
    menu_ = engine::Menu::create();
    menu_->setPosition(engine::Vec2::ZERO);
    layer_->addChild(menu_);
  }

  // A button whose normal picture shows `frame`, centred at `at`; taps append `name` to taps_.
  engine::MenuItemSprite* addButton(const std::string& frame, const std::string& name,
                                    engine::Vec2 at) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(frame), nullptr,
                                       [this, name](engine::Ref*) { taps_.push_back(name); });
    item->setPosition(at);
    menu_->addChild(item);
    return item;
  }

  SRoadContext context() {
    return {"bob",
            "secret",
            &record_,
            &log_,
            [this](const std::string& line) { printed_.push_back(line); },
            nullptr};
  }

  // Steps frames until the runner stops or `frames` ran.
  RoadRunner::EStatus play(RoadRunner& runner, int frames = 20) {
    for (int i = 0; i < frames && runner.onFrame() == RoadRunner::EStatus::kRunning; ++i) step();
    return runner.status();
  }

  engine::Scene* scene_ = nullptr;
  engine::Layer* layer_ = nullptr;
  engine::Menu* menu_ = nullptr;
  std::vector<std::string> taps_;
  std::vector<std::string> printed_;
  HostRecord record_;
  LogTap log_{false};
};

TEST_F(RoadRunnerTest, AFrameSelectorReachesTheButtonShowingThatFrame) {
  addButton("btn_other.png", "other", {300.f, 300.f});
  engine::MenuItemSprite* ok = addButton("btn_ok.png", "ok", {600.f, 200.f});
  runScene(scene_);

  SNodeQuery query;
  std::string error;
  ASSERT_TRUE(parseNodeQuery("frame:btn_ok.png", query, error)) << error;
  engine::Node* picture = findNode(query);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture, ok->getNormalImage());
  EXPECT_EQ(tapTargetOf(picture), ok);
  tapNode(tapTargetOf(picture));
  EXPECT_EQ(taps_, std::vector<std::string>{"ok"});
}

TEST_F(RoadRunnerTest, ATapStepTapsThroughTheContextsTapperWhenItHasOne) {
  // The window host clicks through its window instead of touching the dispatcher: the tapper
  // gets the button (not its picture), where a tap lands is its centre, and the dispatcher sees
  // nothing from the runner.
  engine::MenuItemSprite* ok = addButton("btn_ok.png", "ok", {600.f, 200.f});
  runScene(scene_);
  std::vector<engine::Node*> tapped;
  SRoadContext withTapper = context();
  withTapper.tap = [&tapped](engine::Node* target) { tapped.push_back(target); };
  const SRoad road{"test", "", {{EKind::kTap, "frame:btn_ok.png", ""}}};
  RoadRunner runner({&road}, withTapper);
  EXPECT_EQ(play(runner), RoadRunner::EStatus::kPassed);
  EXPECT_EQ(tapped, std::vector<engine::Node*>{ok});
  EXPECT_TRUE(taps_.empty());
  // The placeholder picture is 200 x 80, so the item's centre is its position (600, 200) when
  // the item's anchor is in its middle.
  const engine::Vec2 at = tapPointOf(ok);
  EXPECT_FLOAT_EQ(at.x, 600.f);
  EXPECT_FLOAT_EQ(at.y, 200.f);
}

TEST_F(RoadRunnerTest, HiddenOrMissingNodesAreNotFound) {
  engine::MenuItemSprite* ok = addButton("btn_ok.png", "ok", {600.f, 200.f});
  runScene(scene_);
  SNodeQuery query;
  std::string error;
  ASSERT_TRUE(parseNodeQuery("frame:btn_ok.png", query, error));
  menu_->setVisible(false);  // an invisible ancestor hides it
  EXPECT_EQ(findNode(query), nullptr);
  menu_->setVisible(true);
  EXPECT_NE(findNode(query), nullptr);
  ok->setEnabled(false);
  EXPECT_FALSE(isEnabled(tapTargetOf(findNode(query))));

  ASSERT_TRUE(parseNodeQuery("frame:btn_absent.png", query, error));
  EXPECT_EQ(findNode(query), nullptr);
}

TEST_F(RoadRunnerTest, SelectorsOfEveryKindParseAndBadOnesAreRefused) {
  struct SCase {
    const char* selector;
    bool ok;
  };
  const SCase cases[] = {
      {"frame:a.png", true}, {"name:field", true}, {"class:StartLayer", true},
      {"tag:10001", true},   {"text:好", true},    {"tag:ten", false},
      {"tag:", false},       {"button:a", false},  {"btn_kuaijiedenglu.png", false}};
  for (const SCase& c : cases) {
    SNodeQuery query;
    std::string error;
    EXPECT_EQ(parseNodeQuery(c.selector, query, error), c.ok) << c.selector;
    EXPECT_EQ(error.empty(), c.ok) << c.selector;
  }
}

TEST_F(RoadRunnerTest, StepsRunInOrderOnePerFrameWithTheirCursors) {
  addButton("btn_ok.png", "ok", {600.f, 200.f});
  engine::ui::TextField* field = engine::ui::TextField::create();
  field->setName("password");
  layer_->addChild(field);
  engine::Label* label = engine::Label::createWithSystemFont("欢迎", "Arial", 20.f);
  layer_->addChild(label);
  runScene(scene_);

  const SRoad road{"test",
                   "",
                   {{EKind::kExpectHost, "send master MLogin", ""},
                    {EKind::kTap, "frame:btn_ok.png", ""},
                    {EKind::kType, "name:password", "{password}!"},
                    {EKind::kExpectNode, "text:欢迎", ""},
                    {EKind::kExpectLog, "second", ""}}};
  RoadRunner runner({&road}, context());
  // Waits on the host until the line comes; the tap does not run before.
  EXPECT_EQ(runner.onFrame(), RoadRunner::EStatus::kRunning);
  EXPECT_TRUE(taps_.empty());
  record_.add("send master MLogin");
  log_.add("second line");
  EXPECT_EQ(play(runner), RoadRunner::EStatus::kPassed);
  EXPECT_EQ(taps_, std::vector<std::string>{"ok"});
  EXPECT_EQ(field->getString(), "secret!");
  // The typed text (a password) is never printed, only its length.
  for (const std::string& line : printed_)
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  EXPECT_EQ(printed_.back(), "road test passed");
}

TEST_F(RoadRunnerTest, AnExpectationMatchesOnlyAfterThePreviousMatch) {
  runScene(scene_);
  const SRoad road{
      "twice", "", {{EKind::kExpectHost, "connected", ""}, {EKind::kExpectHost, "connected", ""}}};
  RoadRunner runner({&road}, context());
  record_.add("master connected");
  EXPECT_EQ(play(runner), RoadRunner::EStatus::kRunning);  // one line cannot answer both
  record_.add("master connected");
  EXPECT_EQ(play(runner), RoadRunner::EStatus::kPassed);
}

TEST_F(RoadRunnerTest, ATimeOutNamesTheStepAndTheScreen) {
  runScene(scene_);
  const SRoad road{"slow", "", {{EKind::kWaitScreen, "HallLayer", ""}}};
  RoadRunner runner({&road}, context());
  EXPECT_EQ(play(runner, 5), RoadRunner::EStatus::kRunning);
  runner.timeOut(15.);
  EXPECT_EQ(runner.status(), RoadRunner::EStatus::kFailed);
  EXPECT_EQ(runner.failure(),
            "road slow 1/1 (screen HallLayer) not done within 15 s; the screen is engine::Scene");
}

// The table scene is a plain scene holding its layer: a screen step names it by that layer.
TEST_F(RoadRunnerTest, ASceneHoldingItsOwnLayerGoesByThatLayer) {
  EXPECT_EQ(sceneClass(scene_), "engine::Scene");  // a plain layer names nothing
  engine::Scene* table = engine::Scene::create();
  table->addChild(GameScene::create());
  EXPECT_EQ(sceneClass(table), "GameScene");
  EXPECT_EQ(sceneClass(nullptr), "");
}

TEST_F(RoadRunnerTest, ATypoInARoadFailsBeforeAnyFrame) {
  const SRoad badSelector{"bad", "", {{EKind::kTap, "btn.png", ""}}};
  RoadRunner first({&badSelector}, context());
  EXPECT_EQ(first.status(), RoadRunner::EStatus::kFailed);
  const SRoad badAction{"bad", "", {{EKind::kDo, "fly", ""}}};
  RoadRunner second({&badAction}, context());
  EXPECT_EQ(second.status(), RoadRunner::EStatus::kFailed);
  EXPECT_EQ(second.failure(), "road bad: no action \"fly\"");
}

TEST_F(RoadRunnerTest, ADriverFailsWithItsReasonAndAnUnknownOneBeforeAnyFrame) {
  const SRoad badDriver{"bad", "", {{EKind::kDrive, "fly", ""}}};
  RoadRunner unknown({&badDriver}, context());
  EXPECT_EQ(unknown.status(), RoadRunner::EStatus::kFailed);
  EXPECT_EQ(unknown.failure(), "road bad: no driver \"fly\"");

  // The hand driver on a stage with no table scene: nothing to play, a failure that says so.
  runScene(scene_);
  const SRoad hand{"hand", "", {{EKind::kDrive, "play-classic-hand", ""}}};
  RoadRunner runner({&hand}, context());
  EXPECT_EQ(play(runner), RoadRunner::EStatus::kFailed);
  EXPECT_EQ(runner.failure(),
            "road hand 1/1 (drive play-classic-hand): the table scene is gone; the screen is "
            "engine::Scene");
}

TEST_F(RoadRunnerTest, TheLogTapGivesALineByItsNumber) {
  log_.add("zero");
  log_.add("one");
  EXPECT_EQ(log_.lineAt(static_cast<std::size_t>(log_.find("one", 0))), "one");
  EXPECT_EQ(log_.lineAt(0), "zero");
  EXPECT_EQ(log_.lineAt(2), "") << "not written yet";
}

TEST_F(RoadRunnerTest, EveryBuiltInRoadIsWellFormed) {
  for (const SRoad& road : builtInRoads()) {
    RoadRunner runner({&road}, context());
    EXPECT_EQ(runner.status(), RoadRunner::EStatus::kRunning)
        << road.name << ": " << runner.failure();
    EXPECT_FALSE(road.steps.empty()) << road.name;
    EXPECT_EQ(findRoad(road.name), &road);
  }
  EXPECT_EQ(findRoad("nowhere"), nullptr);
  // The guest road taps the entry screen's guest button, so it needs that frame.
  EXPECT_EQ(framesNamedBy({findRoad("guest-to-hall")}),
            std::vector<std::string>{"btn_kuaijiedenglu.png"});
}

}  // namespace
