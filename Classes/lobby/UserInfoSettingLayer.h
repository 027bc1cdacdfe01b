// The profile tab (tab 1 of the user-info frame, screen id 115): the player's figures (coins,
// rank title, win and run-away rates, user id), the sex chosen by tapping the boy or the girl
// icon, and the nickname with its change button. Each change is one MProfileChange; its result
// updates the player record and the icons. A new picture the host reports is uploaded with
// MUpdateAvatar and shown. Engine thread only.
#pragma once

#include <string>

#include "engine/extension/EditBox.h"
#include "lobby/BaseInfoLayer.h"

namespace protocol {
class MProfileChangeResult;
}

class UserInfoSettingLayer : public BaseInfoLayer, public engine::extension::EditBoxDelegate {
 public:
  static constexpr int kMenuTag = 1303;
  static constexpr int kAvatarTag = 1305;
  static constexpr int kBoyTag = 1001;
  static constexpr int kGirlTag = 1002;
  static constexpr int kMarkTag = 1003;
  static constexpr int kNicknameBoxTag = 2004;
  /// The change waiting for its result.
  static constexpr int kChangeNone = 0;
  static constexpr int kChangeSex = 1;
  static constexpr int kChangeNickname = 2;
  /// Node name of the nickname's change button.
  static constexpr const char* kChangeButtonName = "changeNickname";
  /// Node names of the five figure labels, top to bottom.
  static constexpr const char* kFigureNames[] = {"coins", "level", "winRate", "runRate", "userId"};

  /// The tab of a frame opened from the screen tagged `callerId` (z order 2, tag 115).
  static UserInfoSettingLayer* create(int callerId);

  /// The lobby server's verdict on the change sent from this tab. Read only while a change is
  /// pending (anything else is logged and dropped); only the fields it carries are kept.
  void onChangeProfileResult(const protocol::MProfileChangeResult& result);
  /// The host's new picture: becomes the avatar, is uploaded and shown. Bytes that are empty
  /// or too large are refused with a log line.
  void onAvatarChange(const std::string& picture);
  /// The host's path of a chosen picture: nothing to do.
  void onAvatarSelected(const std::string& path);

  /// What the buttons do: sex 0 (boy) or 1 (girl), and the nickname of box 2004.
  void onSexChange(int sex);
  void onNicknameChange();

  [[nodiscard]] int getPendingChange() const { return m_iPendingChange; }

  void editBoxReturn(engine::extension::EditBox* box) override;

 protected:
  UserInfoSettingLayer() = default;
  void buildContent() override;

 private:
  /// Puts the selection mark at the button of `sex` and the matching avatar picture.
  void showSex(int sex);
  void sendChange(int kind, const std::string& nickname, int sex);

  int m_iPendingChange = kChangeNone;
};
