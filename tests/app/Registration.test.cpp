// The composition root registers every layer's screens once, so the lobby scene's start-up finds
// the entry and loading screens through the registry; and it joins the goods popup shown at the
// table to the table scene's charge.
#include "app/Registration.h"

#include <gtest/gtest.h>

#include "core/ConfirmLayer.h"
#include "core/LoadingLayer.h"
#include "core/ScreenRegistry.h"
#include "core/StartLayer.h"
#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"
#include "lobby/ChargeLayer.h"
#include "table/GameScene.h"

namespace {

class RegistrationTest : public engine::testing::EngineTest {};

TEST_F(RegistrationTest, RegistersTheCoreScreensOnceAndKeepsLaterRegistrations) {
  ScreenRegistry* registry = ScreenRegistry::getInstance();
  registry->reset();
  registerApplication();
  EXPECT_NE(dynamic_cast<StartLayer*>(registry->createScreen(100, 0)), nullptr);
  EXPECT_NE(dynamic_cast<LoadingLayer*>(registry->createScreen(101, 0)), nullptr);

  // A second call must not register again over what came since (registration runs once).
  registry->registerScreen(100, [](int) { return static_cast<engine::Layer*>(nullptr); });
  registerApplication();
  EXPECT_EQ(registry->createScreen(100, 0), nullptr);
  registry->reset();
}

TEST_F(RegistrationTest, TheTableGoodsPopupChargesOnTheTableSceneAboveIt) {
  GameScene* scene = GameScene::create();
  scene->retain();
  engine::Node* tableLayer = engine::Node::create();
  scene->addChild(tableLayer);
  engine::Node* popup = engine::Node::create();
  tableLayer->addChild(popup);

  const ChargeLayer::STableCharge found = findTableCharge(popup);
  EXPECT_EQ(found.scene, scene);
  EXPECT_EQ(found.action, static_cast<SEL_CallFuncND>(&GameScene::doCharge));

  engine::Node* loose = engine::Node::create();
  loose->retain();
  loose->addChild(engine::Node::create());
  EXPECT_EQ(findTableCharge(loose->getChildren().front()).scene, nullptr) << "no table scene above";
  EXPECT_EQ(findTableCharge(scene).scene, nullptr) << "the scene itself is not above itself";
  EXPECT_EQ(findTableCharge(nullptr).action, nullptr);
  loose->release();

  // Installed by the registration: the table form's pack confirmation lands on the table scene.
  ScreenRegistry::getInstance()->reset();
  registerApplication();
  ChargeLayer* goods = ChargeLayer::createFromGame(engine::Vec2(800.f, 700.f));
  tableLayer->addChild(goods);
  goods->buy(3);
  EXPECT_NE(dynamic_cast<ConfirmLayer*>(scene->getChildByTag(ConfirmLayer::kTag)), nullptr);
  scene->removeAllChildren();
  scene->release();
  ScreenRegistry::getInstance()->reset();
}

}  // namespace
