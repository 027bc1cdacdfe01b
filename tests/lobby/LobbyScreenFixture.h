// The fixture of the lobby screens' tests: the lobby scene fixture with the lobby's own
// registrations over its test screens, a picture of a known size under every frame the hall,
// toolbars, room lists, login forms, daily gift, settings and help name, the two room-choice
// layouts of assets/layout in the resource root, and helpers to open a screen at rest, find
// nodes by the frame they show or by name, tap them where they are drawn, and read what was sent.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/ScreenRegistry.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Node.h"
#include "lobby/LobbyRegistration.h"
#include "tests/core/support/LobbySceneFixture.h"

namespace lobby_test {

/// A fixture picture: a frame name and its size in points.
struct SFrame {
  const char* name;
  int width;
  int height;
};

/// Every frame the part-1 lobby screens name, with the sizes the layout tests work from.
inline const std::vector<SFrame>& lobbyFrames() {
  static const std::vector<SFrame> frames{
      // toolbars
      {"toolbar_bk.png", 40, 82},
      {"btn_t_back.png", 90, 70},
      {"btn_t_back_hover.png", 90, 70},
      {"btn_t_config.png", 80, 70},
      {"btn_t_config_hover.png", 80, 70},
      {"icon_caifubang.png", 80, 70},
      {"icon_caifubang_s.png", 80, 70},
      {"selecttype.png", 300, 60},
      {"gamejingdian.png", 300, 60},
      {"gamelaizi.png", 300, 60},
      {"icon_boy.png", 120, 120},
      {"icon_girl.png", 120, 120},
      {"coinplus.png", 50, 50},
      {"proicon2.png", 220, 60},
      // hall
      {"btn_jingdian.png", 280, 300},
      {"btn_jingdian_hover.png", 280, 300},
      {"btn_laizi.png", 280, 300},
      {"btn_laizi_hover.png", 280, 300},
      {"huodong.png", 200, 120},
      {"table_youxigonggao_s.png", 400, 500},
      {"table_xinxijiaoliu_s.png", 400, 500},
      {"table_youxigonggao.png", 180, 60},
      // daily gift
      {"tab_bk.png", 600, 400},
      {"btn_lingqu.png", 200, 70},
      {"btn_lingqu_s.png", 200, 70},
      {"wenzi1.png", 300, 60},
      {"wenzi.png", 400, 40},
      {"jiangli1.png", 110, 130},
      {"jiangli2.png", 110, 130},
      {"xuanze.png", 40, 40},
      // room choice
      {"xinshou.png", 240, 200},
      {"chuji.png", 240, 200},
      {"zhongji.png", 240, 200},
      {"gaoji.png", 240, 200},
      {"t_xinshou.png", 200, 50},
      {"t_chuji.png", 200, 50},
      {"t_zhongji.png", 200, 50},
      {"t_gaoji.png", 200, 50},
      {"btn_room_bk.png", 260, 300},
      {"minscore.png", 200, 40},
      {"maxscore.png", 200, 40},
      {"cry1.png", 100, 100},
      {"cry2.png", 100, 100},
      {"cry3.png", 100, 100},
      {"cry4.png", 100, 100},
      {"smile1.png", 100, 100},
      {"smile2.png", 100, 100},
      {"notmatch.png", 400, 200},
      // login forms
      {"panel_login.png", 700, 300},
      {"editbox_bk.png", 100, 100},
      {"line_h.png", 600, 4},
      {"txt_username.png", 100, 40},
      {"phone_number.png", 100, 40},
      {"txt_password.png", 100, 40},
      {"editbox_null.png", 30, 30},
      {"btn_phone_login.png", 200, 70},
      {"btn_phone_login_s.png", 200, 70},
      {"notopen.png", 500, 200},
      {"btn_bigback.png", 200, 70},
      {"btn_bigback_hover.png", 200, 70},
      // settings
      {"table_bk.png", 700, 500},
      {"l_music.png", 120, 40},
      {"l_effect.png", 120, 40},
      {"l_shake.png", 120, 40},
      {"l_logout.png", 120, 40},
      {"slider_outer.png", 300, 30},
      {"slider_inner.png", 300, 30},
      {"slider_thumb.png", 40, 40},
      {"btn_shake_off.png", 120, 50},
      {"btn_shake_on.png", 120, 50},
      {"btn_logout.png", 140, 60},
      {"btn_logout_hover.png", 140, 60},
      // help
      {"help1.png", 200, 70},
      {"help2.png", 200, 70},
      {"help3.png", 200, 70},
      {"help4.png", 200, 70},
      {"help5.png", 200, 70},
      {"help_button_bk.png", 220, 80},
  };
  return frames;
}

/// The text of a file of the source tree.
inline std::string sourceFile(const std::string& relativePath) {
  std::ifstream in(std::string(DDZ_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LobbyScreenTest : public testing_support::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    // One small picture serves every frame: the tests read sizes, and nothing is drawn.
    writeResource("lobby_frames.png", engine::testing::encodePng(4, 4));
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("lobby_frames.png");
    ASSERT_NE(texture, nullptr);
    for (const SFrame& f : lobbyFrames()) {
      engine::SpriteFrameCache::getInstance()->addSpriteFrame(
          engine::SpriteFrame::createWithTexture(
              texture,
              engine::Rect(0.f, 0.f, static_cast<float>(f.width), static_cast<float>(f.height))),
          f.name);
    }
    for (const char* layout : {"zone.zvk", "zone_item.zvk"})
      writeResource(layout, sourceFile(std::string("assets/layout/") + layout));
    registerLobby(*ScreenRegistry::getInstance());  // over the fixture's test screens
    clearLog();
  }

  /// Opens screen `id` forward and runs frames past its slide; returns the current screen.
  engine::Layer* open(int id) {
    lobby_->enterLayer(id);
    endSlides();
    return lobby_->getCurrentLayer();
  }
  template <typename T>
  T* openAs(int id) {
    auto* screen = dynamic_cast<T*>(open(id));
    EXPECT_NE(screen, nullptr) << "screen " << id;
    return screen;
  }

  // --- finding ----------------------------------------------------------------------------------
  /// Depth first, children in order: the first node under `root` for which `match` holds.
  static engine::Node* find(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    if (root == nullptr) return nullptr;
    if (match(root)) return root;
    for (engine::Node* child : root->getChildren()) {
      if (engine::Node* found = find(child, match)) return found;
    }
    return nullptr;
  }
  /// Every node under `root` for which `match` holds, depth first.
  static std::vector<engine::Node*> findAll(engine::Node* root,
                                            const std::function<bool(engine::Node*)>& match) {
    std::vector<engine::Node*> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      if (match(node)) found.push_back(node);
      for (engine::Node* child : node->getChildren()) walk(child);
    };
    if (root != nullptr) walk(root);
    return found;
  }
  /// The first sprite under `root` that shows `frameName`.
  static engine::Node* showing(engine::Node* root, const std::string& frameName) {
    return find(root, [&](engine::Node* n) { return shows(n, frameName); });
  }
  static engine::Node* named(engine::Node* root, const std::string& name) {
    return find(root, [&](engine::Node* n) { return n->getName() == name; });
  }
  /// The image item whose normal picture shows `frameName`, under `root`.
  static engine::MenuItemSprite* button(engine::Node* root, const std::string& frameName) {
    return dynamic_cast<engine::MenuItemSprite*>(find(root, [&](engine::Node* n) {
      auto* item = dynamic_cast<engine::MenuItemSprite*>(n);
      return item != nullptr && shows(item->getNormalImage(), frameName);
    }));
  }
  /// A label under `root` whose whole text is `text`.
  static engine::Label* labelWithText(engine::Node* root, const std::string& text) {
    return dynamic_cast<engine::Label*>(find(root, [&](engine::Node* n) {
      auto* label = dynamic_cast<engine::Label*>(n);
      return label != nullptr && label->getString() == text;
    }));
  }
  /// The texts of the message boxes under `root`, depth first.
  static std::vector<std::string> messageTexts(engine::Node* root) {
    std::vector<std::string> texts;
    for (engine::Node* box :
         findAll(root, [](engine::Node* n) { return dynamic_cast<MessageLayer*>(n) != nullptr; })) {
      for (engine::Label* text : childrenOf<engine::Label>(box)) texts.push_back(text->getString());
    }
    return texts;
  }

  // --- touching ---------------------------------------------------------------------------------
  /// Taps the centre of `node` in world space, as a finger would.
  void tapOn(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
  }
  /// Taps the image item showing `frameName` under the lobby layer.
  void tapButton(const std::string& frameName) {
    engine::MenuItemSprite* item = button(lobby_, frameName);
    ASSERT_NE(item, nullptr) << frameName;
    tapOn(item);
  }

  // --- what was sent ----------------------------------------------------------------------------
  /// The lobby envelopes of `type` handed to the host.
  [[nodiscard]] std::vector<protocol::MMessageWrapper> sentOfType(int type) const {
    std::vector<protocol::MMessageWrapper> found;
    for (const protocol::MMessageWrapper& envelope : sent()) {
      if (envelope.messagetype() == type) found.push_back(envelope);
    }
    return found;
  }
};

}  // namespace lobby_test
