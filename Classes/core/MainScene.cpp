#include "core/MainScene.h"

#include <string>

#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "core/LobbyToolbar.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

constexpr float kSlideEaseRate = 0.5f;

engine::ActionInterval* slideMove(float toX) {
  return engine::EaseIn::create(engine::MoveTo::create(GameConfig::g_fLayerSlideTime, engine::Vec2(toX, 0.f)),
                                kSlideEaseRate);
}

}  // namespace

engine::Scene* MainScene::scene(int startId) {
  engine::Scene* scene = engine::Scene::create();
  MainScene* layer = create();
  layer->m_iStartLayer = startId;
  scene->addChild(layer);
  return scene;
}

MainScene* MainScene::create() {
  auto* layer = new MainScene();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool MainScene::init() { return engine::Layer::init(); }

engine::Layer* MainScene::enterLayer(int id) {
  if (m_bSliding) return nullptr;
  if (id == kScreenWeixinLogin) {
    (void)fn::FunctionFactory::getInstance()->invoke("weixin", "login login");
    return nullptr;
  }
  engine::Layer* next = createLayer(id);
  if (next == nullptr || id == kScreenStart) return nullptr;  // the entry screen opens only backward
  return slideTo(next, id, 1.f, "enterLayer %d");
}

engine::Layer* MainScene::backLayer(int id) {
  if (m_bSliding || id != kScreenStart) return nullptr;
  m_bLoginError = false;
  NetworkManager::sharedNetworkManager()->quitMaster();
  return slideTo(createLayer(id), id, -1.f, "backLayer %d");
}

void MainScene::setCurrentLayer(engine::Layer* layer) { m_pCurrentLayer = layer; }

void MainScene::doLogin() {
  m_sMessage.clear();
  Tencent::MtaServiceCC::trackCustomBeginKVEvent("login", {{"username", m_sUsername}});
  NetworkManager::sharedNetworkManager()->connectMaster();
}

engine::Layer* MainScene::createLayer(int id) {
  const int callerId = m_pCurrentLayer != nullptr ? m_pCurrentLayer->getTag() : 0;
  return ScreenRegistry::getInstance()->createScreen(id, callerId);
}

LobbyToolbar* MainScene::findBottomToolbar() const {
  if (m_pCurrentLayer == nullptr) return nullptr;
  return dynamic_cast<LobbyToolbar*>(m_pCurrentLayer->getChildByTag(LobbyToolbar::kTag));
}

engine::Layer* MainScene::slideTo(engine::Layer* next, int id, float direction, const char* logFormat) {
  const float width = VisibleRect::getVisibleSize().width;
  addChild(next);
  m_bSliding = true;
  engine::Layer* previous = m_pCurrentLayer;
  m_pCurrentLayer = next;
  if (previous != nullptr) {
    previous->runAction(engine::Sequence::create(slideMove(-direction * width), engine::RemoveSelf::create(true)));
  }
  next->setPosition(engine::Vec2(direction * width, 0.f));
  // The action belongs to `next`, a child of this scene, so both pointers outlive it.
  next->runAction(engine::Sequence::create(slideMove(0.f), engine::CallFunc::create([this, next] { onSlideEnd(next); })));
  engine::log(logFormat, id);

  Tencent::MtaServiceCC::Properties properties{{"username", m_sUsername}};
  if (m_iCurrentLayerId > 0) {
    properties["layerid"] = std::to_string(m_iCurrentLayerId);
    Tencent::MtaServiceCC::trackCustomEndKVEvent("enterLayer", properties);
  }
  m_iCurrentLayerId = id;
  properties["layerid"] = std::to_string(id);
  Tencent::MtaServiceCC::trackCustomBeginKVEvent("enterLayer", properties);
  return next;
}

void MainScene::onSlideEnd(engine::Layer* layer) {
  m_bSliding = false;
  m_pCurrentLayer = layer;
  if (layer->getTag() == kScreenLoading) doLogin();
}
