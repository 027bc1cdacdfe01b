// The daily gift: seven slots with the announced amounts, the days reached marked (and placed by
// the panel's size), OK adding the last reached day's amount to the shown coins, clearing the
// waiting gift and claiming it, the popup modal while shown, and the added coins provisional:
// the next count from the server replaces them.
#include "lobby/UserDailyGift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/HallLayer.h"
#include "lobby/ToolbarBottomLayer.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

using lobby_test::LobbyScreenTest;
using Lines = std::vector<std::string>;

constexpr int kGainGiftReq = protocol::MMessageWrapper_MMessageType_MGainGiftReq;

class DailyGiftTest : public LobbyScreenTest {
 protected:
  void SetUp() override {
    LobbyScreenTest::SetUp();
    SPlayerinfo* p = player();
    p->day1 = 100;
    p->day2 = 200;
    p->day3 = 300;
    p->day4 = 400;
    p->day5 = 500;
    p->day6 = 600;
    p->day7 = 700;
    p->score = 5000;
  }

  /// The hall with the popup a waiting gift opens.
  UserDailyGift* openWithGift(int days) {
    player()->days = days;
    player()->gain = 1;
    HallLayer* hall = openAs<HallLayer>(104);
    const std::vector<UserDailyGift*> gifts = childrenOf<UserDailyGift>(hall);
    return gifts.size() == 1 ? gifts.front() : nullptr;
  }
  static engine::Node* slot(UserDailyGift& gift, int day) {
    return gift.getPanel()->getChildByTag(UserDailyGift::kSlotTagBase + day - 1);
  }
  /// The bitmap-font label of `slot` that shows `text`, or null.
  static engine::Label* slotLabel(engine::Node* slot, const std::string& text) {
    return labelWithText(slot, text);
  }
};

// days 3: days 1..3 reached, 4..7 not; OK adds the third day's 300.
TEST_F(DailyGiftTest, TheDaysReachedAreMarkedAndTheLastOneIsTheGift) {
  UserDailyGift* gift = openWithGift(3);
  ASSERT_NE(gift, nullptr);
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    const bool reached = day <= 3;
    engine::Node* s = slot(*gift, day);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(shows(s, reached ? "jiangli2.png" : "jiangli1.png"));
    EXPECT_EQ(showing(s, "xuanze.png") != nullptr, reached);
    engine::Label* dayLabel = slotLabel(s, "D" + std::to_string(day) + "T");
    ASSERT_NE(dayLabel, nullptr);
    EXPECT_EQ(dayLabel->getBMFontFilePath(), "days.fnt");
    // Slots are 110 x 130: the day 40 below the top, the amount 30 above the bottom.
    EXPECT_EQ(dayLabel->getPosition(), engine::Vec2(55.f, 90.f));
    engine::Label* amount = slotLabel(s, "+" + std::to_string(day * 100));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getBMFontFilePath(), reached ? "numg.fnt" : "numr.fnt");
    EXPECT_EQ(amount->getPosition(), engine::Vec2(55.f, 30.f));
    EXPECT_EQ(amount->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
  }
  EXPECT_EQ(gift->getGiftAmount(), 300);
}

// The fixture's panel is 600 x 400: the first row at y 3 x 400 / 4 = 300 from x 150 in steps of
// 600 / 4.5; the second row at 400 x 2.2 / 5 = 176 from x 600 / 4.
TEST_F(DailyGiftTest, SlotsStandInTwoRowsByThePanelsSize) {
  EXPECT_EQ(UserDailyGift::slotPosition(0, 600, 400), engine::Vec2(150.f, 300.f));
  EXPECT_EQ(UserDailyGift::slotPosition(3, 600, 400), engine::Vec2(550.f, 300.f));
  EXPECT_EQ(UserDailyGift::slotPosition(4, 600, 400), engine::Vec2(150.f, 176.f));
  EXPECT_EQ(UserDailyGift::slotPosition(6, 600, 400), engine::Vec2(450.f, 176.f));
  // Integer division in the second row's x: 601 / 4 is 150.
  EXPECT_EQ(UserDailyGift::slotPosition(4, 601, 400).x, 150.f);

  UserDailyGift* gift = openWithGift(1);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(slot(*gift, 4)->getPosition(), engine::Vec2(550.f, 300.f));
  EXPECT_EQ(slot(*gift, 7)->getPosition(), engine::Vec2(450.f, 176.f));
  // The panel stands 30 above the centre; the hall lowers the popup by 30.
  EXPECT_EQ(gift->getPanel()->getPosition(), engine::Vec2(512.f, 414.f));
  EXPECT_FLOAT_EQ(gift->getPositionY(), -30.f);
  EXPECT_EQ(button(gift, "btn_lingqu.png")->getPosition(), engine::Vec2(300.f, 70.f));
  EXPECT_EQ(showing(gift, "wenzi1.png")->getPosition(), engine::Vec2(300.f, 400.f));
  EXPECT_EQ(showing(gift, "wenzi.png")->getPosition(), engine::Vec2(300.f, 140.f));
}

TEST_F(DailyGiftTest, OkAddsTheGiftClearsItClaimsItAndRefreshesTheBar) {
  UserDailyGift* gift = openWithGift(3);
  ASSERT_NE(gift, nullptr);
  auto* hall = dynamic_cast<HallLayer*>(lobby_->getCurrentLayer());
  step();
  tapButton("btn_lingqu.png");
  EXPECT_EQ(player()->score, 5300);
  EXPECT_EQ(player()->gain, 0);
  EXPECT_TRUE(childrenOf<UserDailyGift>(hall).empty());
  EXPECT_EQ(labelWithText(hall->getBottomToolbar(), "5300") != nullptr, true);
  const std::vector<protocol::MMessageWrapper> claims = sentOfType(kGainGiftReq);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].gaingiftreq().type(), 1);
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");

  // Back in the hall the gift does not wait any more.
  open(107);
  lobby_->backLayer(104);
  endSlides();
  EXPECT_TRUE(childrenOf<UserDailyGift>(lobby_->getCurrentLayer()).empty());
}

TEST_F(DailyGiftTest, NoDayReachedAddsNothingButStillClaims) {
  UserDailyGift* gift = openWithGift(0);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->getGiftAmount(), 0);
  EXPECT_EQ(showing(gift, "jiangli2.png"), nullptr);
  gift->onOk(nullptr);
  EXPECT_EQ(player()->score, 5000);
  EXPECT_EQ(player()->gain, 0);
  EXPECT_EQ(sentOfType(kGainGiftReq).size(), 1u);
}

TEST_F(DailyGiftTest, BeyondSevenDaysEveryDayIsReachedAndTheSeventhIsTheGift) {
  UserDailyGift* gift = openWithGift(9);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(findAll(gift, [](engine::Node* n) { return shows(n, "jiangli2.png"); }).size(), 7u);
  gift->onOk(nullptr);
  EXPECT_EQ(player()->score, 5700);
}

TEST_F(DailyGiftTest, WithoutAToolbarTheCoinsChangeAndNoLabelIsTouched) {
  player()->days = 2;
  UserDailyGift* gift = UserDailyGift::create(nullptr);
  lobby_->addChild(gift);
  gift->onOk(nullptr);
  EXPECT_EQ(player()->score, 5200);

  // A toolbar that went before OK is not refreshed (nor reached).
  UserDailyGift* late = openWithGift(1);
  ASSERT_NE(late, nullptr);
  auto* hall = dynamic_cast<HallLayer*>(lobby_->getCurrentLayer());
  hall->removeChildByTag(105);
  late->onOk(nullptr);
  EXPECT_EQ(player()->score, 5300);
}

// While the popup shows, taps go to it alone.
TEST_F(DailyGiftTest, ThePopupTakesEveryTouch) {
  addButtonBelow(engine::Vec2(600.f, 700.f));
  lobby_->setLocalZOrder(1);  // the lobby scene in front of the button
  UserDailyGift* gift = openWithGift(1);
  ASSERT_NE(gift, nullptr);
  step();
  tap(engine::Vec2(600.f, 700.f));
  EXPECT_EQ(belowTaps_, 0);
  gift->onOk(nullptr);
  step();
  tap(engine::Vec2(600.f, 700.f));
  EXPECT_EQ(belowTaps_, 1);
}

// The ruling on the provisional coins: the next count the server sends stands as it is.
TEST_F(DailyGiftTest, TheNextCoinCountFromTheServerReplacesTheAddedGift) {
  UserDailyGift* gift = openWithGift(3);
  ASSERT_NE(gift, nullptr);
  gift->onOk(nullptr);
  ASSERT_EQ(player()->score, 5300);
  protocol::MMessageWrapper charge;
  charge.set_messagetype(protocol::MMessageWrapper_MMessageType_MChargeResult);
  charge.mutable_chargeresult()->set_orderno("1");
  charge.mutable_chargeresult()->set_score(5100);
  charge.mutable_chargeresult()->set_success(true);
  deliver(charge);
  EXPECT_EQ(player()->score, 5100);
  EXPECT_NE(labelWithText(lobby_->getCurrentLayer()->getChildByTag(105), "5100"), nullptr);
}

}  // namespace
