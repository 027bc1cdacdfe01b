/*
 * Builds a menu item that owns a player record and also exposes it as user data.
 */
#include "table/AvatarItem.h"

#include <utility>

AvatarItem::~AvatarItem() {
  setUserData(nullptr);  // the record goes with the item
}

AvatarItem* AvatarItem::create(std::unique_ptr<SPlayerinfo> info, const Callback& callback) {
  auto* item = new AvatarItem();
  item->autorelease();
  item->init();
  item->setCallback(callback);
  item->m_pInfo = std::move(info);
  // Read from the member, since the move has emptied `info`.
  item->setUserData(item->m_pInfo.get());
  return item;
}
