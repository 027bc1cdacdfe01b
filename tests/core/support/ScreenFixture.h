// The fixture of the dialog and screen tests: an engine test with a running scene, every sprite
// frame the dialogs and the entry and loading screens draw (each a real picture of a chosen
// size, so buttons can be tapped), a recording host bridge that answers string commands, and
// helpers to find children by kind; and the same with a lobby scene on the stage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CoreScreens.h"
#include "core/FunctionFactory.h"
#include "core/HostBridge.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "core/VisibleRect.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/analytics/MtaServiceCC.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/RecordingHostBridge.h"
#include "tests/engine/support/WidgetTestSupport.h"

namespace testing_support {

/// Width and height (points) of every fixture button picture.
inline constexpr float kButtonWidth = 100.f;
inline constexpr float kButtonHeight = 40.f;

class ScreenTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The protected store binds the writable folder at first use; each test has its own.
    platform::SecretStore::reset();
    VisibleRect::resetCache();
    for (const char* name : {"btn_ok.png", "btn_ok_hover.png", "btn_pay.png", "btn_pay_hover.png", "btn_blogout.png",
                             "btn_blogout_hover.png", "btn_bquit.png", "btn_bquit_hover.png", "btn_cancel.png",
                             "btn_cancel_hover.png", "btn_kuaijiedenglu.png", "btn_kuaijiedenglu_s.png",
                             "btn_wxlogin_normal.png", "btn_wxlogin_selected.png", "btn_putongdenglu.png",
                             "btn_putongdenglu_s.png"}) {
      frame(name, static_cast<int>(kButtonWidth), static_cast<int>(kButtonHeight));
    }
    for (const char* name : {"message_bk.png", "logo.png", "loading.png", "loading_inner.png", "loading_point.png",
                             "loading1.png", "loading2.png", "loading3.png", "loading4.png", "loading5.png",
                             "loading6.png"}) {
      frame(name, 8, 4);
    }
    bridge_ = std::make_shared<RecordingHostBridge>();
    setHostBridge(bridge_);
    scene_ = engine::Scene::create();
    runScene(scene_);
    clearLog();
  }

  void TearDown() override {
    setHostBridge(nullptr);
    NetworkManager::purgeNetworkManager();
    platform::SecretStore::reset();
    VisibleRect::resetCache();
    EngineTest::TearDown();
  }

  /// Caches a width x height sprite frame under `name`.
  void frame(const std::string& name, int width, int height) {
    const std::string sheet = name + ".sheet.png";
    writeResource(sheet, engine::testing::encodePng(width, height));
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(sheet);
    ASSERT_NE(texture, nullptr);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))),
        name);
  }

  /// Whether `node` is a sprite showing the cached frame `name`.
  static bool shows(const engine::Node* node, const std::string& name) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    const engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    return sprite != nullptr && wanted != nullptr && sprite->isFrameDisplayed(wanted);
  }

  /// The children of `parent` that are of type T, in children order.
  template <typename T>
  static std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren()) {
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
  }

  /// The image items of the first menu among `parent`'s children (empty when there is none).
  static std::vector<engine::MenuItemSprite*> buttonsOf(const engine::Node* parent) {
    const std::vector<engine::Menu*> menus = childrenOf<engine::Menu>(parent);
    return menus.empty() ? std::vector<engine::MenuItemSprite*>{} : childrenOf<engine::MenuItemSprite>(menus.front());
  }

  /// A plain tappable item (60 x 60) on the scene behind everything, at `point`; each tap
  /// counts in belowTaps_.
  void addButtonBelow(const engine::Vec2& point) {
    engine::MenuItem* item = engine::MenuItem::create([this](engine::Ref*) { ++belowTaps_; });
    item->setContentSize(engine::Size(60.f, 60.f));
    item->setPosition(point);
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(engine::Vec2::ZERO);
    scene_->addChild(menu, 0);
  }

  /// The files of every effect played since SetUp, in order.
  [[nodiscard]] std::vector<std::string> effectFiles() const {
    std::vector<std::string> files;
    for (const auto& play : playedEffects()) files.push_back(play.file);
    return files;
  }

  engine::Scene* scene_ = nullptr;
  std::shared_ptr<RecordingHostBridge> bridge_;
  int belowTaps_ = 0;
};

/// A screen test with a lobby scene on the stage that shows no screen yet (it starts as after a
/// table of a room kind the lobby has no screen for), the core's own screens (and no other)
/// registered, no string command registered, and the log and the analytics recording empty.
class LobbyTest : public ScreenTest {
 protected:
  /// A start id that shows no screen (only the background).
  static constexpr int kStartWithoutScreen = 125;

  void SetUp() override {
    ScreenTest::SetUp();
    ScreenRegistry::getInstance()->reset();
    registerCoreScreens(*ScreenRegistry::getInstance());
    fn::FunctionFactory::getInstance()->clear();
    lobby_ = MainScene::create(kStartWithoutScreen);
    scene_->addChild(lobby_);
    Tencent::MtaServiceCC::clearRecordedCalls();
    clearLog();
  }
  void TearDown() override {
    fn::FunctionFactory::getInstance()->clear();
    ScreenRegistry::getInstance()->reset();
    ScreenTest::TearDown();
  }

  MainScene* lobby_ = nullptr;
};

}  // namespace testing_support
