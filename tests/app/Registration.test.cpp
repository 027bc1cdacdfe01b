// The composition root registers every layer's screens once, so the lobby scene's start-up finds
// the entry and loading screens through the registry.
#include "app/Registration.h"

#include <gtest/gtest.h>

#include "core/LoadingLayer.h"
#include "core/ScreenRegistry.h"
#include "core/StartLayer.h"
#include "engine/testing/EngineTest.h"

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

}  // namespace
