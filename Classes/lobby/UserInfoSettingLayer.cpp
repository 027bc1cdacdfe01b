// The profile tab.
#include "lobby/UserInfoSettingLayer.h"

#include <cstdio>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameUtils.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "lobby/LobbyFrame.h"

namespace {

// Frame names for the avatar by sex. These are not the pictures on the two sex buttons, which
// buildContent names itself.
constexpr const char* kBoyPicture = "icon_boy.png";
constexpr const char* kGirlPicture = "icon_girl.png";
constexpr const char* kMarkPicture = "xuanze.png";
constexpr const char* kNicknameUpdated = "昵称更新成功！";
constexpr const char* kRefused = "对不起，您输入的昵称包含敏感关键字，更新失败！";
// Added to the tapped button's own position, so the mark sits 40 right of and 20 below the centre
// of whichever button is chosen.
const engine::Vec2 kMarkOffset{40.f, -20.f};
const engine::Size kFigureBox{300.f, 40.f};
// Goes out in the sex field of a nickname change. onChangeProfileResult returns before reading the
// sex of such a result, so a -1 sent back cannot reach the player record.
constexpr int kNoSexChange = -1;  // the sex of a nickname change: no change

// sex 0 is the boy; every other value the girl.
bool isBoy(int sex) {
  return sex == 0;
}

// Shared by buildContent, showSex and onAvatarChange, so a replaced avatar lands exactly where the
// old one stood.
engine::Vec2 avatarPosition() {
  return VisibleRect::left() + engine::Vec2(230.f, 100.f);
}

// part / whole x 100 in single precision, 0 for no games.
float percentOf(int64_t part, int64_t whole) {
  // The zero test keeps a player with no games from dividing by zero. The quotient is taken first
  // and then scaled: 3 of 8 games gives 0.375, then 37.5, shown as 37.50.
  return whole == 0 ? 0.f : static_cast<float>(part) / static_cast<float>(whole) * 100.f;
}

}  // namespace

UserInfoSettingLayer* UserInfoSettingLayer::create(int callerId) {
  auto* tab = new UserInfoSettingLayer();
  // The result of initTab goes along with the new tab, so a tab whose setup failed is not handed
  // out as a working one.
  return engine::autoreleaseIfInitialised(tab, tab->initTab(callerId, kTabProfile));
}

void UserInfoSettingLayer::buildContent() {
  const SPlayerinfo& player = *DataManager::sharedDataManager()->getPlayerinfo();
  engine::Menu* menu = lobbyframe::addMenu(this, 11);
  // showSex finds the two sex buttons through this tag; without it neither the mark nor its
  // position could be worked out.
  menu->setTag(kMenuTag);

  const engine::Vec2 avatarAt = avatarPosition();

  const auto addSexButton = [this, menu](int tag, const char* picture, const engine::Vec2& at,
                                         int sex) {
    // The sex is captured by value, because the handler runs long after this lambda's arguments
    // are gone.
    engine::MenuItemSprite* button =
        lobbyframe::createButton(picture, "", "", [this, sex](engine::Ref*) { onSexChange(sex); });
    button->setTag(tag);
    button->setPosition(at);
    menu->addChild(button);
  };
  addSexButton(kBoyTag, "icon_boys.png", avatarAt + engine::Vec2(-80.f, -170.f), 0);
  addSexButton(kGirlTag, "icon_giles.png", avatarAt + engine::Vec2(80.f, -170.f), 1);

  engine::Sprite* landlord = engine::Sprite::createWithSpriteFrameName("dizhu.png");
  landlord->setPosition(VisibleRect::center() + engine::Vec2(300.f, -50.f));
  addChild(landlord, 10);
  // Must come after both sex buttons are in the menu, since showSex reads the position of the
  // chosen one. It also adds the first avatar, so nothing else here creates it.
  showSex(player.sex);

  engine::Label* caption = lobbyframe::createBoxLabel("昵　称：", 32.f, engine::Size(600.f, 40.f));
  caption->setPosition(VisibleRect::center() + engine::Vec2(150.f, 180.f));
  addChild(caption, 2);
  engine::extension::EditBox* nickname = lobbyframe::createEditBox(
      engine::Size(300.f, 72.f), engine::Rect(40.f, 35.f, 8.f, 4.f), 28.f, 16, this);
  nickname->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  nickname->setPosition(VisibleRect::center() + engine::Vec2(-10.f, 180.f));
  nickname->setFontColor(lobbyframe::kTextColour);
  nickname->setPlaceholderFontColor(lobbyframe::kTextColour);
  nickname->setText(player.nickname);
  // The tag is how onNicknameChange gets the box back; the pointer itself is not kept.
  addChild(nickname, 11, kNicknameBoxTag);
  engine::MenuItemSprite* change =
      lobbyframe::createButton("btn_changeprofile.png", "btn_changeprofile_hover.png", "",
                               [this](engine::Ref*) { onNicknameChange(); });
  change->setName(kChangeButtonName);
  change->setPosition(VisibleRect::center() + engine::Vec2(400.f, 180.f));
  menu->addChild(change);

  // One buffer for each figure, in the order of kFigureNames and of the heights below. snprintf
  // cuts a longer text at 127 bytes instead of running over.
  char texts[5][128];
  std::snprintf(texts[0], sizeof texts[0], "土豪金：%lld", static_cast<long long>(player.score));
  std::snprintf(texts[1], sizeof texts[1], "级　别：%s",
                GameUtils::caclLevel(static_cast<long long>(player.score)).c_str());
  // The percent sign at the end is the full-width character, not the ASCII one, so it is plain
  // text to snprintf and needs no doubling.
  std::snprintf(texts[2], sizeof texts[2], "胜　率：%.2f％",
                static_cast<double>(percentOf(player.wincount, player.totalcount)));
  std::snprintf(texts[3], sizeof texts[3], "逃跑率：%.2f％",
                static_cast<double>(percentOf(player.runcount, player.totalcount)));
  std::snprintf(texts[4], sizeof texts[4], "序　号：%lld", static_cast<long long>(player.userid));
  // Rows 80 apart, top to bottom. A new figure needs an entry here, in texts and in kFigureNames,
  // and a higher loop bound.
  const float heights[5] = {110.f, 30.f, -50.f, -130.f, -210.f};
  for (int i = 0; i < 5; ++i) {
    engine::Label* figure = lobbyframe::createBoxLabel(texts[i], 32.f, kFigureBox);
    figure->setName(kFigureNames[i]);
    figure->setPosition(VisibleRect::center() + engine::Vec2(0.f, heights[i]));
    addChild(figure, 2);
  }
}

// Can be called repeatedly: the old mark and avatar are removed by tag before new ones are added,
// so there is never a second of either from here.
void UserInfoSettingLayer::showSex(int sex) {
  removeChildByTag(kMarkTag, true);
  engine::Node* menu = getChildByTag(kMenuTag);
  engine::Node* button =
      menu != nullptr ? menu->getChildByTag(isBoy(sex) ? kBoyTag : kGirlTag) : nullptr;
  // With no button there is no mark, but the avatar below is still replaced.
  if (button != nullptr) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(kMarkPicture);
    mark->setPosition(button->getPosition() + kMarkOffset);
    addChild(mark, 12, kMarkTag);
  }
  removeChildByTag(kAvatarTag, true);
  engine::Sprite* avatar =
      engine::Sprite::createWithSpriteFrameName(isBoy(sex) ? kBoyPicture : kGirlPicture);
  avatar->setPosition(avatarPosition());
  addChild(avatar, 5, kAvatarTag);
}

void UserInfoSettingLayer::onSexChange(int sex) {
  lobbyframe::playOk();
  // The current nickname goes along unchanged, because sendChange always fills the nickname field.
  // The icons stay as they are until the result arrives.
  sendChange(kChangeSex, DataManager::sharedDataManager()->getPlayerinfo()->nickname, sex);
  doLoading();
}

void UserInfoSettingLayer::onNicknameChange() {
  auto* box = getChildByTag<engine::extension::EditBox*>(kNicknameBoxTag);
  if (box == nullptr) return;
  // The text is sent as typed, even when empty or unchanged; the record keeps the old nickname
  // until the server accepts the new one.
  sendChange(kChangeNickname, box->getText(), kNoSexChange);
}

void UserInfoSettingLayer::sendChange(int kind, const std::string& nickname, int sex) {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MProfileChange);
  protocol::MProfileChange* change = envelope->mutable_profilechange();
  change->set_userid(DataManager::sharedDataManager()->getPlayerinfo()->userid);
  change->set_nickname(nickname);
  change->set_sex(sex);
  // Set before sending, so the result finds the kind of change it answers. There is one slot: a
  // second change sent before the first result replaces the kind.
  m_iPendingChange = kind;
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

void UserInfoSettingLayer::onChangeProfileResult(const protocol::MProfileChangeResult& result) {
  const int pending = m_iPendingChange;
  // The login-settings tab sends the same kind of message, so a result alone does not prove that
  // this tab asked for anything.
  if (pending == kChangeNone) {
    engine::log("profile: a profile result with no change pending is dropped");
    return;
  }
  // Cleared before success is looked at, so a refusal also ends the wait and a repeated result is
  // dropped by the test above.
  m_iPendingChange = kChangeNone;
  removeLoading();
  SPlayerinfo* player = DataManager::sharedDataManager()->getPlayerinfo();
  // A refusal leaves the player record, the mark and the avatar untouched, so the tab still shows
  // the last accepted state.
  if (!result.success()) {
    MessageLayer* box = MessageLayer::create();
    box->setMessage(kRefused, nullptr, nullptr, nullptr);
    addChild(box);
    return;
  }
  // An absent or empty nickname keeps the old one. This runs for both kinds of change, since a sex
  // change carries the nickname too.
  if (result.has_nickname() && !result.nickname().empty()) player->nickname = result.nickname();
  if (pending == kChangeNickname) {
    MessageLayer* box = MessageLayer::create();
    box->setMessage(kNicknameUpdated, nullptr, nullptr, nullptr);
    addChild(box);
    return;
  }
  if (result.has_sex()) player->sex = result.sex();
  // Draws from the record rather than the result, so a result without a sex simply redraws the
  // current choice.
  showSex(player->sex);
}

void UserInfoSettingLayer::onAvatarChange(const std::string& picture) {
  // A picture of exactly kMaxAvatarBytes still passes. The test comes first, so a refused picture
  // changes neither the local avatar nor the server's.
  if (picture.empty() || picture.size() > DataManager::kMaxAvatarBytes) {
    engine::log("profile: a new picture of %zu bytes is refused (1 to %zu)", picture.size(),
                DataManager::kMaxAvatarBytes);
    return;
  }
  DataManager* data = DataManager::sharedDataManager();
  // Must precede getAvatarTexture below, which is asked for the texture of the new picture.
  data->generateAvatar(picture);
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MUpdateAvatar);
  protocol::MUpdateAvatar* upload = envelope->mutable_updateavatar();
  upload->set_userid(data->getPlayerinfo()->userid);
  upload->set_avatar(picture);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);

  // The avatar shows the new picture at the size of the icon it replaces.
  auto* avatar = getChildByTag<engine::Sprite*>(kAvatarTag);
  engine::Texture2D* texture = data->getAvatarTexture();
  // The upload has already gone by now; only the display is skipped, and the old icon stays.
  if (avatar == nullptr || texture == nullptr) return;
  // Read before removeChild, which may free the sprite.
  const engine::Size icon = avatar->getContentSize();
  removeChild(avatar, true);
  engine::Sprite* shown = engine::Sprite::createWithTexture(texture);
  // A side of zero gives no usable scale, so the picture then keeps its own size.
  if (icon.width > 0.f && icon.height > 0.f) lobbyframe::scaleTo(shown, icon.width, icon.height);
  shown->setPosition(avatarPosition());
  // The same tag and z order as in showSex, so the next sex change or picture finds this sprite
  // and replaces it.
  addChild(shown, 5, kAvatarTag);
}

void UserInfoSettingLayer::onAvatarSelected(const std::string&) {}

// The nickname is read from the box when the change button is tapped, so the end of editing needs
// no action.
void UserInfoSettingLayer::editBoxReturn(engine::extension::EditBox*) {}
