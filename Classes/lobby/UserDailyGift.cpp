/*
 * Shows seven daily rewards on a panel and, on OK, credits the gift and reports the claim to the
 * server. Building the slots also works out the gift: each reached day overwrites the stored
 * amount, so the slots must be built in ascending order. OK then clears the waiting gift, adds the
 * amount to the local score, refreshes the toolbar, closes the popup and sends the request.
 */
#include "lobby/UserDailyGift.h"

#include <cstdio>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/ToolbarBottomLayer.h"
#include "zvk/ZVKDirector.h"

namespace {

constexpr float kPanelRaise = 30.f;
// Days 1 to 4 fill the upper row, days 5 to 7 the lower one.
constexpr int kFirstRowSlots = 4;

// Turns the seven separate day fields into an indexed lookup. The index must be 0 to 6, since it
// is not checked here.
int dayAmount(const SPlayerinfo& player, int index) {
  const int amounts[UserDailyGift::kDayCount] = {player.day1, player.day2, player.day3, player.day4,
                                                 player.day5, player.day6, player.day7};
  return amounts[index];
}

}  // namespace

UserDailyGift* UserDailyGift::create(ToolbarBottomLayer* toolbar) {
  auto* layer = new UserDailyGift();
  return engine::autoreleaseIfInitialised(layer, layer->init(toolbar));
}

bool UserDailyGift::init(ToolbarBottomLayer* toolbar) {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  // The toolbar is kept through a handle and looked up again in onOk, where a null result just
  // skips the refresh.
  m_oToolbar = zvk::RefHandle(toolbar);
  return true;
}

// Gives a slot's place on the panel. For a panel of 900 x 400 the upper row is at y = 300 with x =
// 150, 350, 550 and 750, and the lower row at y = 176 with x = 225, 450 and 675.
engine::Vec2 UserDailyGift::slotPosition(int index, int width, int height) {
  if (index < kFirstRowSlots) {
    return engine::Vec2(static_cast<float>(index * width) / 4.5f + 150.f,
                        static_cast<float>(3 * height / 4));
  }
  return engine::Vec2(static_cast<float>((index - 3) * width / 4),
                      static_cast<float>(height) * 2.2f / 5.f);
}

void UserDailyGift::onEnter() {
  engine::Layer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  // Every touch is the popup's until OK.
  zvk::ZVKDirector::endableDialogMode(this, engine::Rect::ZERO, false);
  m_pMenu = engine::Menu::create();
  m_pMenu->setPosition(engine::Vec2::ZERO);

  m_pPanel = engine::Sprite::createWithSpriteFrameName("tab_bk.png");
  const engine::Vec2 centre = VisibleRect::center();
  m_pPanel->setPosition(engine::Vec2(centre.x, centre.y + kPanelRaise));
  addChild(m_pPanel, 1);
  const int width = static_cast<int>(m_pPanel->getContentSize().width);
  const int height = static_cast<int>(m_pPanel->getContentSize().height);

  engine::MenuItemSprite* ok = lobby::createImageItem(
      "btn_lingqu.png", "btn_lingqu_s.png", [this](engine::Ref* sender) { onOk(sender); });
  ok->setPosition(engine::Vec2(static_cast<float>(width) / 2.f, 70.f));
  m_pMenu->addChild(ok);
  // The menu belongs to the panel, not the layer, so the OK button's position counts from the
  // panel's corner and moves with it.
  m_pPanel->addChild(m_pMenu, 3);

  engine::Sprite* heading = engine::Sprite::createWithSpriteFrameName("wenzi1.png");
  heading->setPosition(engine::Vec2(static_cast<float>(width) / 2.f, static_cast<float>(height)));
  m_pPanel->addChild(heading, 1);
  engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName("wenzi.png");
  caption->setPosition(engine::Vec2(static_cast<float>(width) / 2.f, 140.f));
  m_pPanel->addChild(caption, 1);

  const SPlayerinfo& player = *DataManager::sharedDataManager()->getPlayerinfo();
  // With days at 3, indexes 0 to 2 count as reached and the gift ends up as day3's amount.
  for (int i = 0; i < kDayCount; ++i) buildSlot(i, player.days, dayAmount(player, i));
}

// Needs m_pPanel in place, as it measures the panel and adds the slot to it. A reached day differs
// in its picture, its number font and its check mark.
void UserDailyGift::buildSlot(int index, int reachedDays, int amount) {
  const bool reached = index < reachedDays;
  const engine::Size panel = m_pPanel->getContentSize();
  engine::Sprite* slot =
      engine::Sprite::createWithSpriteFrameName(reached ? "jiangli2.png" : "jiangli1.png");
  slot->setPosition(
      slotPosition(index, static_cast<int>(panel.width), static_cast<int>(panel.height)));
  m_pPanel->addChild(slot, 1, kSlotTagBase + index);
  const engine::Size size = slot->getContentSize();

  char text[32];
  std::snprintf(text, sizeof text, "D%dT", index + 1);
  engine::Label* day = engine::Label::createWithBMFont("days.fnt", text);
  day->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  day->setPosition(engine::Vec2(size.width / 2.f, size.height - 40.f));
  slot->addChild(day);

  std::snprintf(text, sizeof text, "+%d", amount);
  engine::Label* coins = engine::Label::createWithBMFont(reached ? "numg.fnt" : "numr.fnt", text);
  coins->setAnchorPoint(engine::Vec2(0.5f, 0.f));
  coins->setPosition(engine::Vec2(size.width / 2.f, 30.f));
  slot->addChild(coins);

  // From here on only reached days count; later days show their amount but leave the gift alone.
  if (!reached) return;
  m_iGiftAmount = amount;  // the last day reached wins
  engine::Sprite* check = engine::Sprite::createWithSpriteFrameName("xuanze.png");
  check->setAnchorPoint(engine::Vec2(0.5f, 0.f));
  check->setPosition(engine::Vec2(size.width, 0.f));
  slot->addChild(check, 1);
}

void UserDailyGift::onOk(engine::Ref*) {
  lobby::playEffect(lobby::kSoundOk);
  SPlayerinfo* player = DataManager::sharedDataManager()->getPlayerinfo();
  player->gain = 0;  // first: the hall opens the popup again while a gift waits
  player->score += static_cast<int64_t>(m_iGiftAmount);
  // The amount is used up here, so it cannot be added to the score a second time.
  m_iGiftAmount = 0;
  if (auto* toolbar = dynamic_cast<ToolbarBottomLayer*>(m_oToolbar.getNode()))
    toolbar->refreshCoin();

  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MGainGiftReq);
  // The request carries a type but no amount; the sum added above is the client's own reckoning.
  envelope->mutable_gaingiftreq()->set_type(1);
  // Held until the claim is out: removing the popup may free it.
  retain();
  removeFromParent();
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
  release();
}
