// The login-settings tab (tab 0 of the user-info frame, screen id 123). What it offers depends
// on the account: a WeChat account binds a phone number with an SMS code, a phone account sets
// its login password, any other account binds WeChat as its login when WeChat is installed, or
// else upgrades to a phone account (number, SMS code and a password). Every change is one
// MProfileChange; its result is shown in a message box and, on success, the new account data is
// kept in the player record and the stored settings.
//
// The SMS code is compared with the one the lobby server answered and is never logged or
// stored; the tab remembers the number a code was asked for and binds no other number with it.
// Engine thread only.
#pragma once

#include <string>

#include "engine/extension/EditBox.h"
#include "lobby/BaseInfoLayer.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine
namespace protocol {
class MProfileChangeResult;
}

class UserLoginSettingLayer : public BaseInfoLayer, public engine::extension::EditBoxDelegate {
 public:
  /// Tags of the edit boxes.
  static constexpr int kPhoneBoxTag = 1311;
  static constexpr int kPasswordBoxTag = 1313;
  static constexpr int kConfirmBoxTag = 1314;
  static constexpr int kCodeBoxTag = 1315;
  /// Seconds before another code may be asked for.
  static constexpr int kCountdownSeconds = 60;
  /// Which change was sent last (picks the texts of its result).
  static constexpr int kChangeUpgrade = 0;  ///< to a phone account: number, code and password
  static constexpr int kChangeBindPhone = 1;
  static constexpr int kChangePassword = 2;
  static constexpr int kChangeBindWeixin = 3;
  /// Node names of the buttons (a host or test finds them by name).
  static constexpr const char* kVerifyButtonName = "verify";
  static constexpr const char* kSubmitButtonName = "submit";
  static constexpr const char* kWeixinButtonName = "weixin";

  /// The tab of a frame opened from the screen tagged `callerId` (z order 2, tag 115).
  static UserLoginSettingLayer* create(int callerId);

  /// The lobby server's verdict on the change sent from this tab. Read only while a change is
  /// pending (anything else is logged and dropped); the pending change is then settled.
  void onChangeProfileResult(const protocol::MProfileChangeResult& result);
  /// The host's WeChat credential for binding: sends the WeChat binding.
  void onWeixinLogin(const std::string& credential);
  /// OK of the success box: stops the countdown (the verify button works again at once) and
  /// builds the tab again for the new account state.
  void onMessageOk(engine::Node* node, void* data);
  /// Shows a message box with `text` (no callback) on the tab.
  void showTip(const char* text);

  /// What the tab's buttons do (the buttons call these).
  void onVerify();
  void onBindPhone();
  void onSetPassword();
  void onUpgrade();
  void onBindWeixin();

  [[nodiscard]] int getCountdown() const { return m_iCountdown; }
  /// The kind of the change waiting for its result, or -1 when none is.
  [[nodiscard]] int getPendingChange() const { return m_bPending ? m_iPendingChange : -1; }

  void editBoxReturn(engine::extension::EditBox* box) override;

 protected:
  UserLoginSettingLayer() = default;
  void buildContent() override;

 private:
  void buildWeixinAccount(engine::Menu* menu);
  void buildMobileAccount(engine::Menu* menu);
  void buildOtherAccount(engine::Menu* menu, bool weixinInstalled);
  /// The phone box and the code box with its caption and verify button, at heights `phoneY`,
  /// `codeY` from the visible left middle (the phone caption is the caller's).
  void addPhoneAndCode(engine::Menu* menu, float phoneY, float codeY);
  /// A password box and its caption.
  void addPasswordBox(int tag, const char* caption, float y);
  /// A submit button (label "C") at `y` with `action`.
  void addSubmitButton(engine::Menu* menu, float y, void (UserLoginSettingLayer::*action)());
  /// The text of the box tagged `tag`; false when the box is missing.
  bool boxText(int tag, std::string& text) const;
  /// The phone box's number when it is 11 digits and the code matches the one the server sent
  /// for that number; otherwise a tip and false.
  bool checkNumberAndCode(std::string& number);
  /// The password of box 1313 when it has 3..20 bytes and box 1314 repeats it; else a tip.
  bool checkNewPassword(std::string& password);
  void countdownStep();
  void stopCountdown();
  void sendChange(int kind, const std::string& nickname, const std::string& username,
                  const std::string& password, const std::string& mobile);
  /// Keeps what a successful result carries (only its non-empty fields).
  void keepAccount(const protocol::MProfileChangeResult& result);

  engine::MenuItemSprite* m_pVerifyButton = nullptr;  // owned by the tab's menu
  engine::Label* m_pVerifyLabel = nullptr;            // owned by the button
  int m_iCountdown = 0;  // seconds before another code may be asked for; 0: may ask now
  int m_iPendingChange = kChangeUpgrade;
  bool m_bPending = false;    // a change was sent and its result has not come
  std::string m_sCodeNumber;  // the number the last code was asked for
};
