#include "lobby/BaseHallLayer.h"

#include "core/LobbyToolbar.h"
#include "lobby/ToolbarBottomLayer.h"
#include "lobby/ToolbarTopLayer.h"

void BaseHallLayer::onEnter() {
  engine::Layer::onEnter();
  // Toolbars are built from the state at entering; a screen that enters again gets new ones.
  removeChildByTag(kTopToolbarTag);
  removeChildByTag(LobbyToolbar::kTag);
  addChild(ToolbarTopLayer::create(), kToolbarZOrder, kTopToolbarTag);
  ToolbarBottomLayer* bottom = ToolbarBottomLayer::create();
  addChild(bottom, kToolbarZOrder, bottom->getTag());
}

ToolbarBottomLayer* BaseHallLayer::getBottomToolbar() const {
  return dynamic_cast<ToolbarBottomLayer*>(getChildByTag(LobbyToolbar::kTag));
}
