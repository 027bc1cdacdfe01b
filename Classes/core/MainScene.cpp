// The lobby scene: entering and leaving the stage, the screen table and its slides, and the
// actions screens leave to the scene (charge order, selling coins, logout).
#include "core/MainScene.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "core/AccountMask.h"
#include "core/ConfirmLayer.h"
#include "core/DataManager.h"
#include "core/DialogSupport.h"
#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "core/LobbyToolbar.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/RoomListScreen.h"
#include "core/ScreenRegistry.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

constexpr float kSlideEaseRate = 0.5f;
// Tags both slide actions, so a slide cut short can stop exactly them.
constexpr int kSlideActionTag = 0x51DE;
constexpr int kCallerHall = MainScene::kScreenHall;

constexpr const char* kPage = "MainScene";
constexpr const char* kWelcomeMusic = "MusicEx_Welcome.mp3";
constexpr const char* kBackgroundFrame = "main_bk.jpg";
constexpr uint8_t kBackgroundOpacity = 150;
const char* const kAtlases[] = {"texture0.plist", "texture1.plist", "texture2.plist"};

// How a screen id may be opened.
struct SRoute {
  int id;
  bool forward;   // by enterLayer
  bool backward;  // by backLayer
};

// Navigation accepts an id only through this table. The WeChat login is listed although it builds
// no screen, because openLayer checks the route before it handles that id.
constexpr SRoute kRoutes[] = {
    {MainScene::kScreenStart, false, true},         {MainScene::kScreenLoading, true, false},
    {MainScene::kScreenLoginQQ, true, true},        {MainScene::kScreenHall, true, true},
    {MainScene::kScreenClassicRooms, true, true},   {MainScene::kScreenLaiziRooms, true, true},
    {MainScene::kScreenClassicMatches, true, true}, {MainScene::kScreenLaiziMatches, true, true},
    {MainScene::kScreenActivities, true, true},     {MainScene::kScreenHelp, true, false},
    {MainScene::kScreenUserInfo, true, false},      {MainScene::kScreenWeixinLogin, true, false},
    {MainScene::kScreenMessages, true, false},      {MainScene::kScreenAccountForm, true, true},
    {MainScene::kScreenLoginSettings, true, false}, {MainScene::kScreenRankings, true, false},
    {MainScene::kScreenPhoneForm, true, true},
};

const SRoute* findRoute(int id) {
  for (const SRoute& route : kRoutes) {
    if (route.id == id) return &route;
  }
  return nullptr;
}

engine::ActionInterval* slideMove(float toX) {
  return engine::EaseIn::create(
      engine::MoveTo::create(GameConfig::g_fLayerSlideTime, engine::Vec2(toX, 0.f)),
      kSlideEaseRate);
}

// Hands the same action back so that the call can wrap a sequence inside runAction.
engine::Action* tagged(engine::Action* action) {
  action->setTag(kSlideActionTag);
  return action;
}

// The cast is unchecked, so the slide and current-screen handles must only ever be given layers.
// An empty handle gives null.
engine::Layer* asLayer(const zvk::RefHandle& handle) {
  return static_cast<engine::Layer*>(handle.get());
}

// Collects the nodes under `node` tagged as a message box or a confirm dialog, without looking
// inside one (what hangs under it goes with it).
void collectDialogs(engine::Node* node, std::vector<engine::Node*>& found) {
  for (engine::Node* child : node->getChildren()) {
    const int tag = child->getTag();
    if (tag == MessageLayer::kTag || tag == ConfirmLayer::kTag) {
      found.push_back(child);
    } else {
      collectDialogs(child, found);
    }
  }
}

}  // namespace

// --- life ---------------------------------------------------------------------------------------

engine::Scene* MainScene::scene(int startId) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(create(startId));
  return scene;
}

MainScene* MainScene::create(int startId) {
  auto* layer = new MainScene();
  // The start id has to be in place before the layer enters the stage, since onEnter builds the
  // first screen from it.
  layer->m_iStartLayer = startId;
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

MainScene* MainScene::getRunning() {
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  if (running == nullptr) return nullptr;
  for (engine::Node* child : running->getChildren()) {
    // Found by type among the direct children only, so the lobby layer must hang straight under
    // the scene, as scene() puts it.
    if (auto* lobby = dynamic_cast<MainScene*>(child)) return lobby;
  }
  return nullptr;
}

bool MainScene::init() {
  if (!engine::Layer::init()) return false;
  scheduleUpdate();
  return true;
}

void MainScene::onEnter() {
  engine::Layer::onEnter();
  Tencent::MtaServiceCC::trackBeginPage(kPage);
  if (m_bStarted) return;  // back on the stage after a pushed scene: the screens are still here
  m_bStarted = true;
  // The atlases come before addBackground, which looks its picture up by frame name.
  for (const char* atlas : kAtlases)
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
  addBackground();
  buildFirstLayer();
}

void MainScene::onExit() {
  Tencent::MtaServiceCC::trackEndPage(kPage);
  engine::Layer::onExit();
}

void MainScene::addBackground() {
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
  background->setOpacity(kBackgroundOpacity);
  const engine::Size picture = background->getContentSize();
  const engine::Size visible = VisibleRect::getVisibleSize();
  // A missing frame gives an empty picture: nothing to scale (and no division by zero).
  if (picture.width > 0.f && picture.height > 0.f) {
    // The axes are scaled separately, so the picture fills the visible area even if its
    // proportions change: 960 x 640 shown on 1280 x 720 is scaled by about 1.33 across and 1.125
    // down.
    background->setScale(visible.width / picture.width, visible.height / picture.height);
  }
  background->setPosition(VisibleRect::center());
  addChild(background, 0);
}

void MainScene::buildFirstLayer() {
  m_sUsername = DataManager::getStoredUsername();
  m_sPassword = DataManager::getStoredPassword();
  switch (m_iStartLayer) {
    case kScreenHall:
    case kScreenClassicRooms:
    case kScreenLaiziRooms:
      showFirstLayer(m_iStartLayer);
      break;
    case 0:
      engine::SimpleAudioEngine::getInstance()->playBackgroundMusic(kWelcomeMusic, true);
      // Both halves of the account are needed for a login at once; with either one empty the
      // player gets the entry screen. The login is started by hand here because the loading screen
      // appears without a slide, so onSlideEnd never runs for it.
      if (!m_sUsername.empty() && !m_sPassword.empty()) {
        showFirstLayer(kScreenLoading);
        doLogin();
      } else {
        showFirstLayer(kScreenStart);
      }
      break;
    default:
      break;  // a start from the table into a screen the lobby has no room for: none
  }
}

void MainScene::showFirstLayer(int id) {
  // Caller id 0 stands for no previous screen. m_iCurrentLayerId is left at 0 as well, so the
  // first slide afterwards ends no analytics event.
  engine::Layer* layer = createLayer(id, 0);
  if (layer == nullptr) return;
  addChild(layer, kFirstScreenZOrder);
  m_oCurrentLayer = zvk::RefHandle(layer);
}

// --- navigation ---------------------------------------------------------------------------------

engine::Layer* MainScene::enterLayer(int id) {
  return openLayer(id, true);
}

engine::Layer* MainScene::backLayer(int id) {
  return openLayer(id, false);
}

bool MainScene::opensBackward(int id) {
  const SRoute* route = findRoute(id);
  return route != nullptr && route->backward;
}

// The checks run from cheapest to most lasting: a running slide, then the route, then the side
// effects of particular ids, and last the building of the screen. Quitting the lobby connection
// therefore comes before createLayer, and still holds if the registry returns null.
engine::Layer* MainScene::openLayer(int id, bool forward) {
  if (m_bSliding) return nullptr;
  const char* const way = forward ? "enterLayer" : "backLayer";
  const SRoute* route = findRoute(id);
  if (route == nullptr || !(forward ? route->forward : route->backward)) {
    engine::log("%s %d refused: no screen opens %s under that id", way, id,
                forward ? "forward" : "backward");
    return nullptr;
  }
  // Screens carry their id as their tag, so the current tag tells the new screen where it was
  // opened from. It must be read before slideTo replaces the current screen.
  int callerId = currentTag();
  // Leaves before any screen is built, so the current one stays in place and no slide starts.
  if (forward && id == kScreenWeixinLogin) {
    (void)fn::FunctionFactory::getInstance()->invoke("weixin", "login login");
    return nullptr;
  }
  // Applies to the forward way alone; going back to the account form leaves the connection as it
  // is.
  if (forward && id == kScreenAccountForm) NetworkManager::sharedNetworkManager()->quitMaster();
  if (!forward && id == kScreenStart) {
    m_bLoginError = false;
    NetworkManager::sharedNetworkManager()->quitMaster();
  }
  if (!forward && id == kScreenActivities) callerId = kCallerHall;
  engine::Layer* next = createLayer(id, callerId);
  if (next == nullptr) return nullptr;
  return slideTo(next, id, forward ? 1.f : -1.f, way);
}

// Changes the handle only: m_iCurrentLayerId keeps the id of the last slide, so the two can differ
// after a screen swaps itself.
void MainScene::setCurrentLayer(engine::Layer* layer) {
  if (layer != nullptr) m_oCurrentLayer = zvk::RefHandle(layer);
}

engine::Layer* MainScene::getCurrentLayer() const {
  return asLayer(m_oCurrentLayer);
}

int MainScene::currentTag() const {
  const engine::Layer* current = getCurrentLayer();
  return current != nullptr ? current->getTag() : 0;
}

engine::Layer* MainScene::createLayer(int id, int callerId) {
  return ScreenRegistry::getInstance()->createScreen(id, callerId);
}

LobbyToolbar* MainScene::findBottomToolbar() const {
  engine::Layer* current = getCurrentLayer();
  if (current == nullptr) return nullptr;
  // LobbyToolbar is no node class, so this casts across to the interface. A missing child and a
  // child that is no toolbar both give null.
  return dynamic_cast<LobbyToolbar*>(current->getChildByTag(LobbyToolbar::kTag));
}

// With a visible width of 1280, a forward slide (direction 1) starts the new screen at x = 1280
// and sends the old one to -1280; a backward slide swaps the signs. Both moves take the same time
// and easing, so the screens travel edge to edge.
engine::Layer* MainScene::slideTo(engine::Layer* next, int id, float direction, const char* way) {
  const float width = VisibleRect::getVisibleSize().width;
  addChild(next);
  m_bSliding = true;
  engine::Layer* previous = getCurrentLayer();
  m_oSlideOut = zvk::RefHandle(previous);
  m_oSlideIn = zvk::RefHandle(next);
  // The new screen is current from the start of the slide, so whatever asks for the current screen
  // meanwhile already reaches the incoming one.
  m_oCurrentLayer = zvk::RefHandle(next);
  if (previous != nullptr) {
    previous->runAction(tagged(
        engine::Sequence::create(slideMove(-direction * width), engine::RemoveSelf::create(true))));
  }
  next->setPosition(engine::Vec2(direction * width, 0.f));
  // The action belongs to `next`, a child of this layer, so both pointers outlive it.
  next->runAction(tagged(engine::Sequence::create(
      slideMove(0.f), engine::CallFunc::create([this, next] { onSlideEnd(next); }))));
  engine::log("%s %d", way, id);

  Tencent::MtaServiceCC::Properties properties{{"username", maskedUsername()}};
  // Closes the event of the screen being left before opening the next: moving from 104 to 107 ends
  // with layerid 104, then begins with 107. The id is 0 until the first slide, when there is no
  // event to close.
  if (m_iCurrentLayerId > 0) {
    properties["layerid"] = std::to_string(m_iCurrentLayerId);
    Tencent::MtaServiceCC::trackCustomEndKVEvent("enterLayer", properties);
  }
  m_iCurrentLayerId = id;
  properties["layerid"] = std::to_string(id);
  Tencent::MtaServiceCC::trackCustomBeginKVEvent("enterLayer", properties);
  return next;
}

// The sliding flag falls before doLogin runs, so navigation is accepted again by then. The
// incoming screen is also recorded anew, which overrides a setCurrentLayer made during the slide.
void MainScene::onSlideEnd(engine::Layer* layer) {
  m_bSliding = false;
  m_oCurrentLayer = zvk::RefHandle(layer);
  m_oSlideOut = zvk::RefHandle();
  m_oSlideIn = zvk::RefHandle();
  if (layer->getTag() == kScreenLoading) doLogin();
}

void MainScene::finishSlide() {
  if (!m_bSliding) return;
  // Empty when the slide began without a previous screen, or once the outgoing screen is gone.
  // Stopping by tag leaves the screen's other actions alone.
  if (engine::Layer* outgoing = asLayer(m_oSlideOut)) {
    outgoing->stopAllActionsByTag(kSlideActionTag);
    outgoing->removeFromParent();
  }
  if (engine::Layer* incoming = asLayer(m_oSlideIn)) {
    // The slide-end callback is part of this tagged sequence, so stopping it also keeps onSlideEnd
    // from running; the lines below do the tidying in its place.
    incoming->stopAllActionsByTag(kSlideActionTag);
    incoming->setPosition(engine::Vec2::ZERO);
    m_oCurrentLayer = zvk::RefHandle(incoming);
  }
  m_oSlideOut = zvk::RefHandle();
  m_oSlideIn = zvk::RefHandle();
  m_bSliding = false;
}

void MainScene::returnTo(int id) {
  // openLayer refuses every call while a slide runs, so without this step a failure arriving in
  // mid-slide would leave the player where they were.
  finishSlide();
  backLayer(id);
}

void MainScene::removeDialogs() {
  // Climbs to the topmost node because dialogs may hang outside this layer, for example directly
  // under the scene.
  engine::Node* root = this;
  while (root->getParent() != nullptr) root = root->getParent();
  // Collected first and removed afterwards, so that no child list changes while it is being
  // walked.
  std::vector<engine::Node*> dialogs;
  collectDialogs(root, dialogs);
  // Held while they go: a dialog's exit must not free one still to be removed.
  for (engine::Node* found : dialogs) found->retain();
  for (engine::Node* found : dialogs) found->removeFromParent();
  for (engine::Node* found : dialogs) found->release();
}

// --- actions ------------------------------------------------------------------------------------

std::string MainScene::formatOrderNumber(const std::tm& local, int64_t userid) {
  // 13:05:09 gives 46800 + 300 + 9 = 47109. The last second of a day gives 86399, so five digits
  // are enough, and earlier times are padded with zeros.
  const int secondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  char text[64];  // the longest form (a 20-digit id) is 31 characters
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The id's width is a
  // minimum: 42 becomes 0000042, while a longer id is written in full.
  std::snprintf(text, sizeof text, "%02d%02d%02d%07llu%05d", local.tm_year + 1900 - 2000,
                local.tm_mon + 1, local.tm_mday, static_cast<unsigned long long>(userid),
                secondsOfDay);
  return text;
}

void MainScene::doCharge(engine::Node*, void* key) {
  LobbyToolbar* toolbar = findBottomToolbar();
  if (toolbar != nullptr) toolbar->disableButtons();
  const std::uintptr_t value = dialog::dataValue(key);
  // A key above INT_MAX would turn into another number when narrowed to int and might match a
  // pack, so it is treated as unknown instead.
  const SGoodinfo* pack =
      value <= static_cast<std::uintptr_t>(INT_MAX)
          ? DataManager::sharedDataManager()->getGoodinfoById(static_cast<int>(value))
          : nullptr;
  if (pack == nullptr) {
    engine::log("doCharge refused: no coin pack under key %llu",
                static_cast<unsigned long long>(value));
    // Only the refusal gives the buttons back here. After an order is sent they stay disabled
    // until its outcome arrives.
    if (toolbar != nullptr) toolbar->enableButtons();
    return;
  }
  protocol::MMessageWrapper* envelope = makeChargeOrder(*pack, pack->score);
  engine::log("good inf order %d %s %d", static_cast<int>(value), pack->goodname.c_str(),
              pack->money);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

protocol::MMessageWrapper* MainScene::makeChargeOrder(const SGoodinfo& pack, int64_t score) {
  // Read once and used twice below, so the order's user id and the one inside its order number
  // agree.
  const int64_t userid = DataManager::sharedDataManager()->getPlayerinfo()->userid;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct rather than the buffer localtime shares across the
  // process.
  localtime_r(&now, &local);
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MChargeOrder);
  // The order lives inside the envelope and is freed with it, so the caller has a single object to
  // look after.
  protocol::MChargeOrder* order = envelope->mutable_chargeorder();
  order->set_userid(userid);
  order->set_goodid(pack.goodid);
  order->set_money(pack.money);
  // The coins are passed apart from the pack, so a caller can order a different amount; doCharge
  // passes the pack's own score.
  order->set_score(score);
  order->set_goodname(pack.goodname);
  order->set_orderno(formatOrderNumber(local, userid));
  order->set_paychannel(1);
  return envelope;
}

void MainScene::doWithdraw(engine::Node*, void* amount) {
  engine::log("%llu", static_cast<unsigned long long>(dialog::dataValue(amount)));
}

void MainScene::doLogout(engine::Node*, void*) {
  DataManager::clearStoredAccount();
  // The scene's copy goes too: every login start sets both again.
  m_sUsername.clear();
  m_sPassword.clear();
  // Going back to the entry screen also clears the login error and quits the lobby connection, so
  // neither needs doing here.
  backLayer(kScreenStart);
}

void MainScene::doRatateBack() {
  if (auto* rooms = dynamic_cast<RoomListScreen*>(getCurrentLayer())) rooms->doRatateBack();
}

void MainScene::doReConnect() {
  // The box goes before the login starts: onDisconnected ignores a drop while it is shown, so
  // leaving it up would hide the failure of this new attempt.
  if (engine::Node* box = getChildByTag(kDisconnectBoxTag)) box->removeFromParent();
  doLogin();
}

std::string MainScene::maskedUsername() const {
  return AccountMask::mask(m_sUsername, m_sPassword);
}

// A free function, so it works without a lobby layer at hand: it needs just the player's id and
// the network manager.
void listActivities() {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MActiveListReq);
  envelope->mutable_activelistreq()->set_userid(
      DataManager::sharedDataManager()->getPlayerinfo()->userid);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}
