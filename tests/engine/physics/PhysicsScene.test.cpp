// The physics scene: its world, and stepping that follows the scene on and off the stage.
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using PhysicsSceneTest = EngineTest;

/// A body moving right at 60 points per second on a node of `scene`.
Node* movingNode(PhysicsScene* scene) {
  scene->getPhysicsWorld()->setGravity(Vec2::ZERO);
  Node* node = Node::create();
  scene->addChild(node);
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  node->setPhysicsBody(body);
  scene->getPhysicsWorld()->addBody(body);
  body->setVelocity({60, 0});
  return node;
}

TEST_F(PhysicsSceneTest, APhysicsSceneIsAWindowSizedSceneWithAWorld) {
  PhysicsScene* scene = PhysicsScene::createWithPhysics();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getPhysicsWorld(), nullptr);
  EXPECT_EQ(scene->getPhysicsWorld()->getScene(), scene);
  EXPECT_EQ(scene->getContentSize(), Size(1024, 768));
  EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
  PhysicsScene* small = PhysicsScene::createWithSize({100, 50});
  EXPECT_EQ(small->getContentSize(), Size(100, 50));
  EXPECT_NE(small->getPhysicsWorld(), nullptr);
  EXPECT_NE(small->getPhysicsWorld(), scene->getPhysicsWorld());
}

TEST_F(PhysicsSceneTest, TheWorldStepsOnlyWhileTheSceneRuns) {
  PhysicsScene* scene = PhysicsScene::createWithPhysics();
  scene->retain();  // kept through the frame before it runs
  Node* node = movingNode(scene);
  // Not yet on stage: nothing steps it.
  step();
  EXPECT_EQ(node->getPositionX(), 0.f);
  runScene(scene);
  scene->release();  // the Director holds it now
  EXPECT_TRUE(scene->isScheduled(PhysicsScene::kStepKey));
  const float start = node->getPositionX();
  advance(0.5f);
  // 30 frames at one point per frame.
  EXPECT_NEAR(node->getPositionX() - start, 30.f, 1.f + 1e-3f);
  // Pushed under another scene it exits and pauses, and so does its world.
  Director::getInstance()->pushScene(Scene::create());
  step();
  const float paused = node->getPositionX();
  advance(0.5f);
  EXPECT_EQ(node->getPositionX(), paused);
  Director::getInstance()->popScene();
  advance(0.5f);
  EXPECT_GT(node->getPositionX(), paused + 20.f);
}

TEST_F(PhysicsSceneTest, TheWorldOutlivingItsSceneNoLongerNamesIt) {
  PhysicsScene* scene = PhysicsScene::createWithPhysics();
  PhysicsWorld* world = scene->getPhysicsWorld();
  world->retain();
  AutoreleasePool::getInstance().clear();  // the scene goes
  EXPECT_EQ(world->getScene(), nullptr);
  world->release();
}

}  // namespace
}  // namespace engine::testing
