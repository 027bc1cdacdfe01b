// The goods popup.
#include "lobby/ChargeLayer.h"

#include <cstdio>

#include "core/ConfirmLayer.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"
#include "zvk/ZVKDirector.h"

namespace {

// Each pack's picture and its place: the visible right-bottom corner minus the offset.
struct SPackPlace {
  const char* picture;
  // Subtracted from the corner, so a positive x moves left and a negative y moves up: {580, -400}
  // lands 580 left of the corner and 400 above it.
  engine::Vec2 offset;
};
// Ordered by column, left to right, and from top to bottom within each: entries 1 to 3 stand at
// 580, 4 to 6 at 310 and 7 to 9 at 35. The position in the array is the pack's number, so
// reordering moves packs on screen.
const SPackPlace kPlaces[] = {
    {"good_coin1.png", {580.f, -400.f}}, {"good_coin2.png", {580.f, -290.f}},
    {"good_coin3.png", {580.f, -180.f}}, {"good_coin4.png", {310.f, -400.f}},
    {"goodcoin.png", {310.f, -290.f}},   {"goodcoin.png", {310.f, -180.f}},
    {"goodcoin.png", {35.f, -400.f}},    {"goodcoin.png", {35.f, -290.f}},
    {"goodcoin.png", {35.f, -180.f}},
};
constexpr int kPlaceCount = static_cast<int>(sizeof kPlaces / sizeof kPlaces[0]);
constexpr float kButtonScale = 0.85f;
const engine::Color3B kPriceColour{255, 0, 0};
constexpr float kStroke = 1.5f;
constexpr const char* kConfirmFormat = "您确认支付%6.2f元购买%llu土豪金吗？";

// A local static is created on first use, so the hook can be installed at any point of start-up.
// Until then it is an empty function.
ChargeLayer::TableChargeFinder& tableCharge() {
  static ChargeLayer::TableChargeFinder finder;
  return finder;
}

// The place of `key` (looked up modulo 100), or null.
const SPackPlace* placeOf(int key) {
  // Key 203 gives 3 and so kPlaces[2]; keys 100 apart share a place. Key 100 gives 0 and key 110
  // gives 10, both outside 1 to 9, hence null; a negative key never gives a positive remainder and
  // ends as null too.
  const int row = key % 100;
  return row >= 1 && row <= kPlaceCount ? &kPlaces[row - 1] : nullptr;
}

engine::Label* packLabel(const std::string& text, const engine::Size& box,
                         const engine::Color3B& colour) {
  engine::Label* label =
      engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, 32.f, box,
                                   engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
  label->setColor(colour);
  // The stroke has the colour of the text, so it thickens the characters instead of outlining
  // them.
  label->enableStroke(colour, kStroke);
  return label;
}

}  // namespace

void ChargeLayer::setTableCharge(TableChargeFinder finder) {
  tableCharge() = std::move(finder);
}

ChargeLayer* ChargeLayer::create(const engine::Vec2& origin) {
  auto* popup = new ChargeLayer();
  return engine::autoreleaseIfInitialised(popup, popup->initWithOrigin(origin, false));
}

ChargeLayer* ChargeLayer::createFromGame(const engine::Vec2& origin) {
  auto* popup = new ChargeLayer();
  return engine::autoreleaseIfInitialised(popup, popup->initWithOrigin(origin, true));
}

bool ChargeLayer::initWithOrigin(const engine::Vec2& origin, bool fromTable) {
  if (!BaseTouchLayer::init()) return false;
  m_oOrigin = origin;
  m_bFromTable = fromTable;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void ChargeLayer::onEnter() {
  BaseTouchLayer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  const engine::Vec2 corner = VisibleRect::rightBottom();
  engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("good_arrow.png");
  arrow->setPosition(corner + engine::Vec2(-60.f, 100.f));
  addChild(arrow, 8);
  keptRects.push_back(arrow->getBoundingBox());

  engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("message_bk.png");
  lobbyframe::scaleTo(panel, 840.f, 350.f);
  panel->setPosition(corner + engine::Vec2(-416.f, 292.f));
  addChild(panel, 9);
  // The box is read after scaling and placing the panel; taken earlier it would describe another
  // area.
  zvk::ZVKDirector::endableDialogMode(this, panel->getBoundingBox(), true);
  const engine::Vec2 at = panel->getPosition();
  // 790 by 350 points around the panel's centre, which leaves out 25 points at the left and right
  // of the 840 the panel is scaled to.
  keptRects.emplace_back(at.x - 395.f, at.y - 175.f, 790.f, 350.f);

  m_pGoodsMenu = engine::Menu::create();
  m_pGoodsMenu->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  // Buttons are placed in the menu's coordinates, so this shifts the whole grid: an origin at x
  // 300 moves it 200 points left, one at 600 only 100.
  m_pGoodsMenu->setPosition(engine::Vec2(m_oOrigin.x < kOriginSplitX ? -200.f : -100.f, 0.f));
  addChild(m_pGoodsMenu, 11);
  for (const auto& [key, pack] : *DataManager::sharedDataManager()->getGoodinfos()) {
    // A plain copy, because before C++20 a lambda cannot capture a structured binding. Held by
    // value, it also stays valid after the loop.
    const int packKey = key;
    engine::MenuItemSprite* button = lobbyframe::createButton(
        "btn_good.png", "btn_good_hover.png", "", [this, packKey](engine::Ref*) { buy(packKey); });
    button->setUserData(dialog::valueData(static_cast<std::uintptr_t>(key)));
    button->setName(kButtonPrefix + std::to_string(key));
    const engine::Size size = button->getContentSize();
    if (const SPackPlace* place = placeOf(key)) {
      button->setPosition(corner - place->offset);
      engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(place->picture);
      picture->setPosition(
          engine::Vec2(picture->getContentSize().width / 2.f + 12.f, size.height / 2.f));
      button->addChild(picture, 1);
    }
    // Each label gets a box half the button's width and height, centred at three quarters of the
    // width: the name in the upper half, the price in the lower, the picture to their left.
    const engine::Size box(size.width / 2.f, size.height / 2.f);
    engine::Label* name = packLabel(pack.goodname, box, lobbyframe::kTextColour);
    name->setPosition(engine::Vec2(0.75f * size.width + 18.f, 0.75f * size.height - 15.f));
    button->addChild(name, 6);
    engine::Label* price = packLabel(pack.price, box, kPriceColour);
    price->setPosition(engine::Vec2(0.75f * size.width + 23.f, 0.25f * size.height + 5.f));
    button->addChild(price, 6);
    // Everything above is laid out in the button's unscaled size; scaling the button last shrinks
    // picture and labels with it.
    button->setScale(kButtonScale);
    m_pGoodsMenu->addChild(button);
  }
}

void ChargeLayer::buy(int key) {
  // The pack is looked up again at the tap rather than kept from onEnter, so one that has left the
  // client state since then is caught here.
  const SGoodinfo* pack = DataManager::sharedDataManager()->getGoodinfoById(key);
  if (pack == nullptr) {
    engine::log("goods: no coin pack under key %d; nothing is bought", key);
    return;
  }
  engine::log("good inf %d %s", key, pack->goodname.c_str());
  engine::Node* scene = nullptr;
  SEL_CallFuncND action = nullptr;
  if (m_bFromTable) {
    engine::log("Base game layer");
    // The hook is tested first because calling an empty std::function throws. An empty result
    // leaves scene null and ends at the check below.
    const STableCharge found = tableCharge() ? tableCharge()(this) : STableCharge{};
    scene = found.scene;
    action = found.action;
  } else if (MainScene* lobby = lobbyframe::lobbyAbove(this)) {
    scene = lobby;
    // The cast turns a MainScene method into the general action type, which is valid only when run
    // on a MainScene; scene and action must therefore be set as a pair.
    action = static_cast<SEL_CallFuncND>(&MainScene::doCharge);
  }
  if (scene == nullptr || action == nullptr) {
    engine::log("goods: no scene above the popup takes the charge");
    return;
  }
  char text[160];
  // The price is counted in hundredths: 1250 prints as 12.50, padded with one space to six
  // characters. The casts match the argument types the format expects, and snprintf cuts the text
  // at the buffer's size.
  std::snprintf(text, sizeof text, kConfirmFormat,
                static_cast<double>(static_cast<float>(pack->money) / 100.f),
                static_cast<unsigned long long>(pack->score));
  // The dialog hangs on the scene and carries the key as a plain number, not a pointer to the pack
  // or this popup, so it can be answered after the popup is gone.
  ConfirmLayer* confirm = ConfirmLayer::create(kConfirmPay);
  confirm->setMessage(text, scene, action, dialog::valueData(static_cast<std::uintptr_t>(key)),
                      nullptr);
  scene->addChild(confirm);
  removeFromParentAndCleanup(true);  // may free this popup: nothing follows
}
