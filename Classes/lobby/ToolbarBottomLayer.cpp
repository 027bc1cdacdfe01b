/*
 * Draws the lobby's bottom bar and handles its taps, reading the player's data from the shared
 * DataManager. The first entry to the stage creates the menu and then fills it with the avatar,
 * coins and broadcast buttons. Two states outlive a single call: the spinner pointer marks a
 * payment under way, and the pending flag marks a broadcast still without an answer. A broadcast
 * is charged when the server's answer arrives, not when it is sent, and the coin label is then
 * rewritten from the changed score.
 */
#include "lobby/ToolbarBottomLayer.h"

#include <string>

#include "MasterMessage.pb.h"
#include "core/AnimateLoading.h"
#include "core/DataManager.h"
#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/events/NotificationCenter.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"

namespace {

constexpr float kBarHeight = 82.f;
// The middle region starts 3 in from the left, is 34 wide and covers the full height of 82, equal
// to kBarHeight. The bar is therefore stretched in width while its height stays that of the
// insets.
const engine::Rect kBarCapInsets{3.f, 0.f, 34.f, 82.f};
const engine::Size kAvatarButtonSize{400.f, 60.f};
constexpr float kAvatarSide = 60.f;
const engine::Size kCoinsButtonSize{300.f, 60.f};
constexpr float kBarFontSize = 34.f;
constexpr float kVersionFontSize = 25.f;
const engine::Size kVersionBox{150.f, 50.f};
const engine::Size kBroadcastSize{220.f, 60.f};

constexpr const char* kPostedText = "发送成功,已从你的账户扣除100土豪金。";
constexpr const char* kRefusedText = "发送失败,未扣除土豪金。";

// Expects fewer coins than the minimum, as onBroadcast checks first; otherwise the difference
// would be zero or negative. With 2500000 coins it formats 3000000 - 2500000 = 500000.
std::string shortfallText(int64_t coins) {
  return "要进行交易至少需要3000000土豪金，还少" +
         lobby::formatCoins(ToolbarBottomLayer::kBroadcastMinimumCoins - coins) + "土豪金！";
}

}  // namespace

ToolbarBottomLayer* ToolbarBottomLayer::create() {
  auto* layer = new ToolbarBottomLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool ToolbarBottomLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(LobbyToolbar::kTag);
  return true;
}

void ToolbarBottomLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  // The menu has to exist before the three add calls below, since each of them puts its button
  // into it. At the origin, it lets the buttons be placed with the layer's own coordinates.
  m_pMenu = engine::Menu::create();
  m_pMenu->setPosition(engine::Vec2::ZERO);
  addChild(m_pMenu, 3);

  const engine::Vec2 bottom = VisibleRect::bottom();
  engine::Scale9Sprite* background =
      engine::Scale9Sprite::createWithSpriteFrameName("toolbar_bk.png", kBarCapInsets);
  background->setPreferredSize(engine::Size(VisibleRect::getVisibleSize().width, kBarHeight));
  background->setPosition(engine::Vec2(bottom.x, bottom.y + kBarHeight / 2.f));
  addChild(background, 1);

  addAvatarButton();
  addCoinsButton();
  addBroadcastButton();

  const engine::Vec2 rightBottom = VisibleRect::rightBottom();
  engine::Label* version = lobby::createLabel(
      "版本:" + engine::Device::getAppVersion() + " ", kVersionFontSize, lobby::kToolbarText,
      kVersionBox, engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
  version->setAnchorPoint(engine::Vec2::ZERO);
  // At 90 above the bottom edge the text starts just over the bar, which is 82 high.
  version->setPosition(engine::Vec2(rightBottom.x - 130.f, rightBottom.y + 90.f));
  addChild(version);
}

// The picture and the name are children of one 400 x 60 button, so a tap on either falls to the
// same handler. They are placed relative to the button's lower left corner.
void ToolbarBottomLayer::addAvatarButton() {
  const SPlayerinfo* player = DataManager::sharedDataManager()->getPlayerinfo();
  engine::MenuItem* button =
      engine::MenuItem::create([this](engine::Ref* sender) { onAvatar(sender); });
  button->setContentSize(kAvatarButtonSize);
  button->setAnchorPoint(engine::Vec2::ZERO);
  button->setPosition(engine::Vec2::ZERO);
  m_pMenu->addChild(button);

  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(
      lobby::isFemale(player->sex) ? "icon_girl.png" : "icon_boy.png");
  const engine::Size size = picture->getContentSize();
  // Width and height are scaled separately, so both sides aim at 60 even when the picture frame is
  // not square.
  picture->setScale(lobby::scaleTo(kAvatarSide, size.width),
                    lobby::scaleTo(kAvatarSide, size.height));
  picture->setAnchorPoint(engine::Vec2::ZERO);
  picture->setPosition(engine::Vec2(10.f, 10.f));
  button->addChild(picture);

  engine::Label* name = lobby::createLabel(DataManager::sharedDataManager()->getDisplayName(),
                                           kBarFontSize, lobby::kToolbarText);
  name->setAnchorPoint(engine::Vec2::ZERO);
  name->setPosition(engine::Vec2(80.f, 15.f));
  button->addChild(name, 6);
}

void ToolbarBottomLayer::addCoinsButton() {
  m_pCoinsButton = engine::MenuItem::create([this](engine::Ref* sender) { onCoins(sender); });
  m_pCoinsButton->setContentSize(kCoinsButtonSize);
  // Anchored at its lower right corner, the button sits flush with the screen's corner and extends
  // 300 to the left.
  m_pCoinsButton->setAnchorPoint(engine::Vec2(1.f, 0.f));
  m_pCoinsButton->setPosition(VisibleRect::rightBottom());
  m_pMenu->addChild(m_pCoinsButton, 1, kCoinsButtonTag);

  m_pChargeIcon = engine::Sprite::createWithSpriteFrameName("coinplus.png");
  m_pChargeIcon->setAnchorPoint(engine::Vec2(1.f, 0.f));
  m_pChargeIcon->setPosition(engine::Vec2(280.f, 10.f));
  m_pCoinsButton->addChild(m_pChargeIcon, 2, kChargeIconTag);

  m_pCoinLabel = lobby::createLabel(
      lobby::formatCoins(DataManager::sharedDataManager()->getPlayerinfo()->score), kBarFontSize,
      lobby::kToolbarText);
  // The right edge is the fixed one: a longer number grows to the left from x = 210 and does not
  // run into the charge icon, whose own right edge is at 280.
  m_pCoinLabel->setAnchorPoint(engine::Vec2(1.f, 0.f));
  m_pCoinLabel->setPosition(engine::Vec2(210.f, 15.f));
  m_pCoinsButton->addChild(m_pCoinLabel, 6, kCoinLabelTag);
}

void ToolbarBottomLayer::addBroadcastButton() {
  // Built as it would work, but this product does not show it.
  const engine::Vec2 leftBottom = VisibleRect::leftBottom();
  engine::MenuItemSprite* button = lobby::createImageItem(
      "proicon2.png", "proicon2.png", [this](engine::Ref* sender) { onBroadcast(sender); });
  button->setName(kBroadcastName);
  button->setContentSize(kBroadcastSize);
  button->setPosition(engine::Vec2(leftBottom.x + 120.f, leftBottom.y + kBarHeight / 2.f));
  button->setVisible(false);
  engine::Label* title =
      lobby::createLabel("信息交流", kBarFontSize, lobby::kWhite, engine::Size::ZERO,
                         engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
  title->setPosition(engine::Vec2(140.f, 40.f));
  button->addChild(title, 6);
  engine::Label* price = lobby::createLabel("100土豪金/次", 18.f, lobby::kWhite);
  price->setPosition(engine::Vec2(130.f, 10.f));
  button->addChild(price, 6);
  m_pMenu->addChild(button);
}

// Starts from the toolbar and asks for the scene two levels up, the toolbar's parent being the
// screen. The result can be null, so the tap handlers test it before use.
MainScene* ToolbarBottomLayer::lobbyScene() const {
  return lobby::lobbySceneAbove(this, 2);
}

void ToolbarBottomLayer::disableButton() {
  // Does nothing before the bar is built, when there is no icon to replace, or while a spinner
  // already shows. Without the second test a repeated call would add another spinner and lose the
  // pointer to the first.
  if (m_pChargeIcon == nullptr || m_pSpinner != nullptr) return;
  m_pChargeIcon->setVisible(false);
  m_pSpinner = AnimateLoading::create();
  m_pSpinner->setAnchorPoint(engine::Vec2(1.f, 0.f));
  // The same anchor and position as the icon put the spinner exactly where the icon was.
  m_pSpinner->setPosition(m_pChargeIcon->getPosition());
  m_pChargeIcon->getParent()->addChild(m_pSpinner, 10, kSpinnerTag);
  // The order under way is the only one: a tap now would start a second purchase.
  if (m_pCoinsButton != nullptr) m_pCoinsButton->setEnabled(false);
}

void ToolbarBottomLayer::enableButton() {
  // A call without a matching disableButton ends here. Past this test the icon must exist, because
  // disableButton creates a spinner only when it does.
  if (m_pSpinner == nullptr) return;
  m_pChargeIcon->setVisible(true);
  m_pSpinner->setVisible(false);
  m_pSpinner->removeFromParent();
  // The removed spinner may be freed, so the pointer must not be kept; null also lets the next
  // disableButton work again.
  m_pSpinner = nullptr;
  if (m_pCoinsButton != nullptr) m_pCoinsButton->setEnabled(true);
}

void ToolbarBottomLayer::refreshCoin() {
  // A refresh before the bar is built can be dropped, since addCoinsButton reads the current score
  // when it makes the label.
  if (m_pCoinLabel == nullptr) return;
  m_pCoinLabel->setString(
      lobby::formatCoins(DataManager::sharedDataManager()->getPlayerinfo()->score));
}

void ToolbarBottomLayer::onAvatar(engine::Ref*) {
  if (MainScene* scene = lobbyScene()) scene->enterLayer(MainScene::kScreenLoginSettings);
}

// Takes one of two ways. Without the "weixin" check answering "true", or with showcharge off, it
// switches the scene to the activities screen; otherwise it opens the goods popup on top of this
// toolbar.
void ToolbarBottomLayer::onCoins(engine::Ref* sender) {
  MainScene* scene = lobbyScene();
  if (scene == nullptr) return;
  const bool weixin =
      fn::FunctionFactory::getInstance()->invoke("weixin", "checkInstalled") == "true";
  if (!weixin || !DataManager::sharedDataManager()->getProductinfo()->showcharge) {
    scene->setCurrentLayer(scene->enterLayer(MainScene::kScreenActivities));
    return;
  }
  // The tag doubles as the mark of an open popup, so further taps do not stack a second one.
  if (getChildByTag(kGoodsTag) != nullptr) return;
  SPopupRequest request;
  request.callerId = getParent()->getTag();
  // A null sender, or one that is not a node, leaves the request's origin at its default.
  if (auto* button = dynamic_cast<engine::Node*>(sender)) request.origin = button->getPosition();
  // The registry may have no popup to give; the tap then has no effect.
  if (engine::Layer* goods =
          ScreenRegistry::getInstance()->createPopup(ScreenRegistry::kPopupGoods, request)) {
    addChild(goods, kPopupZOrder, kGoodsTag);
  }
}

// Sends a broadcast only if the player holds enough coins and no earlier one is waiting. The limit
// itself is enough: 3000000 passes, 2999999 gets the shortfall message. No coins are taken here.
void ToolbarBottomLayer::onBroadcast(engine::Ref*) {
  SPlayerinfo* player = DataManager::sharedDataManager()->getPlayerinfo();
  if (player->score < kBroadcastMinimumCoins) {
    showMessage(shortfallText(player->score));
    return;
  }
  if (m_bBroadcastPending) {
    engine::log("broadcast refused: the last one has not been answered yet");
    return;
  }
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MNoticeCreateRequest);
  protocol::MNoticeCreateRequest* request = envelope->mutable_noticecreaterequest();
  request->set_content(kBroadcastText);
  request->set_type(1);
  request->set_source(player->nickname);
  // Set before the request goes out, so that onNoticeCreated finds the flag up however soon the
  // answer comes.
  m_bBroadcastPending = true;
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

void ToolbarBottomLayer::onNoticeCreated(const protocol::MNoticeCreateResponse& answer) {
  if (!m_bBroadcastPending) {
    engine::log("notice-create answer %d ignored: no broadcast waits for it", answer.status());
    return;
  }
  // Cleared for a refusal as well as a success, so the player can try again after either.
  m_bBroadcastPending = false;
  if (answer.status() != kNoticePosted) {
    engine::log("broadcast refused by the server: status %d", answer.status());
    showMessage(kRefusedText);
    return;
  }
  showMessage(kPostedText);
  // The fee comes off the local score before the label is redrawn and "hall_tab2" is posted, so
  // whoever reads the score on that notice sees the new value. From 3000000 coins this leaves
  // 2999900, and the next broadcast would be refused as 100 short.
  DataManager::sharedDataManager()->getPlayerinfo()->score -= kBroadcastFee;
  refreshCoin();
  engine::NotificationCenter::getInstance()->postNotification("hall_tab2");
}

void ToolbarBottomLayer::showMessage(const std::string& text) {
  MessageLayer* box = MessageLayer::create();
  box->setMessage(text, nullptr, nullptr, nullptr);
  addChild(box);
}
