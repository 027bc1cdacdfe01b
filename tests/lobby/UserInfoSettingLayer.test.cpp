// The profile tab: its figures worked from the player record, the sex and nickname changes and
// what they send, how each result is read (and the rulings: only while a change is pending, and
// only the fields it carries), and the new picture the host reports.
#include "lobby/UserInfoSettingLayer.h"

#include <gtest/gtest.h>

#include "core/AnimateLoading.h"
#include "engine/sprites/Sprite.h"
#include "tests/engine/support/WidgetTestSupport.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using Tab = UserInfoSettingLayer;
using W = protocol::MMessageWrapper;

// Drives the profile tab inside the lobby and compares three things after each action: the
// messages sent, the player record and the nodes shown. A test opens the tab, starts a change by a
// tap or a direct call, then plays the server with answer(), and changes() reads back the
// requests. The order matters, because a result counts only while a change is pending. The tab and
// the test share the record behind player(), so a test sets its fields before openProfile() and
// looks at them again after the answer.
class ProfileTest : public AccountScreenTest {
 protected:
  // A gtest ASSERT cannot stand in a function that returns a value, so a failed open is only
  // recorded here and the null still reaches the caller.
  Tab* openProfile() {
    Tab* tab = open<Tab>(MainScene::kScreenUserInfo);
    EXPECT_NE(tab, nullptr);
    return tab;
  }
  std::string figure(Tab* tab, const char* name) const {
    auto* label = dynamic_cast<engine::Label*>(findNamed(tab, name));
    return label != nullptr ? label->getString() : "<none>";
  }
  // The sex buttons are children of the menu, not of the tab, hence the two lookups. Neither is
  // checked for null, so the tab must already be built.
  engine::Node* menuButton(Tab* tab, int tag) const {
    return tab->getChildByTag(Tab::kMenuTag)->getChildByTag(tag);
  }
  // Collects the requests of the whole test so far, answered or not, so sizes grow from step to
  // step. The tests take the last element as the newest request.
  std::vector<protocol::MProfileChange> changes() const {
    std::vector<protocol::MProfileChange> found;
    for (const W& envelope : sentOfType(W::MProfileChange))
      found.push_back(envelope.profilechange());
    return found;
  }
  // A null argument leaves its field unset, which is not the same as sending "" or 0. The sex
  // comes by pointer for that reason: 0 is a real value, so it cannot mean "not carried".
  void answer(bool success, const char* nickname, const int* sex) {
    W envelope;
    envelope.set_messagetype(W::MProfileChangeResult);
    protocol::MProfileChangeResult* result = envelope.mutable_profilechangeresult();
    result->set_userid(kUserId);
    result->set_success(success);
    if (nickname != nullptr) result->set_nickname(nickname);
    if (sex != nullptr) result->set_sex(*sex);
    deliver(envelope);
  }
};

// Each rate is 100 x count / total with two decimals: 1 win in 3 games gives 33.33. The rows with
// 99 and 100 coins lie on the two sides of a level step, so they pin its lower bound.
TEST_F(ProfileTest, TheFiguresComeFromThePlayerRecord) {
  struct Case {
    // 64 bits are needed for the last row's user id: 8589934593 is 2^33 + 1, and cut to 32 bits it
    // would read 1.
    int64_t score, wins, runs, total, userid;
    const char* coins;
    const char* level;
    const char* winRate;
    const char* runRate;
    const char* id;
  };
  const Case cases[] = {
      // 3 / 8 = 37.5 %, 1 / 8 = 12.5 %; 5000 coins lie in the 4000 step ("富农").
      {5000, 3, 1, 8, 1000123, "土豪金：5000", "级　别：富农", "胜　率：37.50％", "逃跑率：12.50％",
       "序　号：1000123"},
      // No game played: both rates 0.
      {99, 0, 0, 0, 7, "土豪金：99", "级　别：短工", "胜　率：0.00％", "逃跑率：0.00％",
       "序　号：7"},
      // A user id past 32 bits stays whole.
      {100, 1, 0, 3, 8589934593, "土豪金：100", "级　别：长工", "胜　率：33.33％", "逃跑率：0.00％",
       "序　号：8589934593"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    SPlayerinfo* self = player();
    self->score = c.score;
    self->wincount = c.wins;
    self->runcount = c.runs;
    self->totalcount = c.total;
    self->userid = c.userid;
    // No update is delivered afterwards, so the labels must take their values from the record as
    // it stands now.
    Tab* tab = openProfile();
    EXPECT_EQ(figure(tab, "coins"), c.coins);
    EXPECT_EQ(figure(tab, "level"), c.level);
    EXPECT_EQ(figure(tab, "winRate"), c.winRate);
    EXPECT_EQ(figure(tab, "runRate"), c.runRate);
    EXPECT_EQ(figure(tab, "userId"), c.id);
    // Leaves the tab and finishes the slide, so that the next case opens it again with its own
    // record.
    lobby_->backLayer(MainScene::kScreenHall);
    endSlides();
  }
}

// Expected places are written as offsets from VisibleRect and from the avatar, so the test does
// not depend on one screen size.
TEST_F(ProfileTest, TheLayoutFollowsTheVisibleArea) {
  player()->sex = 0;
  Tab* tab = openProfile();
  const engine::Vec2 avatarAt = VisibleRect::left() + engine::Vec2(230.f, 100.f);
  auto* avatar = tab->getChildByTag(Tab::kAvatarTag);
  ASSERT_TRUE(shows(avatar, "icon_boy.png"));
  EXPECT_EQ(avatar->getPosition(), avatarAt);
  EXPECT_EQ(menuButton(tab, Tab::kBoyTag)->getPosition(), avatarAt + engine::Vec2(-80.f, -170.f));
  EXPECT_EQ(menuButton(tab, Tab::kGirlTag)->getPosition(), avatarAt + engine::Vec2(80.f, -170.f));
  // The mark stands (40, -20) from the chosen button: the boy button is at (-80, -170) from the
  // avatar, which gives (-40, -190).
  EXPECT_EQ(tab->getChildByTag(Tab::kMarkTag)->getPosition(),
            avatarAt + engine::Vec2(-40.f, -190.f));
  auto* nickname =
      dynamic_cast<engine::extension::EditBox*>(tab->getChildByTag(Tab::kNicknameBoxTag));
  ASSERT_NE(nickname, nullptr);
  EXPECT_EQ(nickname->getText(), "阿七");
  EXPECT_EQ(nickname->getMaxLength(), 16);
  EXPECT_EQ(nickname->getPosition(), VisibleRect::center() + engine::Vec2(-10.f, 180.f));
  EXPECT_EQ(findNamed(tab, Tab::kChangeButtonName)->getPosition(),
            VisibleRect::center() + engine::Vec2(400.f, 180.f));
  EXPECT_EQ(findNamed(tab, "runRate")->getPosition(),
            VisibleRect::center() + engine::Vec2(0.f, -130.f));
}

// The request carries the unchanged nickname along with the new sex. The record, the avatar and
// the mark are checked after the answer, which also takes the spinner away.
TEST_F(ProfileTest, ASexChangeShowsTheSpinnerAndTheAnswerMovesTheMarkAndTheAvatar) {
  player()->sex = 0;
  Tab* tab = openProfile();
  tapNode(menuButton(tab, Tab::kGirlTag));
  // Must stop the test on failure, since the next lines index element 0.
  ASSERT_EQ(changes().size(), 1u);
  EXPECT_EQ(changes()[0].userid(), kUserId);
  EXPECT_EQ(changes()[0].nickname(), "阿七");
  EXPECT_EQ(changes()[0].sex(), 1);
  EXPECT_NE(dynamic_cast<AnimateLoading*>(tab->getChildByTag(BaseInfoLayer::kLoadingTag)), nullptr);
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");

  const int girl = 1;
  answer(true, "阿七", &girl);
  EXPECT_EQ(player()->sex, 1);
  EXPECT_EQ(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);
  EXPECT_TRUE(shows(tab->getChildByTag(Tab::kAvatarTag), "icon_girl.png"));
  // The same (40, -20) offset as beside the boy button, now from the girl button, so the mark ends
  // at (120, -190) from the avatar.
  EXPECT_EQ(tab->getChildByTag(Tab::kMarkTag)->getPosition(),
            menuButton(tab, Tab::kGirlTag)->getPosition() + engine::Vec2(40.f, -20.f));
  EXPECT_EQ(messageText(tab), "") << "a sex change shows no box";

  // The button of the sex already set asks all the same.
  tapNode(menuButton(tab, Tab::kGirlTag));
  // The first change is settled by now and the sex is already 1, so the second request shows that
  // the tab does not compare the wish with the record.
  EXPECT_EQ(changes().size(), 2u);
}

// The box text goes out unchecked, even when empty, and sex -1 says that the sex stays. Neither
// request is answered in the loop, so a pending nickname change does not hold back the next one.
TEST_F(ProfileTest, ANicknameChangeSendsTheBoxAsItIsWithNoSexChange) {
  Tab* tab = openProfile();
  for (const char* typed : {"", "新名字"}) {
    typeInto(tab, Tab::kNicknameBoxTag, typed);
    tapNamed(tab, Tab::kChangeButtonName);
    EXPECT_EQ(changes().back().nickname(), typed);
    EXPECT_EQ(changes().back().sex(), -1);
    EXPECT_EQ(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr) << "no spinner";
  }
  // -1 travels as a ten-byte varint: field 3, then ten bytes.
  const std::string bytes =
      sentOfType(W::MProfileChange).back().profilechange().SerializeAsString();
  // The tag byte is 3 x 8 + 0 = 0x18, field 3 as a varint. -1 is widened to 64 bits: nine bytes of
  // seven bits make 63, and the tenth byte, 0x01, holds the last bit.
  EXPECT_NE(bytes.find(std::string("\x18\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)),
            std::string::npos);
}

// Success alone does not make the tab adopt what was typed: without a nickname in the answer, or
// with an empty one, the record keeps 阿七. A refused sex change shows the same text as a refused
// nickname.
TEST_F(ProfileTest, EachResultIsReadByThePendingChange) {
  struct Case {
    const char* what;
    bool sexChange;
    bool success;
    const char* nickname;  // carried by the answer, or null
    const char* box;
    const char* nicknameAfter;
  };
  const Case cases[] = {
      {"nickname accepted", false, true, "新名字", "昵称更新成功！", "新名字"},
      {"nickname refused", false, false, "新名字", "对不起，您输入的昵称包含敏感关键字，更新失败！",
       "阿七"},
      {"sex refused", true, false, nullptr, "对不起，您输入的昵称包含敏感关键字，更新失败！",
       "阿七"},
      {"accepted without its nickname", false, true, nullptr, "昵称更新成功！", "阿七"},
      {"accepted with an empty nickname", false, true, "", "昵称更新成功！", "阿七"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An accepted case leaves 新名字 in the record, which outlives the tab, so each round starts from
    // the same name and sex.
    player()->nickname = "阿七";
    player()->sex = 0;
    Tab* tab = openProfile();
    if (c.sexChange) {
      tab->onSexChange(1);
    } else {
      typeInto(tab, Tab::kNicknameBoxTag, "新名字");
      tab->onNicknameChange();
    }
    answer(c.success, c.nickname, nullptr);
    EXPECT_EQ(messageText(tab), c.box);
    EXPECT_EQ(player()->nickname, c.nicknameAfter);
    EXPECT_EQ(player()->sex, 0);
    // Success and refusal both end the pending change, so a repeated answer finds nothing to apply
    // to.
    EXPECT_EQ(tab->getPendingChange(), Tab::kChangeNone);
    lobby_->backLayer(MainScene::kScreenHall);
    endSlides();
  }
}

// Covers both ways to have nothing pending: no change asked yet, and a change already settled by
// its first answer.
TEST_F(ProfileTest, AResultWithNoChangePendingIsDropped) {
  Tab* tab = openProfile();
  const int girl = 1;
  answer(true, "别人", &girl);
  EXPECT_EQ(player()->nickname, "阿七");
  EXPECT_EQ(player()->sex, 0);
  EXPECT_TRUE(logContains("no change pending"));

  tab->onSexChange(1);
  answer(true, nullptr, &girl);
  EXPECT_EQ(player()->sex, 1);
  answer(true, "别人", nullptr);  // a second answer to the one change
  EXPECT_EQ(player()->nickname, "阿七");
}

// The tab asks for 0 and is told it succeeded, but the answer names no sex, so the record and the
// icon stay at 1 instead of taking the requested value.
TEST_F(ProfileTest, ASexAnswerWithoutItsSexKeepsTheSex) {
  player()->sex = 1;
  Tab* tab = openProfile();
  tab->onSexChange(0);
  answer(true, nullptr, nullptr);
  EXPECT_EQ(player()->sex, 1);
  EXPECT_TRUE(shows(tab->getChildByTag(Tab::kAvatarTag), "icon_girl.png"));
}

TEST_F(ProfileTest, TheHostsNewPictureIsUploadedAndShown) {
  Tab* tab = openProfile();
  // Unequal sides make the two scale factors differ, 180 / 40 = 4.5 and 180 / 20 = 9, so a single
  // factor for both axes would fail below.
  const std::string picture = engine::testing::encodePng(40, 20);
  deliverLocal(kMsgAvatarChange, picture);
  const std::vector<W> uploads = sentOfType(W::MUpdateAvatar);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].updateavatar().userid(), kUserId);
  EXPECT_EQ(uploads[0].updateavatar().avatar(), picture);
  auto* avatar = dynamic_cast<engine::Sprite*>(tab->getChildByTag(Tab::kAvatarTag));
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->getTexture(), DataManager::sharedDataManager()->getAvatarTexture());
  // Shown at the size of the 180 x 180 icon it replaces.
  EXPECT_FLOAT_EQ(avatar->getScaleX(), 180.f / 40.f);
  EXPECT_FLOAT_EQ(avatar->getScaleY(), 180.f / 20.f);

  // One byte over the limit, then nothing at all: neither adds an upload, and each leaves its own
  // log line.
  deliverLocal(kMsgAvatarChange, std::string(DataManager::kMaxAvatarBytes + 1, 'x'));
  deliverLocal(kMsgAvatarChange, "");
  EXPECT_EQ(sentOfType(W::MUpdateAvatar).size(), 1u) << "too large or empty: refused";
  EXPECT_EQ(logCount("a new picture of"), 2u);

  // This message carries a path, not picture bytes, so nothing is uploaded for it.
  deliverLocal(kMsgAvatarSelected, "/sdcard/a.png");
  EXPECT_EQ(sentOfType(W::MUpdateAvatar).size(), 1u);
}

}  // namespace
}  // namespace lobby_test
