// A fixture for engine tests that need a scene on the stage: one empty scene, run and entered.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {

class RunningSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    runScene(scene);
  }

  Scene* scene = nullptr;  // held by the Director
};

}  // namespace engine::testing
