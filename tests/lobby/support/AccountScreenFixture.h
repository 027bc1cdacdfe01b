// The fixture of the account and offer screens' tests: the lobby scene fixture with the lobby's
// screens registered, a bare hall shown (a layer tagged as the hall, without the real hall's
// toolbars, requests and daily gift, so each test sees only the screen it opens), every picture those screens draw cached at a
// known size (so their buttons can be tapped and their panels measured), a logged-in player,
// and helpers that open a screen, find and tap nodes, type into boxes and read what was sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/MessageLayer.h"
#include "engine/extension/EditBox.h"
#include "engine/label/Label.h"
#include "engine/scene/Layer.h"
#include "lobby/LobbyRegistration.h"
#include "tests/core/support/LobbySceneFixture.h"

namespace lobby_test {

/// Sizes of the pictures (points) the tests measure by.
inline constexpr float kTabStripWidth = 1000.f;
inline constexpr float kTabStripHeight = 580.f;
inline constexpr float kBackgroundWidth = 800.f;
inline constexpr float kBackgroundHeight = 600.f;
inline constexpr float kBackWidth = 120.f;
inline constexpr float kBackHeight = 70.f;
/// The player every test starts logged in as.
inline constexpr int64_t kUserId = 1000123;

class AccountScreenTest : public testing_support::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    registerLobby(*ScreenRegistry::getInstance());
    ScreenRegistry::getInstance()->registerScreen(MainScene::kScreenHall, [](int) {
      engine::Layer* hall = engine::Layer::create();
      hall->setTag(MainScene::kScreenHall);
      return hall;
    });
    struct SFrame {
      const char* name;
      int width;
      int height;
    };
    const SFrame frames[] = {
        {"table_bk.png", 800, 600},
        {"tab_bk.png", 1000, 580},
        {"btn_t_back.png", 120, 70},
        {"btn_t_back_hover.png", 120, 70},
        {"tab.png", 200, 80},
        {"tabs.png", 200, 80},
        {"a_login_setting.png", 150, 40},
        {"a_yonghuxinxi.png", 150, 40},
        {"a_gamerecord.png", 150, 40},
        {"editbox_bk.png", 88, 74},
        {"btn_yellow1_.png", 160, 70},
        {"btn_yellow1_s.png", 160, 70},
        {"btn_yellow.png", 240, 80},
        {"btn_yellow_s.png", 240, 80},
        {"icon_boy.png", 180, 180},
        {"icon_girl.png", 180, 180},
        {"icon_boys.png", 90, 90},
        {"icon_giles.png", 90, 90},
        {"dizhu.png", 300, 360},
        {"xuanze.png", 40, 40},
        {"btn_changeprofile.png", 160, 70},
        {"btn_changeprofile_hover.png", 160, 70},
        {"btn_prev.png", 160, 70},
        {"btn_prev_hover.png", 160, 70},
        {"btn_prev_disable.png", 160, 70},
        {"btn_next.png", 160, 70},
        {"btn_next_hover.png", 160, 70},
        {"btn_next_disable.png", 160, 70},
        {"profileline.png", 1000, 4},
        {"coin.png", 60, 50},
        {"coin_lose.png", 60, 50},
        {"caifubang_1.png", 150, 40},
        {"caifubang_2.png", 150, 40},
        {"caifubang_3.png", 150, 40},
        {"line.png", 500, 4},
        {"caifuselect.png", 500, 100},
        {"xuhao.png", 60, 60},
        {"xuhao_s.png", 60, 60},
        {"douzi.png", 48, 48},
        {"youxixinxi.png", 240, 60},
        {"nomsg.png", 300, 200},
        {"chuji.png", 100, 100},
        {"hilitecolor.png", 8, 8},
        {"title_huodong.png", 240, 60},
        {"icon_xiangqing.png", 60, 60},
        {"bun_lijilingqu.png", 180, 70},
        {"bun_lijilingqu_s.png", 180, 70},
        {"bun_chakan.png", 180, 70},
        {"good_arrow.png", 60, 40},
        {"btn_good.png", 300, 120},
        {"btn_good_hover.png", 300, 120},
        {"good_coin1.png", 100, 100},
        {"good_coin2.png", 100, 100},
        {"good_coin3.png", 100, 100},
        {"good_coin4.png", 100, 100},
        {"goodcoin.png", 100, 100},
        {"num_add.png", 60, 60},
        {"num_add_hover.png", 60, 60},
        {"num_del.png", 60, 60},
        {"num_del_hover.png", 60, 60},
        {"btn_bwithdraw.png", 240, 80},
        {"btn_bwithdraw_hover.png", 240, 80},
    };
    for (const SFrame& f : frames) frame(f.name, f.width, f.height);
    SPlayerinfo* self = player();
    self->userid = kUserId;
    self->username = "来宾7";
    self->nickname = "阿七";
    self->score = 5000;
    lobby_->enterLayer(MainScene::kScreenHall);
    endSlides();
    clearLog();
  }

  /// Opens screen `id` from the hall and lets the slide end; the screen as `T` (null when the
  /// current screen is not one).
  template <typename T>
  T* open(int id) {
    lobby_->enterLayer(id);
    endSlides();
    return dynamic_cast<T*>(lobby_->getCurrentLayer());
  }
  template <typename T>
  T* current() const {
    return dynamic_cast<T*>(lobby_->getCurrentLayer());
  }

  /// The first node named `name` under `root` (depth first), or null.
  static engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
      if (engine::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
  }
  /// The first label under `root` whose text is `text`, or null.
  static engine::Label* findText(engine::Node* root, const std::string& text) {
    auto* label = dynamic_cast<engine::Label*>(root);
    if (label != nullptr && label->getString() == text) return label;
    for (engine::Node* child : root->getChildren()) {
      if (engine::Label* found = findText(child, text)) return found;
    }
    return nullptr;
  }
  /// Taps the centre of `node` where it is drawn.
  void tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
  }
  void tapNamed(engine::Node* root, const std::string& name) {
    engine::Node* node = findNamed(root, name);
    ASSERT_NE(node, nullptr) << name;
    tapNode(node);
  }
  /// Puts `text` into the edit box tagged `tag` under `screen` as the keyboard would.
  static void typeInto(engine::Node* screen, int tag, const std::string& text) {
    auto* box = dynamic_cast<engine::extension::EditBox*>(screen->getChildByTag(tag));
    ASSERT_NE(box, nullptr) << "no edit box " << tag;
    box->typeText(text);
    box->pressReturn();
  }
  /// The text of the message box shown under `parent`, or "" without one.
  static std::string messageText(engine::Node* parent) {
    engine::Node* box = parent->getChildByTag(MessageLayer::kTag);
    if (box == nullptr) return "";
    for (engine::Node* child : box->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
  }

  /// The lobby envelopes of `type` sent so far.
  [[nodiscard]] std::vector<protocol::MMessageWrapper> sentOfType(int type) const {
    std::vector<protocol::MMessageWrapper> found;
    for (const protocol::MMessageWrapper& envelope : sent()) {
      if (envelope.messagetype() == type) found.push_back(envelope);
    }
    return found;
  }
  /// The string commands sent to the host, as "<name> <args>".
  [[nodiscard]] std::vector<std::string> commands() const {
    std::vector<std::string> found;
    const std::string prefix = "callLocalString ";
    for (const std::string& line : bridge_->getLines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    }
    return found;
  }
  /// Fails when a log line holds `secret`.
  void expectNotLogged(const std::string& secret) const {
    for (const std::string& line : logLines()) {
      EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
    }
  }
};

}  // namespace lobby_test
