// The sell-coins popup: its layout, the plus, minus and return-key arithmetic worked by hand,
// the saturating amount parse, the sale confirmed, refused below 10000 and refused above the
// coins, and that it claims no touch.
#include "lobby/WithdrawLayer.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/ConfirmLayer.h"
#include "engine/menu/Menu.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

// Checks how the popup turns typed text and button taps into an amount between 0 and the player's
// coins, and what a sale does with it. The amount lives in the edit box as text: plus, minus and
// the return key write it back within those limits, while a sale reads it unchanged and makes its
// own checks. The coins are set before the popup is created, and the product title before a sale,
// because the confirm and refusal texts contain it. A confirmation or a message hangs on the lobby
// scene, whereas the popup hangs on the current screen.
class SellCoinsTest : public AccountScreenTest {
 protected:
  // Creates the popup through the registry, as a child of the current screen, and runs one step
  // before handing it out. The null check is an EXPECT because ASSERT_NE cannot be used in a
  // function that returns a value.
  WithdrawLayer* openPopup(int64_t coins) {
    player()->score = coins;
    auto* popup = dynamic_cast<WithdrawLayer*>(ScreenRegistry::getInstance()->createPopup(
        ScreenRegistry::kPopupSellCoins, {104, {}, false}));
    EXPECT_NE(popup, nullptr);
    lobby_->getCurrentLayer()->addChild(popup);
    step();
    return popup;
  }
  static std::string amountText(WithdrawLayer* popup) {
    return dynamic_cast<engine::extension::EditBox*>(
               popup->getChildByTag(WithdrawLayer::kAmountBoxTag))
        ->getText();
  }
  // The title is the verb of the sale texts: "兑换" gives "您确认要兑换20000土豪金吗？".
  void setProductTitle(const std::string& title) {
    protocol::MProductResult product;
    product.set_showwithdraw(true);
    product.set_withdrawtitle(title);
    product.set_showcharge(true);
    DataManager::sharedDataManager()->onProductinfo(product);
  }
};

TEST_F(SellCoinsTest, ThePopupStandsAroundTheVisibleCentre) {
  WithdrawLayer* popup = openPopup(25000);
  EXPECT_EQ(popup->getTag(), 232);
  EXPECT_EQ(popup->getLocalZOrder(), 890);
  const engine::Vec2 centre = VisibleRect::center();
  ASSERT_EQ(popup->keptRects.size(), 1u);
  // The rectangle is 800 x 600, so its corner lies half of each from the centre.
  EXPECT_EQ(popup->keptRects[0], engine::Rect(centre.x - 400.f, centre.y - 300.f, 800.f, 600.f));
  auto* box =
      dynamic_cast<engine::extension::EditBox*>(popup->getChildByTag(WithdrawLayer::kAmountBoxTag));
  ASSERT_NE(box, nullptr);
  const engine::Vec2 boxAt = centre + engine::Vec2(0.f, 170.f - 65.f);
  EXPECT_EQ(box->getPosition(), boxAt);
  EXPECT_EQ(box->getText(), "");
  EXPECT_EQ(box->getMaxLength(), 255);
  // 130 (half the box) + 30 (half the button) + 15.
  EXPECT_EQ(findNamed(popup, WithdrawLayer::kPlusName)->getPosition(),
            boxAt + engine::Vec2(175.f, 0.f));
  EXPECT_EQ(findNamed(popup, WithdrawLayer::kMinusName)->getPosition(),
            boxAt - engine::Vec2(175.f, 0.f));
  engine::Node* sell = findNamed(popup, WithdrawLayer::kSellName);
  // The box is 105 above the centre, which puts the sell button 145 below it.
  EXPECT_EQ(sell->getPosition(), boxAt - engine::Vec2(0.f, 250.f));
  EXPECT_FLOAT_EQ(sell->getScaleX(), 0.8f);
  EXPECT_NE(findText(popup, "数量"), nullptr);
}

TEST_F(SellCoinsTest, PlusAndMinusStepByTenThousandWithinTheCoins) {
  WithdrawLayer* popup = openPopup(25000);
  struct Step {
    const char* button;
    const char* after;
  };
  // The steps build on each other, starting from an empty box that counts as 0. 20000 + 10000
  // would pass the 25000 coins and stops there; minus then counts from 25000, giving 15000 and
  // 5000, and 5000 - 10000 stops at 0.
  const Step steps[] = {
      {WithdrawLayer::kPlusName, "10000"},  {WithdrawLayer::kPlusName, "20000"},
      {WithdrawLayer::kPlusName, "25000"},  {WithdrawLayer::kPlusName, "25000"},
      {WithdrawLayer::kMinusName, "15000"}, {WithdrawLayer::kMinusName, "5000"},
      {WithdrawLayer::kMinusName, "0"},     {WithdrawLayer::kMinusName, "0"},
  };
  for (const Step& s : steps) {
    tapNamed(popup, s.button);
    EXPECT_EQ(amountText(popup), s.after) << s.button;
  }
}

TEST_F(SellCoinsTest, WithFewCoinsPlusGivesThemAll) {
  WithdrawLayer* popup = openPopup(3500);
  tapNamed(popup, WithdrawLayer::kPlusName);
  EXPECT_EQ(amountText(popup), "3500");
  // 9999 below the coins: one step more is past them.
  WithdrawLayer* other = openPopup(19999);
  // 10000 lies within the coins, so the return key leaves it alone and plus starts from it: 20000
  // is cut to 19999.
  typeInto(other, WithdrawLayer::kAmountBoxTag, "10000");
  tapNamed(other, WithdrawLayer::kPlusName);
  EXPECT_EQ(amountText(other), "19999");
}

TEST_F(SellCoinsTest, TheReturnKeyBringsTheAmountWithinTheCoins) {
  WithdrawLayer* popup = openPopup(25000);
  struct Case {
    const char* typed;
    const char* after;
  };
  // The text is parsed first and then limited to 0 to 25000. Trailing letters are ignored, and a
  // number too long for 64 bits saturates before the limit applies, so it ends at 25000 or 0 and
  // not at a wrapped value.
  const Case cases[] = {
      {"99999", "25000"},
      {"-5", "0"},
      {"abc", "0"},
      {"12000", "12000"},
      {"12000abc", "12000"},
      {"99999999999999999999999", "25000"},
      {"-99999999999999999999999", "0"},
  };
  for (const Case& c : cases) {
    typeInto(popup, WithdrawLayer::kAmountBoxTag, c.typed);  // typed, then return
    EXPECT_EQ(amountText(popup), c.after) << c.typed;
  }
}

TEST_F(SellCoinsTest, TheAmountIsParsedWithSaturation) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit, so " 42x7" is 42. One past either 64-bit limit gives the limit itself. Negative values
  // pass through here; bringing them up to 0 is left to the return key.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {" 42x7", 42},
      {"-42", -42},
      {"+7", 7},
      {"9223372036854775807", LLONG_MAX},
      {"9223372036854775808", LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN},
      {"-9223372036854775809", LLONG_MIN},
      {"123456789012345678901234567890", LLONG_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(WithdrawLayer::parseAmount(c.text), c.value) << c.text;
}

TEST_F(SellCoinsTest, ASaleOfTenThousandOrMoreIsConfirmedAndHandedToTheScene) {
  setProductTitle("兑换");
  WithdrawLayer* popup = openPopup(25000);
  typeInto(popup, WithdrawLayer::kAmountBoxTag, "20000");
  tapNamed(popup, WithdrawLayer::kSellName);
  EXPECT_EQ(lobby_->getCurrentLayer()->getChildByTag(WithdrawLayer::kTag), nullptr)
      << "the popup went";
  auto* confirm = dynamic_cast<ConfirmLayer*>(lobby_->getChildByTag(ConfirmLayer::kTag));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->getKind(), kConfirmOk);
  EXPECT_NE(findText(confirm, "您确认要兑换20000土豪金吗？"), nullptr);
  step();
  // Emptied so that the 20000 found below can only have been logged by the yes button.
  clearLog();
  tapNamed(confirm, ConfirmLayer::kYesButtonName);
  EXPECT_TRUE(logContains("20000"));
  EXPECT_TRUE(sentTypes().empty()) << "selling sends nothing";
}

TEST_F(SellCoinsTest, SalesBelowTenThousandOrAboveTheCoinsAreRefused) {
  setProductTitle("兑换");
  struct Case {
    int64_t coins;
    const char* typed;
    const char* text;
  };
  // The first row offers all the coins there are and still falls short of the minimum. 9999 is the
  // last refused amount, and -20000 counts as too few because its sign is kept. The twenty-digit
  // text saturates and so exceeds the coins.
  const Case cases[] = {
      {3500, "3500", "您兑换的土豪金的数量少于10000个"},
      {25000, "9999", "您兑换的土豪金的数量少于10000个"},
      {25000, "-20000", "您兑换的土豪金的数量少于10000个"},
      {25000, "30000", "您兑换的土豪金的数量多于您拥有的土豪金"},
      {25000, "99999999999999999999", "您兑换的土豪金的数量多于您拥有的土豪金"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WithdrawLayer* popup = openPopup(c.coins);
    auto* box = dynamic_cast<engine::extension::EditBox*>(
        popup->getChildByTag(WithdrawLayer::kAmountBoxTag));
    // With the return key 30000 would become 25000 and the sale would go through.
    box->typeText(c.typed);  // no return key: the sale reads the text as it stands
    popup->sell();
    EXPECT_EQ(messageText(lobby_), c.text);
    EXPECT_EQ(lobby_->getChildByTag(ConfirmLayer::kTag), nullptr);
    // Removed so that the next case cannot read this message as its own.
    lobby_->removeChildByTag(MessageLayer::kTag);
  }
}

TEST_F(SellCoinsTest, ThePopupClaimsNoTouch) {
  // A button of the hall beneath the popup's background still takes its taps.
  engine::MenuItem* item = engine::MenuItem::create([this](engine::Ref*) { ++belowTaps_; });
  item->setContentSize(engine::Size(60.f, 60.f));
  // 300 left of the centre is inside the popup's 800-wide rectangle, so the popup covers the
  // button.
  item->setPosition(VisibleRect::center() + engine::Vec2(-300.f, 0.f));
  engine::Menu* menu = engine::Menu::create(item);
  menu->setPosition(engine::Vec2::ZERO);
  lobby_->getCurrentLayer()->addChild(menu, 0);
  WithdrawLayer* popup = openPopup(25000);
  tap(VisibleRect::center() + engine::Vec2(-300.f, 0.f));
  tap(engine::Vec2(5.f, 5.f));
  // Leaves time for a closing to take effect before the popup's parent is checked.
  advance(0.2f);
  EXPECT_EQ(belowTaps_, 1);
  EXPECT_EQ(popup->getParent(), lobby_->getCurrentLayer()) << "no outside tap closes it";
}

}  // namespace
}  // namespace lobby_test
