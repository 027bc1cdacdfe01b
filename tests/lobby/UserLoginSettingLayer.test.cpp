// The login-settings tab: its view for each kind of account, the SMS code and its countdown,
// the phone binding, the password, the upgrade to a phone account and the WeChat binding, what
// each sends, the texts of every result, what a result keeps, and the rulings: a result is read
// only while a change is pending, only the fields it carries are kept, the code and the number
// stay out of the log, the code binds only the number it was asked for, and OK of the success
// box gives the verify button back at once.
#include "lobby/UserLoginSettingLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "core/DataManager.h"
#include "core/MessageLayer.h"
#include "engine/menu/MenuItem.h"
#include "engine/storage/UserDefault.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using engine::extension::EditBox;
using Tab = UserLoginSettingLayer;
using W = protocol::MMessageWrapper;

// Walks the login-settings tab through whole changes: fill the edit boxes, submit, deliver the
// server's result, then read the message box, the stored account and the log. The account name,
// the stored mobile and the host's WeChat answer select the view, so they are set before the tab
// opens. A phone number passes only after a code was asked for it and delivered, and a result is
// read only while its change is pending. The account and mobile kept by DataManager outlive a tab,
// so tests that open several tabs or compare stored values set them first.
constexpr const char* kNumber = "13800138000";
// The code the server is made to send for kNumber. It is handled as text throughout, and the
// refused variants in the tests differ from it or are empty.
constexpr const char* kCode = "4821";

// The code travels from the server to the client, and the tab compares it with what the user
// types.
protocol::MMessageWrapper smsAnswer(const std::string& code) {
  W envelope;
  envelope.set_messagetype(W::MSmsMessageRep);
  envelope.mutable_smsmessagerep()->set_verifycode(code);
  return envelope;
}

// Sets nothing but the user id and the outcome. A test adds the fields it wants carried, because
// an unset field and an empty one are separate cases.
protocol::MProfileChangeResult result(bool success) {
  protocol::MProfileChangeResult answer;
  answer.set_userid(kUserId);
  answer.set_success(success);
  return answer;
}

// Looks boxes up by tag and buttons by name, and plays the server by delivering envelopes through
// the lobby.
class LoginSettingsTest : public AccountScreenTest {
 protected:
  // The name and the WeChat answer must be in place before open(), which builds the view from
  // them. A failed open is recorded, but the null is still returned.
  Tab* openAs(const std::string& username, bool weixinInstalled = false) {
    player()->username = username;
    bridge_->setAnswer("weixin", weixinInstalled ? "true" : "false");
    Tab* tab = open<Tab>(MainScene::kScreenLoginSettings);
    EXPECT_NE(tab, nullptr);
    // Starts the log afresh once the tab is open, so the log checks cover what the test does and
    // not the opening.
    clearLog();
    return tab;
  }
  // Gives null both for a missing tag and for a node that is no edit box; the view test uses this
  // to prove that a box is absent.
  EditBox* box(Tab* tab, int tag) const { return dynamic_cast<EditBox*>(tab->getChildByTag(tag)); }
  engine::MenuItem* button(Tab* tab, const char* name) const {
    return dynamic_cast<engine::MenuItem*>(findNamed(tab, name));
  }
  // The caption is the first label among the button's children: "D" when idle, "E" and the seconds
  // left during the countdown. The button itself must exist.
  std::string verifyLabel(Tab* tab) const {
    engine::Node* verify = findNamed(tab, Tab::kVerifyButtonName);
    for (engine::Node* child : verify->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
  }
  /// Asks for a code for `number` and lets the server answer `code`.
  void askCode(Tab* tab, const std::string& number, const std::string& code) {
    typeInto(tab, Tab::kPhoneBoxTag, number);
    tapNamed(tab, Tab::kVerifyButtonName);
    // Has to come after the tap, since a new request forgets the code held before. The answer does
    // not stop the countdown, so the verify button stays blocked afterwards.
    deliver(smsAnswer(code));
  }
  // Holds all requests of the test so far, so a test that sends several compares the growing size
  // or takes the last one.
  std::vector<protocol::MProfileChange> changes() const {
    std::vector<protocol::MProfileChange> found;
    for (const W& envelope : sentOfType(W::MProfileChange))
      found.push_back(envelope.profilechange());
    return found;
  }
  // Puts the result into an envelope and delivers it like any server message, so the lobby's own
  // dispatch brings it to the tab.
  void answer(const protocol::MProfileChangeResult& answer) {
    W envelope;
    envelope.set_messagetype(W::MProfileChangeResult);
    *envelope.mutable_profilechangeresult() = answer;
    deliver(envelope);
  }
};

// --- the views ----------------------------------------------------------------------------------

TEST_F(LoginSettingsTest, EachKindOfAccountHasItsView) {
  // The first two rows share one name and differ only in the stored mobile, which decides between
  // the bound view and the binding form. The 来宾7 row has WeChat installed and gets its button
  // alone, while the guest 访客8 without it gets the full form. A 手机 account keeps its password form
  // even with WeChat installed.
  struct Case {
    const char* username;
    const char* storedMobile;
    bool weixin;
    const char* title;
    // Tags 1311 and 1315 belong to the phone number and its code, 1313 and 1314 to the password
    // and its repetition.
    std::vector<int> boxes;
    std::vector<const char*> buttons;
  };
  const Case cases[] = {
      {"微信认证abc", "13900000000", false, "微信登录用户", {}, {}},
      {"微信认证abc", "", false, "微信用户可绑定手机号码", {1311, 1315}, {"verify", "submit"}},
      {"手机13700000000", "", true, "当前手机用户可设置登陆密码", {1313, 1314}, {"submit"}},
      {"来宾7", "", true, "当前用户可绑定微信作为登录方式", {}, {"weixin"}},
      {"访客8",
       "",
       false,
       "当前用户为游客登录方式",
       {1311, 1315, 1313, 1314},
       {"verify", "submit"}},
      {"lily",
       "",
       false,
       "当前用户为用户名密码登录方式",
       {1311, 1315, 1313, 1314},
       {"verify", "submit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Written in each round, empty or not, because the value outlives the tab: the first row's
    // number would otherwise turn the second row into the bound view.
    DataManager::setStoredMobile(c.storedMobile);
    Tab* tab = openAs(c.username, c.weixin);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(findText(tab, c.title), nullptr);
    // Goes through all four tags, not just the wanted ones, so a box too many fails as well as a
    // missing one.
    for (int tag : {1311, 1313, 1314, 1315}) {
      const bool wanted = std::find(c.boxes.begin(), c.boxes.end(), tag) != c.boxes.end();
      EXPECT_EQ(box(tab, tag) != nullptr, wanted) << "box " << tag;
    }
    for (const char* name : {"verify", "submit", "weixin"}) {
      bool wanted = false;
      // The std::string makes this a comparison of text; two const char* would compare addresses.
      for (const char* b : c.buttons) wanted = wanted || std::string(b) == name;
      EXPECT_EQ(button(tab, name) != nullptr, wanted) << name;
    }
    lobby_->backLayer(MainScene::kScreenHall);
    endSlides();
  }
}

TEST_F(LoginSettingsTest, APhoneAccountShowsItsNumberAndMasksThePasswordBoxes) {
  Tab* tab = openAs("手机13700000000");
  EXPECT_NE(findText(tab, "13700000000"), nullptr) << "the account name without 手机";
  for (int tag : {Tab::kPasswordBoxTag, Tab::kConfirmBoxTag}) {
    EditBox* password = box(tab, tag);
    EXPECT_EQ(password->getPlaceHolder(), "未设定");
    EXPECT_EQ(password->getInputFlag(), EditBox::InputFlag::PASSWORD);
    EXPECT_EQ(password->getMaxLength(), 16);
    // Anchored at the left edge, so the x of 250 checked below is where the box begins, not its
    // middle.
    EXPECT_FLOAT_EQ(password->getAnchorPoint().x, 0.f);
  }
  EXPECT_EQ(box(tab, Tab::kPasswordBoxTag)->getPosition(),
            VisibleRect::left() + engine::Vec2(250.f, 50.f));
  EXPECT_EQ(box(tab, Tab::kConfirmBoxTag)->getPosition(),
            VisibleRect::left() + engine::Vec2(250.f, -80.f));
}

// No mobile is stored here, so the WeChat account gets the binding form. The code box and the
// verify button share a row, at y 30 and 35.
TEST_F(LoginSettingsTest, AWeixinAccountBindsAtThePlacesItsFormNames) {
  Tab* tab = openAs("微信认证abc");
  EXPECT_EQ(box(tab, Tab::kPhoneBoxTag)->getPosition(),
            VisibleRect::left() + engine::Vec2(250.f, 130.f));
  EXPECT_EQ(box(tab, Tab::kPhoneBoxTag)->getPlaceHolder(), "未绑定");
  EXPECT_EQ(box(tab, Tab::kCodeBoxTag)->getPosition(),
            VisibleRect::left() + engine::Vec2(250.f, 30.f));
  EXPECT_EQ(button(tab, "verify")->getPosition(), VisibleRect::left() + engine::Vec2(450.f, 35.f));
  EXPECT_EQ(button(tab, "submit")->getPosition(),
            VisibleRect::left() + engine::Vec2(250.f, -150.f));
  EXPECT_EQ(verifyLabel(tab), "D");
}

// --- the code ----------------------------------------------------------------------------------

TEST_F(LoginSettingsTest, ACodeIsAskedOnlyForAnElevenDigitNumber) {
  Tab* tab = openAs("微信认证abc");
  // Ten digits, twelve digits, eleven characters with a letter, and nothing: both the length and
  // the characters are checked.
  for (const char* number : {"1380013800", "138001380001", "1380013800a", ""}) {
    SCOPED_TRACE(number);
    typeInto(tab, Tab::kPhoneBoxTag, number);
    tapNamed(tab, Tab::kVerifyButtonName);
    EXPECT_EQ(messageText(tab), "请输入有效的手机号码");
    tab->removeChildByTag(MessageLayer::kTag);
    // A refused number starts no countdown, so the user can correct it and tap again at once.
    EXPECT_EQ(tab->getCountdown(), 0);
  }
  EXPECT_TRUE(sentOfType(W::MSmsMessageReq).empty());
}

TEST_F(LoginSettingsTest, TheCountdownRunsSixtySecondsAndRefusesASecondRequestMeanwhile) {
  Tab* tab = openAs("微信认证abc");
  typeInto(tab, Tab::kPhoneBoxTag, kNumber);
  tapNamed(tab, Tab::kVerifyButtonName);
  const std::vector<W> asked = sentOfType(W::MSmsMessageReq);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].smsmessagereq().mobile(), kNumber);
  // The first second is already taken off at the tap, so the caption starts at 59, not 60.
  EXPECT_EQ(verifyLabel(tab), "E59");
  advance(10.f);
  EXPECT_EQ(verifyLabel(tab), "E49");
  tapNamed(tab, Tab::kVerifyButtonName);
  EXPECT_EQ(sentOfType(W::MSmsMessageReq).size(), 1u) << "no second request during the countdown";
  // Brings the time to 10 + 49.5 = 59.5 seconds, past the 59th step from E59 to zero; the half
  // second keeps the check away from the moment of a step.
  advance(49.5f);
  EXPECT_EQ(verifyLabel(tab), "D");
  EXPECT_EQ(tab->getCountdown(), 0);
  tapNamed(tab, Tab::kVerifyButtonName);
  EXPECT_EQ(sentOfType(W::MSmsMessageReq).size(), 2u);
}

TEST_F(LoginSettingsTest, TheCodeIsNeitherLoggedNorKeptAnywhereButMemory) {
  Tab* tab = openAs("微信认证abc");
  askCode(tab, kNumber, kCode);
  typeInto(tab, Tab::kCodeBoxTag, kCode);
  tapNamed(tab, Tab::kSubmitButtonName);
  // Proves that the code was really accepted and used; without that, its absence from the log and
  // the files would mean nothing.
  ASSERT_EQ(changes().size(), 1u);
  expectNotLogged(kCode);
  expectNotLogged(kNumber);
  // Pushes pending settings to disk before the scan, so that a code kept there would be found in a
  // file.
  engine::UserDefault::getInstance()->flush();
  for (const auto& file : std::filesystem::recursive_directory_iterator(writablePath())) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(kCode), std::string::npos) << file.path();
  }
}

// --- the phone binding ---------------------------------------------------------------------------

TEST_F(LoginSettingsTest, TheBindingNeedsTheCodeTheServerSentForThatNumber) {
  Tab* tab = openAs("微信认证abc");
  askCode(tab, kNumber, kCode);
  struct Case {
    const char* number;
    const char* code;
    const char* tip;
  };
  // The number is checked before the code: an empty or ten-digit number gets the number's tip
  // although the code is right. A well-formed but different number gets the code's tip, because
  // the code belongs to kNumber.
  const Case refused[] = {
      {kNumber, "", "请输入有效验证码"},          {kNumber, "4822", "请输入有效验证码"},
      {"13800138001", kCode, "请输入有效验证码"},  // the code was asked for another number
      {"", kCode, "请输入有效的手机号码"},        {"1380013800", kCode, "请输入有效的手机号码"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.number) + "/" + c.code);
    typeInto(tab, Tab::kPhoneBoxTag, c.number);
    typeInto(tab, Tab::kCodeBoxTag, c.code);
    tapNamed(tab, Tab::kSubmitButtonName);
    EXPECT_EQ(messageText(tab), c.tip);
    tab->removeChildByTag(MessageLayer::kTag);
  }
  EXPECT_TRUE(changes().empty());

  // The same code still works after five refused attempts, so a wrong try does not use it up.
  typeInto(tab, Tab::kPhoneBoxTag, kNumber);
  typeInto(tab, Tab::kCodeBoxTag, kCode);
  tapNamed(tab, Tab::kSubmitButtonName);
  const std::vector<protocol::MProfileChange> sentChanges = changes();
  ASSERT_EQ(sentChanges.size(), 1u);
  EXPECT_EQ(sentChanges[0].userid(), kUserId);
  EXPECT_EQ(sentChanges[0].mobile(), kNumber);
  // Presence is tested, not emptiness: a binding must leave these fields out, so the request names
  // nothing but the user and the number.
  EXPECT_FALSE(sentChanges[0].has_username());
  EXPECT_FALSE(sentChanges[0].has_password());
  EXPECT_FALSE(sentChanges[0].has_nickname());
  EXPECT_EQ(tab->getPendingChange(), Tab::kChangeBindPhone);
}

TEST_F(LoginSettingsTest, ANewRequestForgetsTheCodeOfTheOldOne) {
  Tab* tab = openAs("微信认证abc");
  askCode(tab, kNumber, kCode);
  // Lets the countdown run out, otherwise the second tap would send no request and the old code
  // would stay valid.
  advance(60.f);
  typeInto(tab, Tab::kPhoneBoxTag, "13800138001");
  tapNamed(tab, Tab::kVerifyButtonName);  // its answer has not come yet
  typeInto(tab, Tab::kCodeBoxTag, kCode);
  tapNamed(tab, Tab::kSubmitButtonName);
  // The typed number is the one asked for last, so the forgotten code is the only reason left to
  // refuse.
  EXPECT_EQ(messageText(tab), "请输入有效验证码");
  EXPECT_TRUE(changes().empty());
}

TEST_F(LoginSettingsTest, OkOfTheSuccessBoxShowsTheBoundNumberAndFreesTheVerifyButton) {
  Tab* tab = openAs("微信认证abc");
  askCode(tab, kNumber, kCode);
  typeInto(tab, Tab::kCodeBoxTag, kCode);
  tapNamed(tab, Tab::kSubmitButtonName);
  protocol::MProfileChangeResult bound = result(true);
  // The stored mobile is taken from this field of the result; without it the tab would have no
  // bound number to show after OK.
  bound.set_mobile(kNumber);
  answer(bound);
  EXPECT_EQ(messageText(tab), "绑定手机号码成功！");
  EXPECT_EQ(DataManager::getStoredMobile(), kNumber);
  // The countdown is still running when the result arrives, which makes the zero after OK the work
  // of the OK handler and not of elapsed time.
  EXPECT_GT(tab->getCountdown(), 0);
  step();
  tapNamed(tab->getChildByTag(MessageLayer::kTag), MessageLayer::kOkButtonName);
  EXPECT_EQ(tab->getCountdown(), 0) << "the countdown is reset with its schedule";
  // OK rebuilds the tab, and with a mobile now stored the same account name gives the bound view
  // without its boxes.
  EXPECT_NE(findText(tab, "微信登录用户"), nullptr);
  EXPECT_NE(findText(tab, kNumber), nullptr);
  EXPECT_EQ(box(tab, Tab::kPhoneBoxTag), nullptr);
  advance(2.f);  // no countdown step runs on a rebuilt tab
}

TEST_F(LoginSettingsTest, AfterOkTheVerifyButtonAsksAgainAtOnce) {
  DataManager::setStoredMobile("");
  Tab* tab = openAs("访客8");
  askCode(tab, kNumber, kCode);
  typeInto(tab, Tab::kCodeBoxTag, kCode);
  typeInto(tab, Tab::kPasswordBoxTag, "secret1");
  typeInto(tab, Tab::kConfirmBoxTag, "secret1");
  tapNamed(tab, Tab::kSubmitButtonName);
  // The result carries no fields, so the account stays a guest and OK builds the same form again,
  // verify button included.
  answer(result(true));
  tab->onMessageOk(nullptr, nullptr);
  // The rebuilt form has new, empty boxes, so the number must be typed again. Little time has
  // passed since the first request, so the second one goes out only because OK ended the
  // countdown.
  typeInto(tab, Tab::kPhoneBoxTag, kNumber);
  tapNamed(tab, Tab::kVerifyButtonName);
  EXPECT_EQ(sentOfType(W::MSmsMessageReq).size(), 2u);
}

// --- the password -------------------------------------------------------------------------------

TEST_F(LoginSettingsTest, ThePasswordNeedsThreeToTwentyBytesTypedTwice) {
  Tab* tab = openAs("手机13700000000");
  struct Case {
    std::string password;
    std::string confirmation;
    const char* tip;  // null: sent
  };
  const Case cases[] = {
      {"", "", "登录密码至少需要3个字符"},
      {"ab", "ab", "登录密码至少需要3个字符"},
      // The boxes hold 16 characters, so long passwords are typed in 3-byte characters.
      {"密码密码密码密", "密码密码密码密", "输入的登录密码太长"},  // 21 bytes
      {"abc", "abd", "两次密码不相同"},
      {"密码", "密码", nullptr},                      // 6 bytes
      {"密码密码密码ab", "密码密码密码ab", nullptr},  // 20 bytes
  };
  // Counts the accepted cases; a refused one must leave the number of requests equal to it. The
  // two accepted passwords go out with no answer between them, so a pending change does not block
  // the next.
  std::size_t sentCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    typeInto(tab, Tab::kPasswordBoxTag, c.password);
    typeInto(tab, Tab::kConfirmBoxTag, c.confirmation);
    tapNamed(tab, Tab::kSubmitButtonName);
    if (c.tip != nullptr) {
      EXPECT_EQ(messageText(tab), c.tip);
      tab->removeChildByTag(MessageLayer::kTag);
      EXPECT_EQ(changes().size(), sentCount);
      continue;
    }
    ++sentCount;
    ASSERT_EQ(changes().size(), sentCount);
    EXPECT_EQ(changes().back().password(), c.password);
    EXPECT_FALSE(changes().back().has_mobile());
    EXPECT_EQ(tab->getPendingChange(), Tab::kChangePassword);
  }
}

// --- the upgrade to a phone account --------------------------------------------------------------

TEST_F(LoginSettingsTest, AGuestBecomesAPhoneAccountWithNumberCodeAndPassword) {
  // Gives the store a known old account, so that the values read after the upgrade prove a
  // replacement.
  ASSERT_TRUE(DataManager::setStoredAccount("来宾7", "来宾7"));
  // WeChat is not installed here, so this account gets the upgrade form instead of the WeChat
  // button.
  Tab* tab = openAs("来宾7");
  askCode(tab, kNumber, kCode);
  typeInto(tab, Tab::kCodeBoxTag, kCode);
  typeInto(tab, Tab::kPasswordBoxTag, "secret1");
  typeInto(tab, Tab::kConfirmBoxTag, "secret1");
  tapNamed(tab, Tab::kSubmitButtonName);
  const std::vector<protocol::MProfileChange> sentChanges = changes();
  ASSERT_EQ(sentChanges.size(), 1u);
  // The new account name is the prefix 手机 plus the number, and the bare number also goes out as
  // the nickname.
  EXPECT_EQ(sentChanges[0].username(), std::string("手机") + kNumber);
  EXPECT_EQ(sentChanges[0].password(), "secret1");
  EXPECT_EQ(sentChanges[0].mobile(), kNumber);
  EXPECT_EQ(sentChanges[0].nickname(), kNumber);
  EXPECT_FALSE(sentChanges[0].has_sex());

  protocol::MProfileChangeResult upgraded = result(true);
  upgraded.set_username(std::string("手机") + kNumber);
  upgraded.set_password("secret1");
  upgraded.set_mobile(kNumber);
  upgraded.set_nickname("阿七");
  answer(upgraded);
  EXPECT_EQ(messageText(tab), "你已经升级为手机用户,可以通过手机号码和密码登陆游戏了！");
  // The new name must reach three places: the player record, the stored account and the lobby's
  // own credentials.
  EXPECT_EQ(player()->username, std::string("手机") + kNumber);
  EXPECT_EQ(DataManager::getStoredUsername(), std::string("手机") + kNumber);
  EXPECT_EQ(DataManager::getStoredPassword(), "secret1");
  EXPECT_EQ(DataManager::getStoredMobile(), kNumber);
  EXPECT_EQ(lobby_->getUsername(), std::string("手机") + kNumber) << "a reconnect logs in so";
  EXPECT_EQ(lobby_->getPassword(), "secret1");
  expectNotLogged(kNumber);
  expectNotLogged("secret1");

  step();
  tapNamed(tab->getChildByTag(MessageLayer::kTag), MessageLayer::kOkButtonName);
  // OK builds the view from the changed account name, whose 手机 prefix now selects the password
  // form.
  EXPECT_NE(findText(tab, "当前手机用户可设置登陆密码"), nullptr);
}

// --- WeChat ---------------------------------------------------------------------------------------

TEST_F(LoginSettingsTest, WeixinIsBoundWithTheCredentialTheHostReturns) {
  Tab* tab = openAs("lily", true);
  tapNamed(tab, Tab::kWeixinButtonName);
  EXPECT_EQ(commands().back(), "weixin login bind");
  EXPECT_TRUE(changes().empty()) << "nothing goes before the credential";
  deliverLocal(kMsgWeixinBind, "wx-credential-9");
  ASSERT_EQ(changes().size(), 1u);
  EXPECT_EQ(changes()[0].username(), "微信认证wx-credential-9");
  EXPECT_EQ(tab->getPendingChange(), Tab::kChangeBindWeixin);
  expectNotLogged("wx-credential-9");

  protocol::MProfileChangeResult bound = result(true);
  bound.set_username("微信认证wx-credential-9");
  answer(bound);
  EXPECT_EQ(messageText(tab), "你已经升级为微信用户,可以通过微信登陆游戏了！");
  EXPECT_EQ(DataManager::getStoredUsername(), "微信认证wx-credential-9");
  // Checked a second time because handling the result and storing the name give the credential
  // another chance to reach the log.
  expectNotLogged("wx-credential-9");
}

// --- results ---------------------------------------------------------------------------------------

TEST_F(LoginSettingsTest, EachChangeReadsItsResultWithItsTexts) {
  // Each kind of change sent from the view that offers it.
  const auto sendUpgrade = [this]() {
    Tab* tab = openAs("访客8");
    askCode(tab, kNumber, kCode);
    typeInto(tab, Tab::kCodeBoxTag, kCode);
    typeInto(tab, Tab::kPasswordBoxTag, "abcd");
    typeInto(tab, Tab::kConfirmBoxTag, "abcd");
    // Calls the handler directly, as the other senders do, so this test covers the results and not
    // the buttons.
    tab->onUpgrade();
    return tab;
  };
  const auto sendBinding = [this]() {
    // A stored number would open the bound view, which has no boxes to fill.
    DataManager::setStoredMobile("");
    Tab* tab = openAs("微信认证abc");
    askCode(tab, kNumber, kCode);
    typeInto(tab, Tab::kCodeBoxTag, kCode);
    tab->onBindPhone();
    return tab;
  };
  const auto sendPassword = [this]() {
    Tab* tab = openAs("手机13700000000");
    typeInto(tab, Tab::kPasswordBoxTag, "abcd");
    typeInto(tab, Tab::kConfirmBoxTag, "abcd");
    tab->onSetPassword();
    return tab;
  };
  const auto sendWeixin = [this]() {
    Tab* tab = openAs("lily", true);
    // Hands over the credential as if the host had returned it, which skips the command and its
    // reply.
    tab->onWeixinLogin("cred");
    return tab;
  };
  struct Case {
    // The senders capture this, so a plain function pointer could not hold them.
    std::function<Tab*()> send;
    int kind;
    bool success;
    const char* text;
  };
  const Case cases[] = {
      {sendUpgrade, Tab::kChangeUpgrade, true,
       "你已经升级为手机用户,可以通过手机号码和密码登陆游戏了！"},
      {sendUpgrade, Tab::kChangeUpgrade, false, "手机号码已经被其他用户设置为登陆账号！"},
      {sendBinding, Tab::kChangeBindPhone, true, "绑定手机号码成功！"},
      {sendBinding, Tab::kChangeBindPhone, false, "手机号码已经绑定过！"},
      {sendPassword, Tab::kChangePassword, true, "密码修改成功！"},
      {sendPassword, Tab::kChangePassword, false, "密码无效！"},
      {sendWeixin, Tab::kChangeBindWeixin, true, "你已经升级为微信用户,可以通过微信登陆游戏了！"},
      {sendWeixin, Tab::kChangeBindWeixin, false, "微信用户已经绑定过！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Tab* tab = c.send();
    // Stops here if nothing is pending, since the result would be dropped and the text check would
    // fail for a misleading reason.
    ASSERT_EQ(tab->getPendingChange(), c.kind);
    // Puts the spinner up by hand, so that its removal by the result can be seen for each kind of
    // change.
    tab->doLoading();
    // The result carries no fields, so even the successful cases show their text without a new
    // name or password to keep.
    answer(result(c.success));
    EXPECT_EQ(messageText(tab), c.text);
    EXPECT_EQ(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);
    EXPECT_EQ(tab->getPendingChange(), -1) << "settled";
    lobby_->backLayer(MainScene::kScreenHall);
    endSlides();
  }
}

TEST_F(LoginSettingsTest, AResultWithNoChangePendingIsDropped) {
  Tab* tab = openAs("手机13700000000");
  answer(result(true));
  EXPECT_EQ(messageText(tab), "");
  EXPECT_TRUE(logContains("no change pending"));

  typeInto(tab, Tab::kPasswordBoxTag, "abcd");
  typeInto(tab, Tab::kConfirmBoxTag, "abcd");
  tab->onSetPassword();
  // A refusal settles the change just as a success does, so the success delivered after it must be
  // dropped.
  answer(result(false));
  EXPECT_EQ(messageText(tab), "密码无效！");
  // With the first box gone, an empty text afterwards proves that no new box was opened.
  tab->removeChildByTag(MessageLayer::kTag);
  answer(result(true));  // a second answer to the one change
  EXPECT_EQ(messageText(tab), "");
}

TEST_F(LoginSettingsTest, AResultKeepsOnlyTheFieldsItCarries) {
  ASSERT_TRUE(DataManager::setStoredAccount("手机13700000000", "old-pass"));
  DataManager::setStoredMobile("13700000000");
  Tab* tab = openAs("手机13700000000");
  struct Case {
    const char* what;
    // A plain pointer is enough here because the lambdas capture nothing.
    void (*fill)(protocol::MProfileChangeResult&);
    const char* username;
    const char* password;
    const char* mobile;
    const char* nickname;
  };
  // The order matters: the last row really changes the stored password, and any row after it would
  // have to expect new-pass.
  const Case cases[] = {
      {"nothing carried", [](protocol::MProfileChangeResult&) {}, "手机13700000000", "old-pass",
       "13700000000", "阿七"},
      {"empty fields",
       [](protocol::MProfileChangeResult& r) {
         // Sets the fields to empty strings, so they are present in the message; the tab must
         // treat them as if they were not carried.
         r.set_username("");
         r.set_password("");
         r.set_mobile("");
         r.set_nickname("");
       },
       "手机13700000000", "old-pass", "13700000000", "阿七"},
      {"the password only", [](protocol::MProfileChangeResult& r) { r.set_password("new-pass"); },
       "手机13700000000", "new-pass", "13700000000", "阿七"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The typed abcd must not end up in the store: despite the success, the first two rows still
    // expect old-pass.
    typeInto(tab, Tab::kPasswordBoxTag, "abcd");
    typeInto(tab, Tab::kConfirmBoxTag, "abcd");
    tab->onSetPassword();
    protocol::MProfileChangeResult answered = result(true);
    c.fill(answered);
    answer(answered);
    tab->removeChildByTag(MessageLayer::kTag);
    EXPECT_EQ(player()->username, c.username);
    EXPECT_EQ(DataManager::getStoredUsername(), c.username);
    EXPECT_EQ(DataManager::getStoredPassword(), c.password);
    EXPECT_EQ(DataManager::getStoredMobile(), c.mobile);
    EXPECT_EQ(player()->nickname, c.nickname);
  }
  expectNotLogged("13700000000");
}

TEST_F(LoginSettingsTest, AFailedChangeKeepsTheAccountAndTheView) {
  ASSERT_TRUE(DataManager::setStoredAccount("手机13700000000", "old-pass"));
  Tab* tab = openAs("手机13700000000");
  typeInto(tab, Tab::kPasswordBoxTag, "abcd");
  typeInto(tab, Tab::kConfirmBoxTag, "abcd");
  tab->onSetPassword();
  protocol::MProfileChangeResult refused = result(false);
  // A refusal that carries a password shows that the outcome is looked at before the fields.
  refused.set_password("should-not-be-kept");
  answer(refused);
  EXPECT_EQ(DataManager::getStoredPassword(), "old-pass");
  step();
  tapNamed(tab->getChildByTag(MessageLayer::kTag), MessageLayer::kOkButtonName);
  // The typed text survives because OK leaves the boxes in place; a rebuild would have emptied
  // them.
  EXPECT_EQ(box(tab, Tab::kPasswordBoxTag)->getText(), "abcd") << "no rebuild after a failure";
}

}  // namespace
}  // namespace lobby_test
