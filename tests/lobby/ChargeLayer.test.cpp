// The goods popup: its panel and pack buttons placed from the visible area and the opening
// button, the confirmation of a pack (text, kind, the scene it goes to) in the lobby and at the
// table, the order its yes sends, closing on an outside tap, and taps kept from the screen
// below while it is shown.
#include "lobby/ChargeLayer.h"

#include <gtest/gtest.h>

#include "core/ConfirmLayer.h"
#include "engine/menu/Menu.h"
#include "tests/core/support/FakeToolbar.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using W = protocol::MMessageWrapper;

// A table scene stand-in: records the charges its yes receives.
class TableSceneStub : public engine::Node {
 public:
  // The node comes back autoreleased, so a test has to add it to a parent to keep it.
  static TableSceneStub* create() {
    auto* node = new TableSceneStub();
    return engine::autoreleaseIfInitialised(node, node->init());
  }
  // The pack key travels inside the pointer value itself, not in memory it points to, so it is
  // unpacked with dataValue() and must not be dereferenced.
  void doCharge(engine::Node*, void* key) {
    keys.push_back(static_cast<int>(dialog::dataValue(key)));
  }
  // One entry is added per call, in order, so comparing the whole vector checks both the key and
  // the number of calls.
  std::vector<int> keys;
};

class GoodsTest : public AccountScreenTest {
 protected:
  // The base set-up must run first, because the fake toolbar is hung on the current layer of the
  // lobby it provides.
  void SetUp() override {
    AccountScreenTest::SetUp();
    toolbar_ = testing_support::FakeToolbar::create();
    lobby_->getCurrentLayer()->addChild(toolbar_, 10, LobbyToolbar::kTag);
  }
  void TearDown() override {
    // The hook is static and outlives the popup and the test. Clearing it keeps a later test, such
    // as the one that needs no hook, from finding this one's table.
    ChargeLayer::setTableCharge(nullptr);
    AccountScreenTest::TearDown();
  }
  /// The lobby form opened from a button at `origin`, through the popup registry, on the stage.
  ChargeLayer* openFromToolbar(const engine::Vec2& origin) {
    auto* popup = dynamic_cast<ChargeLayer*>(ScreenRegistry::getInstance()->createPopup(
        ScreenRegistry::kPopupGoods, {104, origin, false}));
    EXPECT_NE(popup, nullptr);
    // The popup now hangs below the lobby, its current layer and the toolbar. From here buy()
    // reaches the lobby, which a popup added straight to scene_ does not.
    toolbar_->addChild(popup);
    step();
    return popup;
  }
  // Only direct children are searched, so a result also proves which scene the confirmation was
  // put on.
  ConfirmLayer* confirmOn(engine::Node* parent) const {
    return dynamic_cast<ConfirmLayer*>(parent->getChildByTag(ConfirmLayer::kTag));
  }
  // Returns the first label among the direct children, so it relies on the message coming before
  // other labels. Without a label the result is empty and the text comparison fails.
  static std::string confirmText(ConfirmLayer* confirm) {
    for (engine::Node* child : confirm->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
  }

  testing_support::FakeToolbar* toolbar_ = nullptr;
};

TEST_F(GoodsTest, ThePanelAndThePacksStandAtTheBottomRight) {
  ChargeLayer* popup = openFromToolbar(engine::Vec2(300.f, 60.f));
  EXPECT_EQ(popup->getTag(), 231);
  EXPECT_EQ(popup->getLocalZOrder(), 890);
  EXPECT_FALSE(popup->isFromTable());
  const engine::Vec2 corner = VisibleRect::rightBottom();
  ASSERT_EQ(popup->keptRects.size(), 2u);
  // The arrow (60 x 40) centred 60 left of and 100 above the corner.
  EXPECT_EQ(popup->keptRects[0], engine::Rect(corner.x - 90.f, 80.f, 60.f, 40.f));
  // The panel is 790 x 350, centred 416 left of and 292 above the corner. With the corner at x
  // 1024 it covers x 213 to 1003 and y 117 to 467.
  EXPECT_EQ(popup->keptRects[1],
            engine::Rect(corner.x - 416.f - 395.f, 292.f - 175.f, 790.f, 350.f));
  EXPECT_FLOAT_EQ(popup->getGoodsMenu()->getPosition().x, -200.f) << "opened left of x 512";

  // Indexed by key - 1 and subtracted from the corner, so a negative y raises the button. Keys run
  // down each column of three. With the corner at (1024, 0), key 1 stands at (444, 400) inside the
  // menu, and the menu's shift of -200 brings it to x 244 on screen.
  const float offsets[9][2] = {{580, -400}, {580, -290}, {580, -180}, {310, -400}, {310, -290},
                               {310, -180}, {35, -400},  {35, -290},  {35, -180}};
  const char* pictures[9] = {"good_coin1.png", "good_coin2.png", "good_coin3.png",
                             "good_coin4.png", "goodcoin.png",   "goodcoin.png",
                             "goodcoin.png",   "goodcoin.png",   "goodcoin.png"};
  for (int key = 1; key <= 9; ++key) {
    SCOPED_TRACE(key);
    auto* button =
        dynamic_cast<engine::MenuItemSprite*>(findNamed(popup, "good" + std::to_string(key)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(),
              corner - engine::Vec2(offsets[key - 1][0], offsets[key - 1][1]));
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.85f);
    EXPECT_EQ(dialog::dataValue(button->getUserData()), static_cast<std::uintptr_t>(key));
    // The picture may be any child of the button, so all are searched instead of relying on an
    // index.
    bool pictured = false;
    for (engine::Node* child : button->getChildren())
      pictured = pictured || shows(child, pictures[key - 1]);
    EXPECT_TRUE(pictured);
    // Name and price are taken from the stored pack, so the expected texts follow the pack data
    // and only the link from key to pack is fixed here.
    const SGoodinfo* pack = DataManager::sharedDataManager()->getGoodinfoById(key);
    EXPECT_NE(findText(button, pack->goodname), nullptr);
    engine::Label* price = findText(button, pack->price);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getColor(), (engine::Color3B{255, 0, 0}));
  }
}

// The other side of the split at 512: an origin at x 700 moves the menu by 100 to the left, where
// x 300 moved it by 200.
TEST_F(GoodsTest, TheGoodsMenuMovesByTheOpeningButton) {
  EXPECT_FLOAT_EQ(openFromToolbar(engine::Vec2(700.f, 60.f))->getGoodsMenu()->getPosition().x,
                  -100.f);
}

TEST_F(GoodsTest, APackAsksForPaymentAndYesOrdersIt) {
  ChargeLayer* popup = openFromToolbar(engine::Vec2(300.f, 60.f));
  tapNamed(popup, "good1");
  // The popup leaves before the answer is given, so the pointer must not be used from here on. The
  // confirmation is looked up on the lobby instead.
  EXPECT_EQ(toolbar_->getChildByTag(ChargeLayer::kTag), nullptr) << "the popup went";
  ConfirmLayer* confirm = confirmOn(lobby_);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->getKind(), kConfirmPay);
  // 150 fen: 1.50 right-aligned in six characters.
  EXPECT_EQ(confirmText(confirm), "您确认支付  1.50元购买10000土豪金吗？");
  EXPECT_TRUE(logContains("good inf 1 1万金"));
  step();
  tapNamed(confirm, ConfirmLayer::kYesButtonName);
  const std::vector<W> orders = sentOfType(W::MChargeOrder);
  ASSERT_EQ(orders.size(), 1u);
  // The order carries the pack's own id, 101, and not the button's key, 1. Its money stays in fen,
  // 150, though the player was shown 1.50.
  EXPECT_EQ(orders[0].chargeorder().goodid(), 101);
  EXPECT_EQ(orders[0].chargeorder().money(), 150);
  EXPECT_EQ(orders[0].chargeorder().userid(), kUserId);
  EXPECT_EQ(toolbar_->calls, std::vector<std::string>{"disable"});
}

TEST_F(GoodsTest, ThePackTextsShowMoneyAndCoinsOfEachPack) {
  struct Case {
    int key;
    const char* text;
  };
  // Both prices take five of the six characters, so one space is left before them, where 1.50
  // leaves two.
  const Case cases[] = {{5, "您确认支付 23.00元购买290000土豪金吗？"},
                        {9, "您确认支付 98.00元购买1000000土豪金吗？"}};
  for (const Case& c : cases) {
    ChargeLayer* popup = openFromToolbar(engine::Vec2(300.f, 60.f));
    popup->buy(c.key);
    ConfirmLayer* confirm = confirmOn(lobby_);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirmText(confirm), c.text);
    // Confirmations share one tag, so the old one has to go before the next pass looks its own up.
    confirm->removeFromParent();
  }
}

TEST_F(GoodsTest, TheTableFormConfirmsOnTheTableSceneItsHookFinds) {
  TableSceneStub* table = TableSceneStub::create();
  engine::Node* tableLayer = engine::Node::create();
  table->addChild(tableLayer);
  scene_->addChild(table);
  // The hook climbs from the popup's parent to the nearest table scene and returns it with the
  // method that yes should call. The plain layer in between makes it climb more than one level. An
  // empty result means no table was found.
  ChargeLayer::setTableCharge([](engine::Node* popup) {
    for (engine::Node* up = popup->getParent(); up != nullptr; up = up->getParent()) {
      if (auto* found = dynamic_cast<TableSceneStub*>(up))
        return ChargeLayer::STableCharge{found,
                                         static_cast<SEL_CallFuncND>(&TableSceneStub::doCharge)};
    }
    return ChargeLayer::STableCharge{};
  });
  auto* popup = dynamic_cast<ChargeLayer*>(ScreenRegistry::getInstance()->createPopup(
      ScreenRegistry::kPopupGoods, {113, {800.f, 700.f}, true}));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isFromTable());
  tableLayer->addChild(popup);
  step();
  popup->buy(3);
  EXPECT_TRUE(logContains("Base game layer"));
  ConfirmLayer* confirm = confirmOn(table);
  ASSERT_NE(confirm, nullptr);
  step();
  tapNamed(confirm, ConfirmLayer::kYesButtonName);
  EXPECT_EQ(table->keys, std::vector<int>{3});
  EXPECT_TRUE(sentOfType(W::MChargeOrder).empty()) << "the table scene orders, not the lobby";
}

TEST_F(GoodsTest, WithoutASceneAboveNothingHappensFurther) {
  // The table form with no hook installed, and the lobby form outside the lobby.
  auto* tablePopup = ChargeLayer::createFromGame(engine::Vec2(100.f, 100.f));
  scene_->addChild(tablePopup);
  auto* loosePopup = ChargeLayer::create(engine::Vec2(100.f, 100.f));
  scene_->addChild(loosePopup);
  step();
  tablePopup->buy(1);
  loosePopup->buy(1);
  // A popup whose charge nobody takes stays open, unlike one that has handed its charge over.
  EXPECT_EQ(tablePopup->getParent(), scene_);
  EXPECT_EQ(loosePopup->getParent(), scene_);
  EXPECT_EQ(confirmOn(scene_), nullptr);
  // One line from each form: the table popup has no hook to ask, and the loose one has no lobby
  // above it.
  EXPECT_EQ(logCount("no scene above the popup takes the charge"), 2u);
  // A key without a pack is refused before anything is read.
  tablePopup->buy(42);
  EXPECT_TRUE(logContains("no coin pack under key 42"));
}

TEST_F(GoodsTest, AnOutsideTapClosesThePopupAndTheScreenBelowGetsNoTap) {
  // A button of the hall, beneath the toolbar that holds the popup.
  engine::MenuItem* item = engine::MenuItem::create([this](engine::Ref*) { ++belowTaps_; });
  item->setContentSize(engine::Size(60.f, 60.f));
  item->setPosition(engine::Vec2(40.f, 700.f));
  engine::Menu* menu = engine::Menu::create(item);
  // With the menu at the origin, the item's position is also the point to tap.
  menu->setPosition(engine::Vec2::ZERO);
  lobby_->getCurrentLayer()->addChild(menu, 0);
  ChargeLayer* popup = openFromToolbar(engine::Vec2(300.f, 60.f));
  (void)popup;
  // This point lies over the hall button and above the popup's panel, so a single tap tests both
  // the closing and the blocking.
  tap(engine::Vec2(40.f, 700.f));
  EXPECT_EQ(belowTaps_, 0);
  advance(0.2f);
  EXPECT_EQ(toolbar_->getChildByTag(ChargeLayer::kTag), nullptr);
  // The same tap now gets through, which proves that the earlier zero came from the popup and not
  // from a missed button.
  tap(engine::Vec2(40.f, 700.f));
  EXPECT_EQ(belowTaps_, 1);
}

}  // namespace
}  // namespace lobby_test
