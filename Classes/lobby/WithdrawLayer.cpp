// The sell-coins popup.
#include "lobby/WithdrawLayer.h"

#include <cstdio>
#include <limits>

#include "core/ConfirmLayer.h"
#include "core/DataManager.h"
#include "core/DialogSupport.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"

namespace {

const engine::Color3B kAmountColour{252, 236, 207};
// Far more digits fit in the box than in an int64, which is why parseAmount has to stop at the
// limits itself.
constexpr int kBoxMaxLength = 255;
constexpr float kButtonGap = 15.f;
constexpr float kSellButtonDrop = 250.f;
constexpr float kSellButtonScale = 0.8f;
// The first argument is the product's withdrawtitle in all three formats; this one also takes the
// amount, which must be passed as unsigned long long to match %llu.
constexpr const char* kConfirmFormat = "您确认要%s%llu土豪金吗？";
// The 10000 is written into the text, so a change of kMinimum needs a change here too.
constexpr const char* kTooFewFormat = "您%s的土豪金的数量少于10000个";
constexpr const char* kTooManyFormat = "您%s的土豪金的数量多于您拥有的土豪金";

}  // namespace

WithdrawLayer* WithdrawLayer::create() {
  auto* popup = new WithdrawLayer();
  return engine::autoreleaseIfInitialised(popup, popup->init());
}

bool WithdrawLayer::init() {
  if (!BaseTouchLayer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void WithdrawLayer::onEnter() {
  BaseTouchLayer::onEnter();
  // The content is built on the first entry only; entering the scene again would otherwise add a
  // second background, box and set of buttons.
  if (m_bBuilt) return;
  m_bBuilt = true;
  const engine::Vec2 centre = VisibleRect::center();
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("table_bk.png");
  background->setPosition(centre);
  addChild(background, 1);
  keptRects.push_back(background->getBoundingBox());

  m_pMenu = lobbyframe::addMenu(this, 11);
  engine::Label* caption = lobbyframe::createLabel("数量", 32.f);
  caption->enableStroke(lobbyframe::kTextColour, 0.8f);
  caption->setPosition(centre + engine::Vec2(0.f, 170.f));
  addChild(caption, 11);

  m_pAmountBox = lobbyframe::createEditBox(
      engine::Size(260.f, 60.f), engine::Rect(40.f, 25.f, 8.f, 24.f), 36.f, kBoxMaxLength, this);
  m_pAmountBox->setFontColor(kAmountColour);
  m_pAmountBox->setInputMode(engine::extension::EditBox::InputMode::NUMERIC);
  const engine::Vec2 boxAt = caption->getPosition() - engine::Vec2(0.f, 65.f);
  m_pAmountBox->setPosition(boxAt);
  addChild(m_pAmountBox, 11, kAmountBoxTag);

  const float halfBox = m_pAmountBox->getContentSize().width / 2.f;
  const auto addButton = [this](const char* name, const char* normal, const char* pressed,
                                void (WithdrawLayer::*action)()) {
    engine::MenuItemSprite* button = lobbyframe::createButton(
        normal, pressed, "", [this, action](engine::Ref*) { (this->*action)(); });
    button->setName(name);
    m_pMenu->addChild(button);
    return button;
  };
  engine::MenuItemSprite* plusButton =
      addButton(kPlusName, "num_add.png", "num_add_hover.png", &WithdrawLayer::plus);
  // Half the box, half the button and the gap add up to the distance between centres: a box 260
  // wide and a button 60 wide give 130 + 30 + 15 = 175. The minus button mirrors this on the left.
  plusButton->setPosition(
      boxAt + engine::Vec2(halfBox + plusButton->getContentSize().width / 2.f + kButtonGap, 0.f));
  engine::MenuItemSprite* minusButton =
      addButton(kMinusName, "num_del.png", "num_del_hover.png", &WithdrawLayer::minus);
  minusButton->setPosition(
      boxAt - engine::Vec2(halfBox + minusButton->getContentSize().width / 2.f + kButtonGap, 0.f));
  engine::MenuItemSprite* sellButton =
      addButton(kSellName, "btn_bwithdraw.png", "btn_bwithdraw_hover.png", &WithdrawLayer::sell);
  sellButton->setScale(kSellButtonScale);
  sellButton->setPosition(boxAt - engine::Vec2(0.f, kSellButtonDrop));
}

// Reading stops at the first character that is not a digit, so "12a3" gives 12. Only one sign is
// taken: "+-5" gives 0.
int64_t WithdrawLayer::parseAmount(const std::string& text) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    if (negative) {
      // Negative numbers are built downwards, since the lowest int64 has no positive counterpart.
      // The test comes before the multiplication, so the step cannot overflow, and a value already
      // at the limit stays there through further digits.
      value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
    } else {
      // With 922337203685477580 read so far, a 7 still fits and gives exactly the maximum, while
      // an 8 lowers the bound by one and the result is held at the maximum.
      value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
  }
  return value;
}

int64_t WithdrawLayer::coins() {
  const int64_t held = DataManager::sharedDataManager()->getPlayerinfo()->score;
  // A negative score counts as no coins, so the range 0 .. coins() used by the other methods is
  // never inverted.
  return held > 0 ? held : 0;
}

int64_t WithdrawLayer::amount() const {
  if (m_pAmountBox == nullptr) return 0;
  const int64_t value = parseAmount(m_pAmountBox->getText());
  const int64_t most = coins();
  // With 18000 coins, "25000" gives 18000 and "-5" gives 0. The text in the box is left alone;
  // only setAmount rewrites it.
  return value < 0 ? 0 : value > most ? most : value;
}

void WithdrawLayer::setAmount(int64_t value) {
  if (m_pAmountBox != nullptr)
    m_pAmountBox->setText(std::to_string(static_cast<unsigned long long>(value)));
}

// With 25000 coins the amount goes from 10000 to 20000 and then to 25000, the last step being cut
// to what is held.
void WithdrawLayer::plus() {
  const int64_t current = amount();
  const int64_t most = coins();
  // current + 9999 < most, written so it cannot overflow (current <= most).
  setAmount(most - current > kStep - 1 ? current + kStep : most);
}

// Steps count from the current amount, not from multiples of 10000: 25000 goes to 15000, 5000 and
// then 0.
void WithdrawLayer::minus() {
  const int64_t current = amount();
  const int64_t lower = current - kStep;  // current >= 0: no overflow
  const int64_t most = coins();
  const int64_t value = lower < most ? lower : most;
  setAmount(value < 0 ? 0 : value);
}

void WithdrawLayer::editBoxReturn(engine::extension::EditBox*) {
  // Reads the box through the limits and writes the result back, so a typed amount above the coins
  // becomes all the coins. sell() then sees the corrected text.
  setAmount(amount());
}

void WithdrawLayer::sell() {
  // Found before anything else because the dialogs are added to the lobby: the popup removes
  // itself and could not carry them.
  MainScene* lobby = lobbyframe::lobbyAbove(this);
  if (lobby == nullptr) {
    engine::log("sell coins: no lobby scene above the popup");
    return;
  }
  const std::string& title = DataManager::sharedDataManager()->getProductinfo()->withdrawtitle;
  // The raw number is kept beside the limited one. With 25000 coins, a typed 30000 would otherwise
  // be offered for sale as 25000 instead of being refused.
  const int64_t typed = m_pAmountBox != nullptr ? parseAmount(m_pAmountBox->getText()) : 0;
  const int64_t value = amount();
  char text[256];
  // Tested before the minimum: someone with 5000 coins who typed 20000 is told the amount is more
  // than they hold, not that it is too small.
  if (typed > coins()) {
    std::snprintf(text, sizeof text, kTooManyFormat, title.c_str());
  } else if (value < kMinimum) {
    std::snprintf(text, sizeof text, kTooFewFormat, title.c_str());
  } else {
    std::snprintf(text, sizeof text, kConfirmFormat, title.c_str(),
                  static_cast<unsigned long long>(value));
    ConfirmLayer* confirm = ConfirmLayer::create(kConfirmOk);
    // The lobby is the callback's target, since this popup is gone before the player answers. The
    // amount travels as a number inside the data argument, so it does not depend on the popup
    // either.
    confirm->setMessage(text, lobby, static_cast<SEL_CallFuncND>(&MainScene::doWithdraw),
                        dialog::valueData(static_cast<std::uintptr_t>(value)), nullptr);
    lobby->addChild(confirm);
    removeFromParentAndCleanup(true);  // may free this popup: nothing follows
    return;
  }
  MessageLayer* box = MessageLayer::create();
  box->setMessage(text, nullptr, nullptr, nullptr);
  lobby->addChild(box);
  // A refusal closes the popup as well; the player has to open it again to enter another amount.
  removeFromParentAndCleanup(true);
}
