// The table scene: stage, the table layer's slide, connection reports, the ways back to the
// lobby and the charge order placed at the table.
#include "table/GameScene.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "MasterMessage.pb.h"
#include "core/AnimateLoading.h"
#include "core/ConfirmLayer.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/GameEvent.h"
#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/Platform.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/analytics/MtaServiceCC.h"
#include "table/BaseGameLayer.h"
#include "table/LaiziGameLayer.h"
#include "table/NormalGameLayer.h"

namespace {

// Carries one table from the first connect to the return to the lobby. onEnter puts up the loading
// layer and asks NetworkManager to connect; the outcome comes back later through the event queue
// as one of the connection reports. A successful connect leads through enterLayer and a slide to
// slideEndCallback, which makes the table layer current. Until then getTableLayer gives null, and
// the other methods read that, together with m_bSlide, as the stage reached. A failed or lost
// connection usually ends in a message box whose OK leads to backToLobby.
constexpr const char* kPage = "GameScene";
constexpr float kSlideEaseRate = 0.5f;
constexpr uint8_t kBackgroundOpacity = 150;
constexpr int kBackgroundZ = 0;
constexpr int kLoadingZ = 1;
constexpr int kRoomKindUnsupported = kRoomTwo;

constexpr const char* kConnectFailedText = "游戏服务器无法连接，请检查网络连接是否正常";
constexpr const char* kMasterLostText =
    "对不起，与游戏服务器的连接已经断开，请检查您的网络后重新登录！";
constexpr const char* kUnsupportedRoomText = "该游戏场暂未开放，请选择其他游戏场！";
constexpr const char* kOrderFailedText = "对不起，充值订单创建失败，请重新进行充值操作！";

// Both layers of a slide use this move with the same duration and ease, so they stay one screen
// width apart. With a width of 960 the leaving layer is at -480 when the arriving one is at 480.
engine::ActionInterval* slideMove(float toX) {
  return engine::EaseIn::create(
      engine::MoveTo::create(GameConfig::g_fLayerSlideTime, engine::Vec2(toX, 0.f)),
      kSlideEaseRate);
}

// The shared dialogs anywhere under `node`: a matched dialog's own subtree is not searched, so
// removing one never frees another that was collected.
void collectDialogs(engine::Node* node, std::vector<engine::Node*>& found) {
  for (engine::Node* child : node->getChildren()) {
    // Tag and type must both match, since a tag is a plain number that an unrelated node may
    // share. The tag is tested first, so the cast is made just for nodes that already carry it.
    const bool message =
        child->getTag() == MessageLayer::kTag && dynamic_cast<MessageLayer*>(child) != nullptr;
    const bool confirm =
        child->getTag() == ConfirmLayer::kTag && dynamic_cast<ConfirmLayer*>(child) != nullptr;
    if (message || confirm) {
      found.push_back(child);
    } else {
      collectDialogs(child, found);
    }
  }
}

// Removes the shared dialogs anywhere under `root`, collected first so that no child list changes
// while it is walked.
void removeDialogs(engine::Node* root) {
  std::vector<engine::Node*> dialogs;
  collectDialogs(root, dialogs);
  for (engine::Node* dialog : dialogs) dialog->removeFromParentAndCleanup(true);
}

// The table layers this client has.
engine::Layer* createTableLayer(int screenId, int roomId) {
  switch (screenId) {
    case GameScene::kScreenNormal:
      return NormalGameLayer::create(roomId);
    case GameScene::kScreenLaizi:
      return LaiziGameLayer::create(roomId);
    default:
      return nullptr;
  }
}

// Answers without building a layer, so onConnected can refuse a room before anything is created.
// The ids must match the cases of createTableLayer: an id accepted here but not built there would
// leave the player at the full loading bar.
bool hasTableLayer(int screenId) {
  return screenId == GameScene::kScreenNormal || screenId == GameScene::kScreenLaizi;
}

}  // namespace

// Kinds other than the two named here go to the wildcard table, so a new room kind opens
// LaiziGameLayer until it gets a case of its own. onConnected, hallCallback and isLaiziRoom share
// this mapping, which keeps the table shown and the room list returned to in step.
int GameScene::getScreenId(int roomKind) {
  return roomKind == kRoomNormal            ? kScreenNormal
         : roomKind == kRoomKindUnsupported ? kScreenNone
                                            : kScreenLaizi;
}

bool GameScene::isLaiziRoom(int roomId) {
  const SRoominfo* room = DataManager::sharedDataManager()->getRoominfoById(roomId);
  return room != nullptr && getScreenId(room->type) == kScreenLaizi;
}

// --- creation and stage ---------------------------------------------------------------------

engine::Scene* GameScene::scene(int roomId, std::string address) {
  engine::Scene* scene = engine::Scene::create();
  GameScene* layer = create();
  if (scene == nullptr || layer == nullptr) return nullptr;
  // Both fields must be set before the layer enters the stage, because onEnter chooses its connect
  // call by them.
  layer->m_iRoomId = roomId;
  layer->m_sAddress = std::move(address);
  scene->addChild(layer);
  return scene;
}

GameScene* GameScene::create() {
  auto* layer = new GameScene();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool GameScene::init() {
  if (!engine::Layer::init()) return false;
  scheduleUpdate();
  return true;
}

GameScene::~GameScene() {
  // Gives back the reference taken by setCurrentLayer, which is separate from the one the child
  // list holds.
  if (m_pCurrentLayer != nullptr) m_pCurrentLayer->release();
}

void GameScene::onEnter() {
  engine::Layer::onEnter();
  // Runs ahead of the early return below, so that each entry is paired with the trackEndPage of
  // onExit even when the scene is entered again.
  Tencent::MtaServiceCC::trackBeginPage(kPage);
  if (m_pCurrentLayer != nullptr) return;  // built and connected on the first entry

  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("texture0.plist");
  frames->addSpriteFramesWithFile("texture1.plist");

  const engine::Size visible = VisibleRect::getVisibleSize();
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("main_bk.jpg");
  background->setOpacity(kBackgroundOpacity);
  const engine::Size size = background->getContentSize();
  // A zero size would divide by zero. The two axes scale separately, so the picture is stretched
  // to fill the screen rather than cropped: 1280x720 on a 960x720 screen gives 0.75 across and 1
  // down.
  if (size.width > 0.f && size.height > 0.f) {
    background->setScale(visible.width / size.width, visible.height / size.height);
  }
  background->setPosition(VisibleRect::center());
  addChild(background, kBackgroundZ);

  LoadingLayer* loading = LoadingLayer::create();
  // Becomes current before the connect starts, so enterLayer later finds it to fill its bar and
  // slide it out. It also makes the check at the top of onEnter stop a second build and a second
  // connect.
  setCurrentLayer(loading);
  addChild(loading, kLoadingZ);

  NetworkManager* network = NetworkManager::sharedNetworkManager();
  if (!m_sAddress.empty()) {
    network->connectRoom(m_sAddress);
  } else {
    network->connectRoom(m_iRoomId);
  }
}

void GameScene::onExit() {
  Tencent::MtaServiceCC::trackEndPage(kPage);
  engine::Layer::onExit();
}

void GameScene::cleanup() {
  removeDialogs(this);
  engine::Layer::cleanup();
}

// --- the table layer ------------------------------------------------------------------------

BaseGameLayer* GameScene::getTableLayer() const {
  return dynamic_cast<BaseGameLayer*>(m_pCurrentLayer);
}

void GameScene::setCurrentLayer(engine::Layer* layer) {
  if (layer == m_pCurrentLayer) return;
  // The new layer is retained before the old one is released, and the field changes last, so it
  // never points at a layer this scene holds no reference to.
  if (layer != nullptr) layer->retain();
  if (m_pCurrentLayer != nullptr) m_pCurrentLayer->release();
  m_pCurrentLayer = layer;
}

void GameScene::enterLayer(int screenId) {
  // Tested before a layer is created: a second slide would move the current layer twice and leave
  // two arriving layers competing to become current.
  if (m_bSlide) return;
  engine::Layer* next = createTableLayer(screenId, m_iRoomId);
  if (auto* loading = dynamic_cast<LoadingLayer*>(m_pCurrentLayer)) loading->switchProgress(100);
  if (next == nullptr) {
    engine::log("enterLayer %d: no table layer for it", screenId);
    return;
  }
  addChild(next);
  // From here until slideEndCallback, update holds table messages back, and getTableLayer still
  // answers for the leaving layer.
  m_bSlide = true;
  const float width = VisibleRect::getVisibleSize().width;
  if (m_pCurrentLayer != nullptr) {
    // Still retained as the current layer until the new one has slid in.
    m_pCurrentLayer->runAction(
        engine::Sequence::create(slideMove(-width), engine::RemoveSelf::create(true)));
  }
  // Moved off screen in the same call that added it, so it is not drawn at its default position
  // first.
  next->setPosition(engine::Vec2(width, 0.f));
  // The action belongs to `next`, a child of this layer, so both outlive it.
  next->runAction(engine::Sequence::create(
      slideMove(0.f), engine::CallFunc::create([this, next] { slideEndCallback(next); })));
}

void GameScene::slideEndCallback(engine::Layer* layer) {
  // Both steps belong in one call: once the flag is down, update may deliver held messages on the
  // next frame, and they go to whatever layer is current then. The switch also drops the reference
  // that kept the leaving layer alive.
  m_bSlide = false;
  setCurrentLayer(layer);
}

// --- connection reports ---------------------------------------------------------------------

void GameScene::onConnected() {
  const SRoominfo* room = DataManager::sharedDataManager()->getRoominfoById(m_iRoomId);
  const int screenId = getScreenId(room->type);
  if (!hasTableLayer(screenId)) {
    // Without a table for the room's game the player would wait at the loading screen for ever.
    engine::log("room %d of kind %d: no table layer for it", m_iRoomId, room->type);
    // Closed before the message goes up, so m_bQuitRequested is already set when the loss report
    // for this connection arrives.
    quitRoom();
    showMessage(kUnsupportedRoomText, &GameScene::hallCallback);
    return;
  }
  enterLayer(screenId);
}

void GameScene::onConnectFailed() {
  showMessage(kConnectFailedText, &GameScene::hallCallback);
}

void GameScene::onConnectNone() {
  engine::log("onConnectNone");
  BaseGameLayer* table = getTableLayer();
  if (table == nullptr) {
    // With the flag set, the scene closed the connection itself and has already told the player
    // why, as for a room kind without a table; a second box would only cover that one.
    if (!m_bQuitRequested)
      showMessage(BaseGameLayer::kTextConnectionLost, &GameScene::hallCallback);
    return;
  }
  // The table is already on its way out, so the loss is expected and the lobby opens without a
  // message.
  if (table->isLeaving()) {
    hallCallback(nullptr, nullptr);
    return;
  }
  showMessage(table->getLossText(), &GameScene::hallCallback);
}

void GameScene::onMasterDisconnected() {
  // Starts from the parent when there is one, so dialogs placed beside this layer go too. The box
  // added next is then the one dialog left, and its OK leads to the login instead of a room list.
  removeDialogs(getParent() != nullptr ? getParent() : this);
  showMessage(kMasterLostText, &GameScene::reloginCallback);
}

// --- ways back ------------------------------------------------------------------------------

void GameScene::hallCallback(engine::Node*, void*) {
  const SRoominfo* room = DataManager::sharedDataManager()->getRoominfoById(m_iRoomId);
  // Back to the room list of the table's game, chosen by the rule that chose the table; a room
  // kind this client does not play has no room list to go back to: the hall.
  const int screenId = getScreenId(room->type);
  // A room of kind 2 maps to kScreenNone and so opens the hall, 104; the classic kind gives 107
  // and the others 108.
  const int startId = screenId == kScreenNormal  ? kStartNormalRooms
                      : screenId == kScreenLaizi ? kStartLaiziRooms
                                                 : kStartHall;
  backToLobby(startId);
}

void GameScene::reloginCallback(engine::Node*, void*) {
  backToLobby(0);
}

void GameScene::backToLobby(int startId) {
  // Marked before the connection is closed, so a loss report handled afterwards finds isLeaving
  // and shows no loss text.
  if (BaseGameLayer* table = getTableLayer()) table->setLeaving(true);
  NetworkManager::sharedNetworkManager()->quitRoom();
  engine::Director::getInstance()->replaceScene(MainScene::scene(startId));
}

void GameScene::quitRoom() {
  m_bQuitRequested = true;
  NetworkManager::sharedNetworkManager()->quitRoom();
}

void GameScene::showMessage(const std::string& text, void (GameScene::*ok)(engine::Node*, void*)) {
  MessageLayer* box = MessageLayer::create();
  // The cast turns a GameScene member into the engine's Node callback type. That is valid only
  // while the callback is invoked on a GameScene, so target and callback are passed together or
  // both left null; with null, OK runs nothing of the scene.
  box->setMessage(text, ok != nullptr ? this : nullptr,
                  ok != nullptr ? static_cast<SEL_CallFuncND>(ok) : nullptr, nullptr);
  addChild(box);
}

// --- charging -------------------------------------------------------------------------------

std::string GameScene::makeOrderNumber(const std::tm& local, int64_t userId) {
  return MainScene::formatOrderNumber(local, userId);  // one order-number rule for lobby and table
}

void GameScene::doCharge(engine::Node*, void* key) {
  const auto value = reinterpret_cast<intptr_t>(key);
  DataManager* data = DataManager::sharedDataManager();
  // The pointer carries a plain number, never an address to read. Its range is checked at full
  // width before the narrowing: on a 64-bit build 4294967297 would otherwise shrink to 1 and order
  // the first pack.
  const SGoodinfo* pack = value >= 0 && value <= DataManager::kGoodCount
                              ? data->getGoodinfoById(static_cast<int>(value))
                              : nullptr;
  if (pack == nullptr) {
    engine::log("doCharge: no coin pack under key %lld", static_cast<long long>(value));
    return;
  }
  // Keeps one set of dots under the tag. onRemoveLoading removes a single child by that tag, so a
  // second set from a repeated order would stay on screen.
  if (engine::Node* old = getChildByTag(kTagChargeLoading)) removeChild(old, true);
  AnimateLoading* dots = AnimateLoading::createSmall();
  dots->setPosition(engine::Vec2(50.f, 20.f));
  addChild(dots, kChargeLoadingZ, kTagChargeLoading);
  // Undone by enableButton in onRemoveLoading, so each path that ends the wait has to go through
  // that method.
  if (BaseGameLayer* table = getTableLayer()) table->disableButton();

  protocol::MMessageWrapper* envelope = MainScene::makeChargeOrder(*pack, pack->score);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

void GameScene::onChargeOrderResult(const protocol::MChargeOrderResult& result) {
  if (!result.success()) {
    // The wait ends before the message appears. With no callback the player stays at the table and
    // can order again.
    onRemoveLoading();
    showMessage(kOrderFailedText, nullptr);
    return;
  }
  if (result.paychannel() == kPayChannelApple) {
    // The dots stay up while the purchase runs; kMsgRemoveChargeLoading takes them away through
    // dispatchLocal.
    Platform::buyAppleScore(result.goodid(), result.orderno(), result.goodname(), result.money());
    return;
  }
  // No pay flow starts for another channel, so nothing else would end the wait.
  engine::log("charge order on pay channel %d: nothing to pay here, the wait ends",
              result.paychannel());
  onRemoveLoading();
}

void GameScene::onRemoveLoading() {
  // May run with no dots showing: the cast of a null child gives null, and the table's coins and
  // buttons are still refreshed below.
  if (auto* dots = dynamic_cast<AnimateLoading*>(getChildByTag(kTagChargeLoading)))
    removeChild(dots, true);
  if (BaseGameLayer* table = getTableLayer()) {
    table->refreshCoin();
    table->enableButton();
  }
}
