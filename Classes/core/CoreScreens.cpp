// Registration of the core's own screens.
#include "core/CoreScreens.h"

#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "core/ScreenRegistry.h"
#include "core/StartLayer.h"

// Registers factories, not screens: a layer is built when its factory is called. Both ignore the
// number they are given.
void registerCoreScreens(ScreenRegistry& registry) {
  registry.registerScreen(MainScene::kScreenStart,
                          [](int) -> engine::Layer* { return StartLayer::create(); });
  registry.registerScreen(MainScene::kScreenLoading,
                          [](int) -> engine::Layer* { return LoadingLayer::create(); });
}
