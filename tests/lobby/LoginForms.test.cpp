// The login forms and the QQ page: their layout from the visible centre, the checks of what was
// typed (byte lengths, only the first failing check's tip), a valid OK storing the input (the
// password only in the protected store, never logged) and handing the account to the loading
// screen, the error tip after a refused login, and the back and phone-login roads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LoadingLayer.h"
#include "engine/extension/EditBox.h"
#include "engine/storage/UserDefault.h"
#include "lobby/LoginMobileLayer.h"
#include "lobby/LoginQQLayer.h"
#include "lobby/LoginUserPasswdLayer.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

using engine::extension::EditBox;
using lobby_test::LobbyScreenTest;
using Lines = std::vector<std::string>;

// Helpers that work on whichever form is current. Each one looks the form up afresh instead of
// keeping a pointer, because an accepted OK makes the loading screen current in its place.
class LoginFormTest : public LobbyScreenTest {
 protected:
  // Null when the current layer is no login form, as after an accepted OK. box() and okButton()
  // dereference the result, so they need a form on screen.
  LoginFormLayer* form() const { return dynamic_cast<LoginFormLayer*>(lobby_->getCurrentLayer()); }
  EditBox* box(int tag) const { return dynamic_cast<EditBox*>(form()->getChildByTag(tag)); }
  // Overwrites both boxes, so text filled in from an earlier submission cannot leak into the case
  // at hand.
  void type(const std::string& first, const std::string& password) {
    box(LoginFormLayer::kFirstBoxTag)->setText(first);
    box(LoginFormLayer::kPasswordBoxTag)->setText(password);
  }
  engine::MenuItemSprite* okButton() const {
    return dynamic_cast<engine::MenuItemSprite*>(
        form()->getChildByTag(LoginFormLayer::kMenuTag)->getChildByTag(LoginFormLayer::kOkTag));
  }
  /// Taps OK and returns the tips the form shows afterwards.
  Lines pressOk() {
    tapOn(okButton());
    // After an accepted OK, form() is null and messageTexts(nullptr) yields an empty list. An
    // empty result therefore fits both acceptance and a form without a tip, which is why callers
    // check currentTag() as well.
    return messageTexts(form());
  }
};

// Centre (512, 384) at 1024 x 768; (655.36, 384) at 1024 x 600.
TEST_F(LoginFormTest, BothFormsStandAroundTheVisibleCentre) {
  // The X values are offsets from the visible centre. With a phone button at +150, OK stands at
  // -150; without one it stands at 0.
  struct Case {
    int id;
    const char* caption;
    float passwordCaptionX, okX;
    bool phoneButton;
  };
  for (const float cx : {512.f, 655.36f}) {
    // The visible height stays 768 at both frame sizes, so a 1024 x 600 frame shows 1024 x 768 /
    // 600 = 1310.72 across, and half of that is 655.36.
    setFrameSize(1024.f, cx == 512.f ? 768.f : 600.f);
    // Must come after the new frame size and before the lobby starts, or the form could be laid
    // out from the size of the previous round.
    VisibleRect::resetCache();
    for (const Case& c : {Case{122, "txt_username.png", -200.f, -150.f, true},
                          Case{128, "phone_number.png", -180.f, 0.f, false}}) {
      SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(cx));
      startLobby(125);
      open(c.id);
      LoginFormLayer* layer = form();
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->getTag(), c.id);
      EXPECT_EQ(layer->getLocalZOrder(), 2);
      const auto at = [&](const char* frame) { return showing(layer, frame)->getPosition(); };
      // Heights are offsets from the centre at 384: logo +180, panel and dividing line -60, and
      // the two input rows 40 above and below that line, at 364 and 284.
      EXPECT_EQ(at("logo.png"), engine::Vec2(cx, 564.f));
      EXPECT_FLOAT_EQ(showing(layer, "logo.png")->getScaleX(), 1.15f);
      EXPECT_EQ(at("panel_login.png"), engine::Vec2(cx, 324.f));
      EXPECT_EQ(at(c.caption), engine::Vec2(cx - 200.f, 364.f));
      EXPECT_EQ(at("txt_password.png"), engine::Vec2(cx + c.passwordCaptionX, 284.f));
      EXPECT_EQ(at("line_h.png"), engine::Vec2(cx, 324.f));
      EditBox* first = box(201);
      EditBox* password = box(202);
      ASSERT_NE(first, nullptr);
      ASSERT_NE(password, nullptr);
      EXPECT_EQ(first->getPosition(), engine::Vec2(cx + 60.f, 364.f));
      EXPECT_EQ(password->getPosition(), engine::Vec2(cx + 60.f, 284.f));
      EXPECT_EQ(first->getContentSize(), engine::Size(350.f, 60.f));
      EXPECT_EQ(first->getLocalZOrder(), 4);
      EXPECT_EQ(first->getMaxLength(), 255);
      EXPECT_EQ(okButton()->getPosition(), engine::Vec2(cx + c.okX, 134.f));
      // The back button has the same position at both widths: it does not move with the visible
      // centre.
      EXPECT_EQ(button(layer, "btn_t_back.png")->getPosition(), engine::Vec2(50.f, 727.f));
      engine::MenuItemSprite* phone = button(layer, "btn_phone_login_s.png");
      EXPECT_EQ(phone != nullptr, c.phoneButton);
      if (phone != nullptr) {
        EXPECT_EQ(phone->getPosition(), engine::Vec2(cx + 150.f, 134.f));
        EXPECT_FLOAT_EQ(phone->getScaleX(), 0.8f);
      }
      // The password box shows masks, never the text.
      password->setText("abc");
      EXPECT_EQ(
          password->getTextLabel()->getString(),
          std::string(EditBox::kPasswordMask) + EditBox::kPasswordMask + EditBox::kPasswordMask);
    }
  }
}

// Both values are stored before the form opens. The password's store is asserted, so a failure to
// save is not mistaken for a box left unfilled.
TEST_F(LoginFormTest, TheBoxesStartWithWhatWasLastSubmitted) {
  DataManager::setInputUsername("alice");
  ASSERT_TRUE(DataManager::setInputPassword("pw-alice"));
  open(122);
  EXPECT_EQ(box(201)->getText(), "alice");
  EXPECT_EQ(box(202)->getText(), "pw-alice");
}

// Byte lengths of the UTF-8 text: "张" is 3 bytes.
TEST_F(LoginFormTest, TheAccountFormChecksInOrderAndShowsOnlyTheFirstTip) {
  const std::string twenty(20, 'a');
  struct Case {
    std::string account, password;
    const char* tip;  // null: accepted
  };
  // Both fields accept 3 to 20 bytes. A single "张" meets the minimum with its 3 bytes, while the
  // last account has 12 characters but 7 + 5 x 3 = 22 bytes. Counting characters would let it
  // through and show the password's tip instead.
  const Case cases[] = {
      {"abc", "abc", nullptr},
      {"ab", "abc", "请输入有效的账号名称"},
      {"张", "abc", nullptr},
      {twenty, "abc", nullptr},
      {twenty + "a", "abc", "输入的账号名称太长"},
      {"abc", "ab", "登录密码至少需要3个字符"},
      {"abc", twenty, nullptr},
      {"abc", twenty + "a", "输入的登录密码太长"},
      {"ab", "", "请输入有效的账号名称"},  // two failures: the first one's tip only
      {"abcdefg张张张张张", "ab", "输入的账号名称太长"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account + " / " + c.password);
    startLobby(125);
    open(122);
    type(c.account, c.password);
    // Read after typing but before OK: an earlier accepted case may have left a name behind, so a
    // refusal is checked against that value and not against an empty one.
    const std::string remembered = DataManager::getInputUsername();
    const Lines tips = pressOk();
    if (c.tip == nullptr) {
      EXPECT_TRUE(tips.empty());
      EXPECT_EQ(currentTag(), 101);
    } else {
      EXPECT_EQ(tips, Lines{c.tip});
      EXPECT_EQ(currentTag(), 122);
      EXPECT_EQ(DataManager::getInputUsername(), remembered);  // nothing remembered
      EXPECT_EQ(lobby_->getUsername(), "");
    }
  }
}

TEST_F(LoginFormTest, ThePhoneFormWantsElevenBytesOfNumber) {
  struct Case {
    std::string number, password;
    const char* tip;
  };
  // The number must be exactly 11 bytes, so 10 and 12 are refused, but its content is not checked:
  // eleven letters pass. The number is checked before the password, as the row with both wrong
  // shows.
  const Case cases[] = {
      {"13800000000", "abc", nullptr},
      {"1380000000", "abc", "请输入有效的手机号码"},
      {"138000000000", "abc", "请输入有效的手机号码"},
      {"abcdefghijk", "abc", nullptr},
      {"1380000000", "", "请输入有效的手机号码"},
      {"13800000000", "ab", "登录密码至少需要3个字符"},
      {"13800000000", std::string(21, 'p'), "输入的登录密码太长"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    startLobby(125);
    open(128);
    type(c.number, c.password);
    const Lines tips = pressOk();
    EXPECT_EQ(tips, c.tip == nullptr ? Lines{} : Lines{c.tip});
    EXPECT_EQ(currentTag(), c.tip == nullptr ? 101 : 128);
  }
}

TEST_F(LoginFormTest, AValidAccountIsRememberedHandedOverAndItsPasswordKeptProtected) {
  open(122);
  type("alice", "s3cret-pw");
  EXPECT_TRUE(pressOk().empty());
  EXPECT_EQ(lobby_->getUsername(), "alice");
  EXPECT_EQ(lobby_->getPassword(), "s3cret-pw");
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormAccount);
  EXPECT_EQ(DataManager::getInputUsername(), "alice");
  EXPECT_EQ(DataManager::getInputPassword(), "s3cret-pw");
  // The ordinary preferences must not hold the password, even though DataManager has just returned
  // it.
  EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("input_password"));
  for (const std::string& line : logLines())
    EXPECT_EQ(line.find("s3cret-pw"), std::string::npos) << line;
  EXPECT_EQ(effectFiles(), Lines{"SpecOk.mp3"});
  ASSERT_NE(dynamic_cast<LoadingLayer*>(lobby_->getCurrentLayer()), nullptr);
  // The loading screen is current as soon as OK is tapped, while it still slides in. The login
  // state is read once the slide has ended.
  endSlides();
  EXPECT_TRUE(lobby_->isLoggingIn());
}

TEST_F(LoginFormTest, APhoneLoginUsesThePhonePrefix) {
  open(128);
  type("13800000000", "pw1");
  pressOk();
  EXPECT_EQ(lobby_->getUsername(), "手机13800000000");  // 17 bytes
  EXPECT_EQ(lobby_->getUsername().size(), 17u);
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormPhone);
  // The prefix goes only into the name handed to the lobby. What is remembered stays bare, since
  // 17 bytes put back into the box would fail the eleven-byte check.
  EXPECT_EQ(DataManager::getInputUsername(), "13800000000");
}

// The input is valid, so the sender alone stops the login: null and a plain MenuItem are both no
// MenuItemSprite. The two sounds show that the sound is played before the sender is checked.
TEST_F(LoginFormTest, OnlyATapFromAnImageItemCounts) {
  open(122);
  type("alice", "s3cret");
  form()->onOk(nullptr);
  form()->onOk(engine::MenuItem::create());
  EXPECT_EQ(currentTag(), 122);
  EXPECT_EQ(effectFiles(), (Lines{"SpecOk.mp3", "SpecOk.mp3"}));
}

// After a refused login the lobby scene opens the same form again, which says so; a form
// opened afresh from the entry screen does not.
TEST_F(LoginFormTest, ARefusedLoginBringsTheFormBackWithItsTip) {
  open(122);
  EXPECT_TRUE(messageTexts(form()).empty());
  type("alice", "wrong-pw");
  pressOk();
  // Lets the loading screen finish sliding in before the refusal arrives, so the answer meets a
  // login under way.
  endSlides();
  deliver(testing_support::loginRefused());
  endSlides();
  ASSERT_EQ(currentTag(), 122);
  EXPECT_EQ(messageTexts(form()), Lines{"对不起，用户名或密码错误"});

  // Leaving through the entry screen and opening the form again shows that the tip belongs to one
  // refusal and does not stick.
  tapOn(button(form(), "btn_t_back.png"));
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  EXPECT_EQ(effectFiles().back(), "SpecCancelOrReturn.mp3");
  open(122);
  EXPECT_TRUE(messageTexts(form()).empty());
}

// Back from the phone form leads to the entry screen, 100, and not to the account form that opened
// it.
TEST_F(LoginFormTest, ThePhoneButtonLeadsToThePhoneForm) {
  open(122);
  tapOn(button(form(), "btn_phone_login_s.png"));
  endSlides();
  EXPECT_EQ(currentTag(), 128);
  EXPECT_EQ(effectFiles(), Lines{"SpecOk.mp3"});
  tapOn(button(form(), "btn_t_back.png"));
  endSlides();
  EXPECT_EQ(currentTag(), 100);
}

// The form hangs directly under the scene, outside the lobby. Input and sender are both valid, so
// the absent lobby is the only reason that nothing is stored and no tip appears.
TEST_F(LoginFormTest, AFormWithoutTheLobbySceneOnlyPlaysItsSound) {
  LoginUserPasswdLayer* loose = LoginUserPasswdLayer::create();
  scene_->addChild(loose);
  dynamic_cast<EditBox*>(loose->getChildByTag(201))->setText("alice");
  dynamic_cast<EditBox*>(loose->getChildByTag(202))->setText("s3cret");
  loose->onOk(button(loose, "btn_ok.png"));
  loose->onBack(nullptr);
  EXPECT_EQ(DataManager::getInputUsername(), "");
  EXPECT_TRUE(messageTexts(loose).empty());
  EXPECT_EQ(effectFiles(), (Lines{"SpecOk.mp3", "SpecCancelOrReturn.mp3"}));
}

// Back stands 200 below the centre, at 384 - 200 = 184, and returns to the entry screen with the
// cancel sound alone.
TEST_F(LoginFormTest, TheQQPageSaysItIsNotOpenAndLeadsBack) {
  auto* page = openAs<LoginQQLayer>(103);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getTag(), 103);
  EXPECT_EQ(showing(page, "notopen.png")->getPosition(), engine::Vec2(512.f, 384.f));
  engine::MenuItemSprite* back = button(page, "btn_bigback.png");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getPosition(), engine::Vec2(512.f, 184.f));
  tapOn(back);
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  EXPECT_EQ(effectFiles(), Lines{"SpecCancelOrReturn.mp3"});
}

}  // namespace
