// The frame of the user-info tabs.
#include "lobby/BaseInfoLayer.h"

#include "core/AnimateLoading.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/menu/Menu.h"
#include "lobby/LobbyFrame.h"
#include "lobby/UserChargeListLayer.h"
#include "lobby/UserInfoSettingLayer.h"
#include "lobby/UserLoginSettingLayer.h"
#include "lobby/UserScoreListLayer.h"

namespace {

// Holds titles for tabs 0 to 2 only, so an index of 3 (the charge record) would read past the end;
// the loop in buildFrame stops at kTabGameRecord for that reason.
constexpr const char* kTabTitles[] = {"a_login_setting.png", "a_yonghuxinxi.png",
                                      "a_gamerecord.png"};
constexpr float kLoadingScale = 0.5f;
constexpr float kLoadingDrop = 30.f;

}  // namespace

BaseInfoLayer* BaseInfoLayer::createTab(int tabIndex, int callerId) {
  switch (tabIndex) {
    case kTabLoginSettings:
      return UserLoginSettingLayer::create(callerId);
    case kTabProfile:
      return UserInfoSettingLayer::create(callerId);
    case kTabGameRecord:
      return UserScoreListLayer::create(callerId);
    case kTabChargeRecord:
      return UserChargeListLayer::create(callerId);
    default:
      return nullptr;
  }
}

bool BaseInfoLayer::initTab(int callerId, int tabIndex) {
  if (!engine::Layer::init()) return false;
  m_iCallerId = callerId;
  m_iTabIndex = tabIndex;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

// The order matters: buildFrame clears every child, so content added before it would be lost.
void BaseInfoLayer::onEnter() {
  engine::Layer::onEnter();
  buildFrame();
  buildContent();
}

void BaseInfoLayer::buildFrame() {
  // Entering the stage again runs this once more; without the clearing, a second background, strip
  // and menu would pile up. A spinner still showing goes too.
  removeAllChildrenWithCleanup(true);
  engine::Sprite* background = lobbyframe::addBackground(this, 1);
  lobbyframe::addTabStrip(this, background, 2);
  engine::Menu* menu = lobbyframe::addBackMenu(this, m_iCallerId);
  // The charge record gets no button, and while it is shown (m_iTabIndex 3) none of the three
  // buttons is marked as the current one.
  for (int index = kTabLoginSettings; index <= kTabGameRecord; ++index) {
    menu->addChild(lobbyframe::createTabButton(index, index == m_iTabIndex, kTabTitles[index],
                                               [this, index](engine::Ref*) {
                                                 lobbyframe::playOk();
                                                 switchToTab(index);
                                               }));
  }
}

void BaseInfoLayer::switchToTab(int index) {
  MainScene* lobby = lobbyframe::lobbyOf(this);
  // During a slide this tab is the one sliding in: replacing it would cut the slide short
  // without its end, and the lobby would wait for it forever.
  if (lobby == nullptr || lobby->isSliding()) return;
  // The new tab inherits the caller id, so its back button still leads to the screen that first
  // opened the frame, however many tabs were visited.
  BaseInfoLayer* next = createTab(index, m_iCallerId);
  if (next == nullptr) return;
  // From here until the removal below, two children of the lobby carry tag 115, so a lookup by
  // that tag in between is ambiguous.
  lobby->addChild(next);
  lobby->setCurrentLayer(next);
  removeFromParentAndCleanup(true);  // may free this tab: nothing follows
}

void BaseInfoLayer::doLoading() {
  AnimateLoading* spinner = AnimateLoading::create();
  spinner->setScale(kLoadingScale);
  spinner->setPosition(VisibleRect::center() - engine::Vec2(0.f, kLoadingDrop));
  addChild(spinner, 3, kLoadingTag);
}

void BaseInfoLayer::removeLoading() {
  if (dynamic_cast<AnimateLoading*>(getChildByTag(kLoadingTag)) != nullptr)
    removeChildByTag(kLoadingTag, true);
}
