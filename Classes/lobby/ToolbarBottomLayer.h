// The lobby's bottom toolbar over the hall and the room lists: the player's picture and name
// (leading to the account screens), the coin count with the charge button, and the version text.
// The lobby scene reaches it as the screen's child tagged 105 (LobbyToolbar) to show a spinner
// in place of the charge icon while a payment runs and to redraw the coins. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/LobbyToolbar.h"
#include "engine/scene/Layer.h"

class MainScene;

namespace engine {
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine
namespace protocol {
class MNoticeCreateResponse;
}

class ToolbarBottomLayer : public engine::Layer, public LobbyToolbar {
 public:
  static constexpr int kZOrder = 3;
  /// Tags inside the toolbar: the coins button in the menu, and in it the coin label, the
  /// charge icon and the spinner.
  static constexpr int kCoinsButtonTag = 4;
  static constexpr int kCoinLabelTag = 3;
  static constexpr int kChargeIconTag = 20;
  static constexpr int kSpinnerTag = 118;
  /// Z order and tag of the goods popup it opens.
  static constexpr int kPopupZOrder = 890;
  static constexpr int kGoodsTag = 231;
  /// The paid broadcast: what it costs, the coins it needs, and the text it posts.
  static constexpr int64_t kBroadcastFee = 100;
  static constexpr int64_t kBroadcastMinimumCoins = 3000000;
  static constexpr const char* kBroadcastText = "我有游戏币要出售，有需要的就到5173平台上来交易。";
  /// The status of a notice-create answer that says the notice was posted.
  static constexpr int kNoticePosted = 0;
  /// Node name of the broadcast button, which is built hidden.
  static constexpr const char* kBroadcastName = "broadcast";

  /// A toolbar with z order 3 and tag 105. Never null.
  static ToolbarBottomLayer* create();
  bool init() override;
  /// Builds the bar the first time it enters the stage.
  void onEnter() override;

  /// Hides the charge icon, shows a spinner in its place and disables the coins button. A
  /// second call while the spinner shows changes nothing.
  void disableButton();
  /// Removes the spinner, shows the charge icon again and enables the coins button.
  void enableButton();
  /// Rewrites the coin label from the own player's coins.
  void refreshCoin();

  // LobbyToolbar
  void refreshCoins() override { refreshCoin(); }
  void enableButtons() override { enableButton(); }
  void disableButtons() override { disableButton(); }

  /// The taps, callable by tests and scripts as a tap calls them.
  void onAvatar(engine::Ref* sender);
  void onCoins(engine::Ref* sender);
  void onBroadcast(engine::Ref* sender);
  /// The server's verdict on the broadcast this toolbar sent: only a posted notice takes the
  /// fee and says so; a verdict nobody here waits for is logged and ignored.
  void onNoticeCreated(const protocol::MNoticeCreateResponse& answer);

  [[nodiscard]] bool isSpinnerShown() const { return m_pSpinner != nullptr; }
  [[nodiscard]] bool isBroadcastPending() const { return m_bBroadcastPending; }

 protected:
  ToolbarBottomLayer() = default;

 private:
  [[nodiscard]] MainScene* lobbyScene() const;
  void addAvatarButton();
  void addCoinsButton();
  void addBroadcastButton();
  void showMessage(const std::string& text);

  engine::Menu* m_pMenu = nullptr;             // child
  engine::Sprite* m_pChargeIcon = nullptr;     // inside the coins button
  engine::Label* m_pCoinLabel = nullptr;       // inside the coins button
  engine::Sprite* m_pSpinner = nullptr;        // inside the coins button while shown, else null
  engine::MenuItem* m_pCoinsButton = nullptr;  // in the menu
  bool m_bBuilt = false;
  bool m_bBroadcastPending = false;  // a broadcast went out and its verdict has not come back
};
