// The charge-record tab.
#include "lobby/UserChargeListLayer.h"

#include "core/VisibleRect.h"
#include "engine/label/Label.h"
#include "lobby/LobbyFrame.h"

// The base class does the set-up, told by kTabChargeRecord which tab this is; buildContent
// supplies this tab's own part, a single centred label.
UserChargeListLayer* UserChargeListLayer::create(int callerId) {
  auto* tab = new UserChargeListLayer();
  return engine::autoreleaseIfInitialised(tab, tab->initTab(callerId, kTabChargeRecord));
}

void UserChargeListLayer::buildContent() {
  engine::Label* text = lobbyframe::createLabel(kNoChargesText, 28.f);
  text->setPosition(VisibleRect::center());
  addChild(text, 11);
}
