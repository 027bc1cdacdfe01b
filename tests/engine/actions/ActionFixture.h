// A fixture for action tests: a running scene with one node on it, and a helper that runs an
// action on the node and steps it to a given progress.
#pragma once

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {

class ActionFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scene* scene = Scene::create();
    runScene(scene);
    node_ = Node::create();
    scene->addChild(node_);
  }
  /// Runs `action` on the node and steps whole frames covering `seconds`.
  void runFor(Action* action, float seconds) {
    node_->runAction(action);
    advance(seconds);
  }

  Node* node_ = nullptr;
};

}  // namespace engine::testing
