// The login-settings tab: its three account views, the SMS countdown and the account changes.
#include "lobby/UserLoginSettingLayer.h"

#include <string_view>

#include "MasterMessage.pb.h"
#include "core/AccountMask.h"
#include "core/DataManager.h"
#include "core/FunctionFactory.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/storage/UserDefault.h"
#include "lobby/LobbyFrame.h"

namespace {

using engine::extension::EditBox;

// schedule and unschedule must name the same key, or the one-second callback would keep running
// after the count reaches zero.
constexpr const char* kCountdownKey = "countdown";
constexpr const char* kButtonFont = "user.fnt";
// Glyphs of the button font: the submit label, the verify label, the countdown's prefix.
constexpr const char* kSubmitGlyph = "C";
constexpr const char* kVerifyGlyph = "D";
// Put in front of the seconds left, so 42 seconds is the string "E42" in the button font.
constexpr const char* kCountdownGlyph = "E";

// The account kind is read from the start of the user name. These two prefixes choose the view in
// buildContent, and the mobile one is also put in front of the number in onUpgrade.
constexpr std::string_view kWeixinPrefix = "微信";
constexpr std::string_view kMobilePrefix = "手机";
// Marks a user name sent to the server as a WeChat credential; the bare credential follows
// directly after it.
constexpr const char* kWeixinCredentialPrefix = "微信认证";

constexpr std::size_t kPhoneDigits = 11;
constexpr std::size_t kMinPassword = 3;
constexpr std::size_t kMaxPassword = 20;
constexpr int kBoxMaxLength = 16;
const engine::Rect kBoxInsets{40.f, 35.f, 8.f, 4.f};
const engine::Size kWideBox{400.f, 72.f};
const engine::Size kCodeBox{190.f, 72.f};
const engine::Size kFieldBox{300.f, 40.f};
const engine::Size kTitleBox{600.f, 60.f};
const engine::Size kOtherTitleBox{700.f, 60.f};

constexpr const char* kTipPhone = "请输入有效的手机号码";
constexpr const char* kTipCode = "请输入有效验证码";
constexpr const char* kTipShortPassword = "登录密码至少需要3个字符";
constexpr const char* kTipLongPassword = "输入的登录密码太长";
constexpr const char* kTipPasswordsDiffer = "两次密码不相同";

// The texts of a result, by the kind of change sent: success, failure.
struct SResultTexts {
  const char* success;
  const char* failure;
};
// Indexed directly by the kind of change, so the rows must stay in the order of the kChange values
// from kChangeUpgrade to kChangeBindWeixin. A new kind needs a row here and a wider range test in
// onChangeProfileResult.
constexpr SResultTexts kResultTexts[] = {
    {"你已经升级为手机用户,可以通过手机号码和密码登陆游戏了！",
     "手机号码已经被其他用户设置为登陆账号！"},
    {"绑定手机号码成功！", "手机号码已经绑定过！"},
    {"密码修改成功！", "密码无效！"},
    {"你已经升级为微信用户,可以通过微信登陆游戏了！", "微信用户已经绑定过！"},
};
constexpr SResultTexts kOtherResultTexts{"信息修改成功！", "失败了,请联系管理人员！"};

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Exactly eleven ASCII digits. A country code with a plus sign, a space or a dash makes the number
// invalid, and so does an empty box.
bool isPhoneNumber(const std::string& text) {
  if (text.size() != kPhoneDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An account name as a log line may show it: a phone account's number and a credential never.
std::string accountForLog(const std::string& username, const std::string& password) {
  // Tested before the mask, so a phone account is logged as its prefix and a fixed word, with no
  // digit of the number. Other names go through AccountMask together with the password.
  if (startsWith(username, kMobilePrefix)) return std::string(kMobilePrefix) + "<number>";
  return AccountMask::mask(username, password);
}

engine::Vec2 fromLeft(float x, float y) {
  return VisibleRect::left() + engine::Vec2(x, y);
}

}  // namespace

UserLoginSettingLayer* UserLoginSettingLayer::create(int callerId) {
  auto* tab = new UserLoginSettingLayer();
  return engine::autoreleaseIfInitialised(tab, tab->initTab(callerId, kTabLoginSettings));
}

// --- content ------------------------------------------------------------------------------------

void UserLoginSettingLayer::buildContent() {
  // This runs again after a successful change, and not every view has a verify button. Clearing
  // both pointers keeps the countdown methods, which test for null, from using a label of the
  // earlier view.
  m_pVerifyButton = nullptr;
  m_pVerifyLabel = nullptr;
  engine::Menu* menu = lobbyframe::addMenu(this, 11);
  // The host answers in text: anything but exactly "true" counts as not installed. Only the view
  // for other accounts uses the answer.
  const bool weixinInstalled =
      fn::FunctionFactory::getInstance()->invoke("weixin", "checkInstalled") == "true";
  // The prefix tests are made here, not through the client state's, which log the name.
  const std::string& username = DataManager::sharedDataManager()->getPlayerinfo()->username;
  // The view follows the user name in the player record, which keepAccount has updated by the time
  // of a rebuild. An upgraded account therefore moves from the last view to the mobile one.
  if (startsWith(username, kWeixinPrefix)) {
    buildWeixinAccount(menu);
  } else if (startsWith(username, kMobilePrefix)) {
    buildMobileAccount(menu);
  } else {
    buildOtherAccount(menu, weixinInstalled);
  }
}

void UserLoginSettingLayer::buildWeixinAccount(engine::Menu* menu) {
  engine::Label* caption = lobbyframe::createBoxLabel("手机号：", 32.f, kFieldBox);
  caption->setPosition(fromLeft(220.f, 130.f));
  addChild(caption, 11);
  const std::string mobile = DataManager::getStoredMobile();
  // With a number already stored the view is read-only: it shows the number and returns before any
  // box, verify button or submit button is made.
  if (!mobile.empty()) {
    engine::Label* title = lobbyframe::createBoxLabel("微信登录用户", 40.f, kTitleBox);
    title->setPosition(VisibleRect::center() + engine::Vec2(0.f, 240.f));
    addChild(title, 11);
    engine::Label* number = lobbyframe::createBoxLabel(mobile, 32.f, kFieldBox);
    number->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    number->setPosition(fromLeft(250.f, 130.f));
    addChild(number, 11);
    return;
  }
  engine::Label* title = lobbyframe::createBoxLabel("微信用户可绑定手机号码", 40.f, kTitleBox);
  title->setPosition(VisibleRect::center() + engine::Vec2(0.f, 240.f));
  addChild(title, 11);
  // The phone box shares the height 130 with the caption placed above, so the two stand on one
  // line.
  addPhoneAndCode(menu, 130.f, 30.f);
  addSubmitButton(menu, -150.f, &UserLoginSettingLayer::onBindPhone);
}

// Requires a user name that starts with the mobile prefix, as buildContent has checked. A name
// shorter than the prefix would make substr throw.
void UserLoginSettingLayer::buildMobileAccount(engine::Menu* menu) {
  engine::Label* title = lobbyframe::createBoxLabel("当前手机用户可设置登陆密码", 40.f, kTitleBox);
  title->setPosition(VisibleRect::center() + engine::Vec2(0.f, 220.f));
  addChild(title, 11);
  engine::Label* caption = lobbyframe::createBoxLabel("手机号：", 32.f, kFieldBox);
  caption->setPosition(fromLeft(220.f, 120.f));
  addChild(caption, 11);
  const std::string& username = DataManager::sharedDataManager()->getPlayerinfo()->username;
  // The prefix is skipped by its length in bytes, which is what substr counts, leaving just the
  // digits of the number.
  engine::Label* number =
      lobbyframe::createBoxLabel(username.substr(kMobilePrefix.size()), 32.f, kFieldBox);
  number->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  number->setPosition(fromLeft(250.f, 120.f));
  addChild(number, 11);
  addPasswordBox(kPasswordBoxTag, "密 码：", 50.f);
  addPasswordBox(kConfirmBoxTag, "确认密码：", -80.f);
  addSubmitButton(menu, -240.f, &UserLoginSettingLayer::onSetPassword);
}

void UserLoginSettingLayer::buildOtherAccount(engine::Menu* menu, bool weixinInstalled) {
  // Affects the title alone, and only when WeChat is not installed: guests and password accounts
  // get the same boxes.
  const bool guest =
      startsWith(DataManager::sharedDataManager()->getPlayerinfo()->username, "来宾") ||
      startsWith(DataManager::sharedDataManager()->getPlayerinfo()->username, "访客");
  const char* text = weixinInstalled ? "当前用户可绑定微信作为登录方式"
                     : guest         ? "当前用户为游客登录方式"
                                     : "当前用户为用户名密码登录方式";
  engine::Label* title = lobbyframe::createBoxLabel(text, 40.f, kOtherTitleBox);
  title->setPosition(VisibleRect::center() + engine::Vec2(0.f, 230.f));
  addChild(title, 11);
  // Binding WeChat replaces the whole phone form: with the app installed this view has one button
  // and no boxes, so onUpgrade cannot be reached from it.
  if (weixinInstalled) {
    engine::MenuItemSprite* weixin =
        lobbyframe::createButton("btn_wxlogin_normal.png", "btn_wxlogin_selected.png", "",
                                 [this](engine::Ref*) { onBindWeixin(); });
    weixin->setName(kWeixinButtonName);
    weixin->setPosition(VisibleRect::center());
    menu->addChild(weixin);
    return;
  }
  // Without WeChat the account can still become a phone account: number, code, password.
  engine::Label* caption = lobbyframe::createBoxLabel("手机号：", 32.f, kFieldBox);
  caption->setPosition(fromLeft(220.f, 140.f));
  addChild(caption, 11);
  addPhoneAndCode(menu, 140.f, 50.f);
  addPasswordBox(kPasswordBoxTag, "密 码：", -40.f);
  addPasswordBox(kConfirmBoxTag, "确认密码：", -130.f);
  addSubmitButton(menu, -240.f, &UserLoginSettingLayer::onUpgrade);
}

// Adds the phone row at phoneY and the code row at codeY, both measured from the left middle of
// the screen. Shared by binding and upgrading, which read the boxes back by tag through
// checkNumberAndCode.
void UserLoginSettingLayer::addPhoneAndCode(engine::Menu* menu, float phoneY, float codeY) {
  const auto addBox = [this](const engine::Size& size, int tag, const char* placeholder,
                             const engine::Vec2& at) {
    EditBox* box = lobbyframe::createEditBox(size, kBoxInsets, 28.f, kBoxMaxLength, this);
    box->setFontColor(lobbyframe::kTextColour);
    box->setPlaceholderFontColor(lobbyframe::kTextColour);
    box->setPlaceHolder(placeholder);
    box->setInputMode(EditBox::InputMode::PHONE_NUMBER);
    box->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    box->setPosition(at);
    addChild(box, 11, tag);
    return box;
  };
  EditBox* phone = addBox(kWideBox, kPhoneBoxTag, "未绑定", fromLeft(250.f, phoneY));
  // A stored number is filled in for convenience only. It still has to be verified, because
  // checkNumberAndCode compares it with the number a code was asked for.
  phone->setText(DataManager::getStoredMobile());
  engine::Label* codeCaption = lobbyframe::createBoxLabel("验证码：", 32.f, kFieldBox);
  codeCaption->setPosition(fromLeft(220.f, codeY));
  addChild(codeCaption, 11);
  addBox(kCodeBox, kCodeBoxTag, "", fromLeft(250.f, codeY));

  // Kept as a plain pointer; the menu it is added to below holds the button, and buildContent
  // resets the pointer before each new view.
  m_pVerifyButton =
      lobbyframe::createButton("btn_yellow1_.png", "btn_yellow1_s.png", "btn_yellow1_s.png",
                               [this](engine::Ref*) { onVerify(); });
  m_pVerifyButton->setName(kVerifyButtonName);
  m_pVerifyButton->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  m_pVerifyButton->setPosition(fromLeft(450.f, codeY + 5.f));
  menu->addChild(m_pVerifyButton);
  m_pVerifyLabel = engine::Label::createWithBMFont(kButtonFont, kVerifyGlyph);
  m_pVerifyLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  // Measured inside the button, as the label is its child. A button 60 high puts the label at y
  // 50.
  m_pVerifyLabel->setPosition(
      engine::Vec2(20.f, m_pVerifyButton->getContentSize().height / 2.f + 20.f));
  m_pVerifyButton->addChild(m_pVerifyLabel, 1);
  // A countdown still running from before a rebuild keeps its label.
  if (m_iCountdown > 0) m_pVerifyLabel->setString(kCountdownGlyph + std::to_string(m_iCountdown));
}

// The tag decides the role: checkNewPassword reads the boxes tagged kPasswordBoxTag and
// kConfirmBoxTag, and a view that offers a password needs both.
void UserLoginSettingLayer::addPasswordBox(int tag, const char* caption, float y) {
  engine::Label* label = lobbyframe::createBoxLabel(caption, 32.f, kFieldBox);
  label->setPosition(fromLeft(220.f, y));
  addChild(label, 11);
  EditBox* box = lobbyframe::createEditBox(kWideBox, kBoxInsets, 28.f, kBoxMaxLength, this);
  box->setFontColor(lobbyframe::kTextColour);
  box->setPlaceholderFontColor(lobbyframe::kTextColour);
  box->setPlaceHolder("未设定");
  box->setInputFlag(EditBox::InputFlag::PASSWORD);  // a credential is not shown in the clear
  box->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  box->setPosition(fromLeft(250.f, y));
  addChild(box, 11, tag);
}

// The one submit button of a view, with the action passed as a member function so that each view
// plugs in its own checks. The action is copied into the handler, since the parameter is gone when
// the tap comes.
void UserLoginSettingLayer::addSubmitButton(engine::Menu* menu, float y,
                                            void (UserLoginSettingLayer::*action)()) {
  engine::MenuItemSprite* submit =
      lobbyframe::createButton("btn_yellow.png", "btn_yellow_s.png", "btn_yellow_s.png",
                               [this, action](engine::Ref*) { (this->*action)(); });
  submit->setName(kSubmitButtonName);
  submit->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  submit->setPosition(fromLeft(250.f, y));
  engine::Label* label = engine::Label::createWithBMFont(kButtonFont, kSubmitGlyph);
  const engine::Size size = submit->getContentSize();
  // Centred across the button and 25 above its middle: a button of 200 by 80 gives (100, 65).
  label->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f + 25.f));
  submit->addChild(label, 1);
  menu->addChild(submit);
}

// --- actions ------------------------------------------------------------------------------------

bool UserLoginSettingLayer::boxText(int tag, std::string& text) const {
  auto* box = getChildByTag<EditBox*>(tag);
  // A view without this box yields false and leaves the text alone, which callers treat as nothing
  // to do. An empty box is still true, with an empty text.
  if (box == nullptr) return false;
  text = box->getText();
  return true;
}

void UserLoginSettingLayer::onVerify() {
  lobbyframe::playOk();
  std::string number;
  // While a countdown runs a tap is ignored without a tip, so there is at most one code request
  // for each countdown.
  if (m_iCountdown != 0 || !boxText(kPhoneBoxTag, number)) return;
  if (!isPhoneNumber(number)) {
    showTip(kTipPhone);
    return;
  }
  // Remembered so that checkNumberAndCode can tell whether the phone box was edited after the code
  // was asked for.
  m_sCodeNumber = number;
  // A code answered for an earlier number must not pass for this one.
  DataManager::sharedDataManager()->setSmsMessage("");
  // Set before countdownStep, which would otherwise find zero and restore the verify label at
  // once. The step takes off the first second immediately: a start of 60 would show 59 right after
  // the tap, and the timer brings the next value a second later.
  m_iCountdown = kCountdownSeconds;
  countdownStep();
  schedule([this](float) { countdownStep(); }, 1.f, kCountdownKey);

  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MSmsMessageReq);
  envelope->mutable_smsmessagereq()->set_mobile(number);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

// Called once directly by onVerify and then each second by the timer. Going from 1 to 0 stops the
// timer and restores the verify label, which also lets onVerify accept a tap again. The count
// never falls below zero.
void UserLoginSettingLayer::countdownStep() {
  m_iCountdown = m_iCountdown > 0 ? m_iCountdown - 1 : 0;
  if (m_iCountdown == 0) {
    unschedule(kCountdownKey);
    // The label is tested because a view need not have one, while the count belongs to the tab.
    if (m_pVerifyLabel != nullptr) m_pVerifyLabel->setString(kVerifyGlyph);
    return;
  }
  if (m_pVerifyLabel != nullptr)
    m_pVerifyLabel->setString(kCountdownGlyph + std::to_string(m_iCountdown));
}

void UserLoginSettingLayer::stopCountdown() {
  // Ends every callback scheduled on this tab, not just the countdown, so a timer added later
  // would stop here too.
  unscheduleAllCallbacks();
  m_iCountdown = 0;
  if (m_pVerifyLabel != nullptr) m_pVerifyLabel->setString(kVerifyGlyph);
}

// Shared by onBindPhone and onUpgrade. The number is filled in even when the answer is false, so
// callers must use it only after true. The first failed check shows its tip and ends the test, so
// one tip appears at a time.
bool UserLoginSettingLayer::checkNumberAndCode(std::string& number) {
  std::string code;
  if (!boxText(kPhoneBoxTag, number) || !boxText(kCodeBoxTag, code)) return false;
  if (!isPhoneNumber(number)) {
    showTip(kTipPhone);
    return false;
  }
  const std::string& answered = DataManager::sharedDataManager()->getSmsMessage();
  // The empty test is needed because onVerify empties the stored answer: until a code arrives, an
  // empty box would equal it. The last test catches a number changed afterwards: a code asked for
  // one number does not pass once the box holds another.
  if (code.empty() || code != answered || number != m_sCodeNumber) {
    showTip(kTipCode);
    return false;
  }
  return true;
}

// Lengths from 3 to 20 bytes pass, both ends included. Length is checked before the confirmation,
// so a password of two letters gets the short tip even when both boxes agree. As with the number,
// the output counts only after true.
bool UserLoginSettingLayer::checkNewPassword(std::string& password) {
  std::string confirmation;
  if (!boxText(kPasswordBoxTag, password) || !boxText(kConfirmBoxTag, confirmation)) return false;
  if (password.size() < kMinPassword) {
    showTip(kTipShortPassword);
    return false;
  }
  if (password.size() > kMaxPassword) {
    showTip(kTipLongPassword);
    return false;
  }
  if (confirmation != password) {
    showTip(kTipPasswordsDiffer);
    return false;
  }
  return true;
}

void UserLoginSettingLayer::onBindPhone() {
  std::string number;
  if (!checkNumberAndCode(number)) return;
  // The empty arguments are nickname, user name and password, in that order. sendChange leaves
  // empty ones out of the message, so only the phone number goes.
  sendChange(kChangeBindPhone, "", "", "", number);
}

void UserLoginSettingLayer::onSetPassword() {
  std::string password;
  if (!checkNewPassword(password)) return;
  sendChange(kChangePassword, "", "", password, "");
}

void UserLoginSettingLayer::onUpgrade() {
  std::string number;
  std::string password;
  // The password is not looked at until number and code have passed, so a form with several
  // mistakes shows one tip for each tap.
  if (!checkNumberAndCode(number) || !checkNewPassword(password)) return;
  // The upgrade names the number as nickname, account ("手机" + number) and phone.
  sendChange(kChangeUpgrade, number, std::string(kMobilePrefix) + number, password, number);
}

void UserLoginSettingLayer::onBindWeixin() {
  // The return value is dropped on purpose: the outcome comes through onWeixinLogin, which sends
  // the change.
  lobbyframe::playOk();
  (void)fn::FunctionFactory::getInstance()->invoke("weixin", "login bind");
  m_iPendingChange = kChangeBindWeixin;  // the change itself goes when the credential comes
}

void UserLoginSettingLayer::onWeixinLogin(const std::string& credential) {
  // Without this test the bare prefix would be sent as the user name.
  if (credential.empty()) {
    engine::log("login settings: an empty WeChat credential binds nothing");
    return;
  }
  // The credential travels in the user name field; sendChange sets the kind again and marks the
  // change as pending.
  sendChange(kChangeBindWeixin, "", kWeixinCredentialPrefix + credential, "", "");
}

// All account changes of this tab pass through here. The strings are nickname, user name, password
// and mobile, and since they share one type the compiler will not notice two that are swapped.
void UserLoginSettingLayer::sendChange(int kind, const std::string& nickname,
                                       const std::string& username, const std::string& password,
                                       const std::string& mobile) {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MProfileChange);
  protocol::MProfileChange* change = envelope->mutable_profilechange();
  change->set_userid(DataManager::sharedDataManager()->getPlayerinfo()->userid);
  // An empty string means no change, so the field stays unset rather than being sent as an empty
  // value.
  if (!nickname.empty()) change->set_nickname(nickname);
  if (!username.empty()) change->set_username(username);
  if (!password.empty()) change->set_password(password);
  if (!mobile.empty()) change->set_mobile(mobile);
  // The kind chooses the texts of the result and the flag admits it. Both are set before sending,
  // so they are ready when the answer arrives.
  m_iPendingChange = kind;
  m_bPending = true;
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

void UserLoginSettingLayer::onChangeProfileResult(const protocol::MProfileChangeResult& result) {
  if (!m_bPending) {
    engine::log("login settings: a profile result with no change pending is dropped");
    return;
  }
  // Cleared first, so one change takes one result and a repeated one is dropped above. The kind is
  // kept, as the choice of texts below still needs it.
  m_bPending = false;
  removeLoading();
  // The range test guards the table index; a kind outside it gets the general texts.
  const SResultTexts& texts =
      m_iPendingChange >= kChangeUpgrade && m_iPendingChange <= kChangeBindWeixin
          ? kResultTexts[m_iPendingChange]
          : kOtherResultTexts;
  MessageLayer* box = MessageLayer::create();
  if (result.success()) {
    // The account is stored before the box appears, because its OK rebuilds the view from the
    // player record. A failure has no such callback: the view and what was typed stay for another
    // try.
    keepAccount(result);
    box->setMessage(texts.success, this,
                    static_cast<SEL_CallFuncND>(&UserLoginSettingLayer::onMessageOk), nullptr);
  } else {
    box->setMessage(texts.failure, nullptr, nullptr, nullptr);
  }
  addChild(box);
}

void UserLoginSettingLayer::keepAccount(const protocol::MProfileChangeResult& result) {
  SPlayerinfo* player = DataManager::sharedDataManager()->getPlayerinfo();
  // A field counts only when present and not empty, so a sparse result never wipes a stored value.
  const bool newName = result.has_username() && !result.username().empty();
  const bool newPassword = result.has_password() && !result.password().empty();
  if (newName) player->username = result.username();
  if (result.has_nickname() && !result.nickname().empty()) player->nickname = result.nickname();
  // Name and password are stored as a pair, so the half that did not change is read back from the
  // store. After a password change the stored name is written again with the new password.
  if (newName || newPassword) {
    const std::string username = newName ? result.username() : DataManager::getStoredUsername();
    const std::string password = newPassword ? result.password() : DataManager::getStoredPassword();
    DataManager::setStoredAccount(username, password);
    // The next login of this run (a reconnect) uses the new account too.
    if (MainScene* lobby = lobbyframe::lobbyOf(this)) {
      lobby->setUsername(username);
      lobby->setPassword(password);
    }
  }
  if (result.has_mobile() && !result.mobile().empty())
    DataManager::setStoredMobile(result.mobile());
  // Runs once, after the account and the mobile number have both been set, so one write covers
  // them.
  engine::UserDefault::getInstance()->flush();
  // The nickname may be the number after an upgrade: neither it nor the phone is logged.
  engine::log("profile changed: account %s",
              accountForLog(player->username, DataManager::getStoredPassword()).c_str());
}

void UserLoginSettingLayer::onMessageOk(engine::Node*, void*) {
  // First, while m_pVerifyLabel still belongs to the view on screen. It also zeroes the count, so
  // the rebuilt view starts with the plain verify label.
  stopCountdown();
  buildFrame();
  // Chooses the view anew from the updated record: after binding a phone, a WeChat account with
  // its number now stored gets the read-only view.
  buildContent();
}

// A message without callbacks: closing it triggers nothing in this tab, and the boxes keep their
// text.
void UserLoginSettingLayer::showTip(const char* text) {
  MessageLayer* box = MessageLayer::create();
  box->setMessage(text, nullptr, nullptr, nullptr);
  addChild(box);
}

// The boxes are read when a button is tapped, through boxText, so the end of editing needs no
// action.
void UserLoginSettingLayer::editBoxReturn(EditBox*) {}
