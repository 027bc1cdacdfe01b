#include "core/MainScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FunctionFactory.h"
#include "core/LoadingLayer.h"
#include "core/StartLayer.h"
#include "engine/scene/Scene.h"
#include "platform/analytics/MtaServiceCC.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

class MainSceneTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    lobby_->setUsername("u1");
    lobby_->setPassword("p1");
  }

  [[nodiscard]] static std::vector<std::string> enterLayerEvents() {
    std::vector<std::string> lines;
    for (const auto& line : Tencent::MtaServiceCC::getRecordedLines()) {
      if (line.find(" enterLayer ") != std::string::npos) lines.push_back(line);
    }
    return lines;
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
  EXPECT_FALSE(lobby->getLoginError());
  EXPECT_EQ(lobby->getCurrentLayerId(), 0);
  EXPECT_EQ(lobby->getCurrentLayer(), nullptr);
}

TEST_F(MainSceneTest, EnterSlidesTheNewScreenInAloneFromTheRight) {
  engine::Layer* loading = lobby_->enterLayer(101);

  ASSERT_NE(dynamic_cast<LoadingLayer*>(loading), nullptr);
  EXPECT_EQ(loading->getParent(), lobby_);
  EXPECT_EQ(lobby_->getCurrentLayer(), loading);
  EXPECT_EQ(lobby_->getCurrentLayerId(), 101);
  EXPECT_TRUE(lobby_->isSliding());
  EXPECT_EQ(loading->getPosition(), engine::Vec2(1024.f, 0.f));
  EXPECT_TRUE(logContains("enterLayer 101"));
  EXPECT_EQ(enterLayerEvents(),
            std::vector<std::string>{"trackCustomBeginKVEvent enterLayer layerid=101 username=u1"});

  // Ease-in of rate 0.5 over 0.5 s: half-way the screen has covered 0.5^0.5 = 0.707 of the
  // width, so it stands near 1024 x (1 - 0.707) = 300 (a linear slide would be at 512).
  advance(0.25f);
  EXPECT_NEAR(loading->getPosition().x, 300.f, 30.f);
  EXPECT_TRUE(lobby_->isSliding());

  advance(0.3f);
  EXPECT_EQ(loading->getPosition(), engine::Vec2::ZERO);
  EXPECT_FALSE(lobby_->isSliding());
}

TEST_F(MainSceneTest, ASecondOpenDuringASlideIsIgnored) {
  engine::Layer* first = lobby_->enterLayer(101);
  ASSERT_NE(first, nullptr);
  advance(0.2f);

  EXPECT_EQ(lobby_->enterLayer(101), nullptr);
  EXPECT_EQ(lobby_->backLayer(100), nullptr);
  EXPECT_EQ(lobby_->enterLayer(119), nullptr);

  EXPECT_EQ(lobby_->getChildrenCount(), 1u);
  EXPECT_EQ(lobby_->getCurrentLayer(), first);
  EXPECT_EQ(logCount("enterLayer"), 1u);
  EXPECT_TRUE(bridge_->getLines().empty());  // not even the WeChat command
}

TEST_F(MainSceneTest, BackSlidesTheOldScreenOutToTheRightAndRemovesIt) {
  engine::Layer* loading = lobby_->enterLayer(101);
  advance(0.6f);
  loading->retain();

  engine::Layer* entry = lobby_->backLayer(100);

  ASSERT_NE(dynamic_cast<StartLayer*>(entry), nullptr);
  EXPECT_EQ(entry->getPosition(), engine::Vec2(-1024.f, 0.f));
  EXPECT_TRUE(logContains("backLayer 100"));
  advance(0.6f);
  EXPECT_EQ(entry->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(loading->getParent(), nullptr);
  EXPECT_EQ(loading->getPosition(), engine::Vec2(1024.f, 0.f));
  EXPECT_EQ(lobby_->getCurrentLayer(), entry);
  EXPECT_EQ(lobby_->getCurrentLayerId(), 100);
  EXPECT_EQ(enterLayerEvents(), (std::vector<std::string>{
                                    "trackCustomBeginKVEvent enterLayer layerid=101 username=u1",
                                    "trackCustomEndKVEvent enterLayer layerid=101 username=u1",
                                    "trackCustomBeginKVEvent enterLayer layerid=100 username=u1",
                                }));
  loading->release();
}

TEST_F(MainSceneTest, WeixinLoginRunsTheHostCommandAndOpensNothing) {
  EXPECT_EQ(lobby_->enterLayer(119), nullptr);
  EXPECT_EQ(bridge_->getLines(), std::vector<std::string>{"callLocalString weixin login login"});
  EXPECT_EQ(lobby_->getChildrenCount(), 0u);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(lobby_->getCurrentLayerId(), 0);
}

TEST_F(MainSceneTest, IdsWithoutAForwardScreenOpenNothing) {
  for (int id : {100, 102, 999, -1}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(lobby_->enterLayer(id), nullptr);
  }
  EXPECT_EQ(lobby_->backLayer(101), nullptr);
  EXPECT_EQ(lobby_->getChildrenCount(), 0u);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_TRUE(enterLayerEvents().empty());
}

TEST_F(MainSceneTest, TheLoadingScreenStartsTheLoginWhenItsSlideEnds) {
  lobby_->setMessage("对不起，游戏版本过低，请升级！");
  lobby_->enterLayer(101);
  advance(0.4f);
  EXPECT_TRUE(bridge_->getLines().empty());
  EXPECT_EQ(lobby_->getMessage(), "对不起，游戏版本过低，请升级！");

  advance(0.2f);

  const auto calls = bridge_->getLines();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("connectMaster ", 0), 0u) << calls[0];
  EXPECT_EQ(lobby_->getMessage(), "");
}

}  // namespace
