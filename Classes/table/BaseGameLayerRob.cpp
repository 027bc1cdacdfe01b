// Calling and robbing the landlord, the end of the asking (landlord fixed or redeal), doubling
// and the landlord's first turn.
#include <cstdio>

#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/GameUtils.h"
#include "core/VisibleRect.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "table/BaseGameLayer.h"
#include "table/BetSprite.h"
#include "table/SmallCardSprite.h"
#include "table/model/Settlement.h"

namespace {

// Draw orders compare only among children of one parent. The clock, the own figure and the bottom
// cards belong to this layer, while the role picture and its cloud belong to an avatar item, so
// their 2 and 1 mean nothing next to 799 and 800.
constexpr int kOwnClockZ = 5;
constexpr int kButtonZ = 3;
constexpr int kBetPopZ = 4;
constexpr int kSelfZ = 799;
// Above the own figure (799), so the puff covers the figure it replaces.
constexpr int kSelfCloudZ = 800;
constexpr int kRolePictureZ = 2;
constexpr int kRoleCloudZ = 1;
constexpr int kRolePictureTag = 1;
constexpr int kBottomCardZ = 850;
constexpr int kBottomBadgeZ = 853;
constexpr int kNoDoubleTextZ = 1880;
constexpr float kButtonOffset = 160.f;

constexpr const char* kNoDoubleFormat = "您的土豪金不足%d，无法加倍";

engine::Vec2 ownClockPosition() {
  return VisibleRect::bottom() + engine::Vec2(0.f, 280.f);
}

// The label gets no tag, so later code has none to find it by; its action chain has to end in
// RemoveSelf, which takes it off after 2.5 seconds.
void addFadingText(engine::Node* parent, const std::string& text, float size,
                   const engine::Color3B& colour, const engine::Vec2& position, int z) {
  engine::Label* label = engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, size);
  label->setColor(colour);
  label->setPosition(position);
  label->runAction(engine::Sequence::create(engine::DelayTime::create(2.f),
                                            engine::FadeIn::create(0.5f),
                                            engine::RemoveSelf::create(true)));
  parent->addChild(label, z);
}

}  // namespace

// --- asking a seat --------------------------------------------------------------------------

void BaseGameLayer::doRobAction(int seat) {
  if (seat != m_iPosition) {
    addOtherTurnClock(seat);
    return;
  }
  removeChildIfAny(this, kTagMarkerSelf);
  const engine::Vec2 clock = ownClockPosition();
  addTurnClock(kTurnSeconds, true, clock, kOwnClockZ);
  // Only the wording depends on this: before a call the buttons offer jiaodizhu or bujiao, after
  // one qiangdizhu or buqiang. The request carries the same yes or no in both cases.
  const bool called = m_oBet.hasCalled();
  const auto answer = [this](engine::Ref* sender) { robCallback(sender); };
  engine::MenuItemSprite* no =
      addMenuButton(kTagRobNo, "game_s_button.png", "game_s_button_hover.png",
                    clock + engine::Vec2(kButtonOffset, 0.f), kButtonZ, answer);
  // The answer travels in the user data as a fake pointer, null for no and 1 for yes. robCallback
  // only compares it with null, and it must never be dereferenced.
  no->setUserData(reinterpret_cast<void*>(intptr_t{0}));
  const engine::Size noSize = no->getContentSize();
  addButtonPicture(no, called ? "buqiang.png" : "bujiao.png",
                   engine::Vec2(noSize.width * 0.5f, noSize.height * 0.5f));
  engine::MenuItemSprite* yes =
      addMenuButton(kTagRobYes, "game_s_button.png", "game_s_button_hover.png",
                    clock - engine::Vec2(kButtonOffset, 0.f), kButtonZ, answer);
  yes->setUserData(reinterpret_cast<void*>(intptr_t{1}));
  const engine::Size yesSize = yes->getContentSize();
  addButtonPicture(yes, called ? "qiangdizhu.png" : "jiaodizhu.png",
                   engine::Vec2(yesSize.width * 0.5f, yesSize.height * 0.5f));
}

// One handler serves both buttons. It sends the answer and clears the question, but leaves m_oBet,
// the voice and the marker alone; those follow in onRobResult, so the table shows what came back
// from the server.
void BaseGameLayer::robCallback(engine::Ref* sender) {
  playSound("SpecOk.mp3");
  const auto* button = dynamic_cast<engine::Node*>(sender);
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RRobRequest);
  protocol::RRobRequest* request = envelope->mutable_robrequest();
  request->set_positionid(m_iPosition);
  request->set_tableid(m_iTableId);
  request->set_rob(button != nullptr && button->getUserData() != nullptr);
  sendRoom(envelope);
  // With the buttons gone, a second tap cannot send a second answer while the result is awaited.
  removeChildIfAny(m_pMenu, kTagRobNo);
  removeChildIfAny(m_pMenu, kTagRobYes);
  removeChildIfAny(this, kTagClock);
}

// --- answers --------------------------------------------------------------------------------

void BaseGameLayer::onRobResult(const protocol::RRobActionResult& result) {
  finishDeal();
  // The seat is checked before m_oBet or the markers change. Without a valid seat the message has
  // no effect beyond finishing the deal.
  const std::optional<int> seat = readServerSeat("onRobResult", result.positionid());
  if (!seat) return;
  removeChildIfAny(this, kTagClock);
  removeChildIfAny(m_pMenu, kTagRobNo);
  removeChildIfAny(m_pMenu, kTagRobYes);

  // Read before m_oBet takes in this answer, because the pass branch needs the state in which the
  // question was asked. If nobody had called, a refusal gives NoOrder.mp3 and a_bujiao.png; after
  // a call it gives NoRob.mp3 and a_buqiang.png.
  const bool calledBefore = m_oBet.hasCalled();
  const TableMultiplier::ERobAnswer answer = m_oBet.onRobResult(result.rob());
  std::string voice;
  const char* picture = nullptr;
  switch (answer) {
    case TableMultiplier::ERobAnswer::kCall:
      voice = "Order.mp3";
      picture = "a_jiaodizhu.png";
      break;
    case TableMultiplier::ERobAnswer::kRob: {
      char name[32];
      std::snprintf(name, sizeof name, "Rob%d.mp3", GameUtils::getRandomInt(1, 3));
      voice = name;
      picture = "a_qiangdizhu.png";
      break;
    }
    case TableMultiplier::ERobAnswer::kPass:
      voice = calledBefore ? "NoRob.mp3" : "NoOrder.mp3";
      picture = calledBefore ? "a_buqiang.png" : "a_bujiao.png";
      break;
  }
  // The flag keeps a second rob, arriving while the exciting track plays, from restarting the
  // track and adding another timer. Since the track is not looped, onExcitingEnd has to bring back
  // the looping background music.
  if (answer == TableMultiplier::ERobAnswer::kRob && !m_bExciting) {
    m_bExciting = true;
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic("MusicEx_Exciting.mp3", false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kExcitingSeconds),
                                       engine::CallFunc::create([this] { onExcitingEnd(); })));
  }
  playVoice(*seat, voice);
  showMarker(*seat, picture);
  // Only a rob refreshes the shown bet and pops up a 2; a first call and a pass do neither.
  if (answer == TableMultiplier::ERobAnswer::kRob) {
    refreshBet();
    if (BetSprite* bet = BetSprite::create(2)) addChild(bet, kBetPopZ);
  }
  // The client works out the next seat to ask by itself. When isend is set nobody else is asked,
  // and onRobEndResult handles the outcome.
  if (!result.isend()) doRobAction(caclNextPosition(*seat));
}

void BaseGameLayer::onExcitingEnd() {
  m_bExciting = false;
  const bool first = GameUtils::getRandomInt(1, 2) == 1;
  engine::SimpleAudioEngine::getInstance()->playBackgroundMusic(
      first ? "MusicEx_Normal.mp3" : "MusicEx_Normal2.mp3", true);
}

// --- end of the asking ----------------------------------------------------------------------

void BaseGameLayer::onRobEndResult(const protocol::RRobEndResult& result) {
  finishDeal();  // the bottom cards join a complete hand; a redeal clears one
  // When the asking fails there is no landlord, so the landlord's seat is not read and doDraw
  // clears the table.
  if (result.robendtype() == protocol::RRobEndResult_RRobEndType_ROB_FAIL) {
    doDraw();
    return;
  }
  const std::optional<int> landlord = readServerSeat("onRobEndResult", result.robpositionid());
  if (!landlord) return;
  // Set before the role pictures are drawn: showSelfRole and showAvatarRole both compare a seat
  // with this field, and with the old value they could draw the wrong roles.
  m_iDizhuPosition = *landlord;
  for (int tag : {kTagMarkerShangjia, kTagMarkerXiajia, kTagMarkerSelf})
    removeChildIfAny(this, tag);
  const bool ownLandlord = *landlord == m_iPosition;
  if (ownLandlord) {
    m_oBet.onLandlordFixed(true);
    refreshBet();
  }
  showSelfRole(true);
  showAvatarRole(kTagAvatarShangjia, caclPrevPosition(m_iPosition), true);
  showAvatarRole(kTagAvatarXiajia, caclNextPosition(m_iPosition), true);
  showBottomCards(result.dipai(), result.dipaibet());
  if (m_oBet.applyBottomBet(result.dipaibet())) refreshBet();

  const SRoominfo* room = DataManager::sharedDataManager()->getRoominfoById(m_iRoomId);
  if (!Settlement::canDouble(DataManager::sharedDataManager()->getPlayerinfo()->score,
                             room->maxperscore)) {
    // A player who cannot double is given no buttons, so the refusal is sent at once on their
    // behalf. The null sender is fine because nodoubleCallback ignores its argument.
    nodoubleCallback(nullptr);
    char text[128];
    std::snprintf(text, sizeof text, kNoDoubleFormat, room->maxperscore);
    addFadingText(this, text, 35.f, engine::Color3B{135, 63, 15},
                  VisibleRect::bottom() + engine::Vec2(0.f, 480.f), kNoDoubleTextZ);
    return;
  }
  const engine::Vec2 clock = ownClockPosition();
  addTurnClock(kDoubleSeconds, false, clock, kOwnClockZ);
  addMenuButton(kTagNoDouble, "btn_nodouble.png", "btn_nodouble_hover.png",
                clock + engine::Vec2(kButtonOffset, 0.f), kButtonZ,
                [this](engine::Ref* sender) { nodoubleCallback(sender); });
  addMenuButton(kTagDouble, "btn_double.png", "btn_double_hover.png",
                clock - engine::Vec2(kButtonOffset, 0.f), kButtonZ,
                [this](engine::Ref* sender) { doubleCallback(sender); });
}

// Swaps the own figure for a landlord or farmer one by removing the old node and adding a new one
// under kTagSelf at the same place. Without a figure or the avatars part it does nothing.
void BaseGameLayer::showSelfRole(bool withCloud) {
  engine::Node* self = getSelfSprite();
  const TableAvatars* avatars = getTableParts().avatars.get();
  if (self == nullptr || avatars == nullptr) return;
  // The position is copied first because removeChild may free the node.
  const engine::Vec2 position = self->getPosition();
  removeChild(self, true);
  const bool ownLandlord = m_iDizhuPosition == m_iPosition;
  if (engine::Node* figure = getTableParts().avatars->createSelfSprite(isSelfMale(), ownLandlord)) {
    figure->setPosition(position);
    addChild(figure, kSelfZ, kTagSelf);
  }
  if (!withCloud) return;
  if (engine::Node* cloud = getTableParts().avatars->createAnimateCloud()) {
    cloud->setPosition(position);
    addChild(cloud, kSelfCloudZ);
  }
}

// Returns false only when the avatar item is missing. A missing avatars part just means no cloud,
// and the picture still counts as shown.
bool BaseGameLayer::showAvatarRole(int itemTag, int seat, bool withCloud) {
  engine::Node* item = m_pAvatarMenu->getChildByTag(itemTag);
  if (item == nullptr) return false;
  // With a cloud only the old role picture is replaced, so other children of the item stay.
  // Without one the item is emptied, which also takes away any mood animation or cloud left on it.
  if (withCloud) {
    removeChildIfAny(item, kRolePictureTag);
  } else {
    item->removeAllChildren();
  }
  const bool male = isMale(seat);
  const char* frame = seat == m_iDizhuPosition ? (male ? "m_dizhu.png" : "f_dizhu.png")
                                               : (male ? "m_nongming.png" : "f_nongming.png");
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
  picture->setFlippedX(itemTag == kTagAvatarXiajia);
  const engine::Size size = item->getContentSize();
  picture->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
  item->addChild(picture, kRolePictureZ, kRolePictureTag);
  const TableAvatars* avatars = getTableParts().avatars.get();
  if (!withCloud || avatars == nullptr) return true;
  // Here the cloud lies under the picture, at 1 against 2, unlike the own figure, where it is
  // drawn on top.
  if (engine::Node* cloud = getTableParts().avatars->createAnimateCloud()) {
    cloud->setPosition(picture->getPosition());
    item->addChild(cloud, kRoleCloudZ);
  }
  return true;
}

// Old cards are removed slot by slot, even when the new slot is empty, so a repeated call leaves
// nothing stale. An empty slot keeps its gap because x comes from the index: 45, 75 and 105 for
// slots 0, 1 and 2.
void BaseGameLayer::showBottomCards(const protocol::RCards& dipai, int dipaibet) {
  const std::array<int, OwnHand::kBottomCards> cards = OwnHand::readBottomCards(dipai.card());
  for (int i = 0; i < OwnHand::kBottomCards; ++i) {
    removeChildIfAny(this, kTagBottomCard + i);
    if (cards[i] == kCardIdEmpty) continue;
    SmallCardSprite* card = SmallCardSprite::create(cards[i], false);
    if (card == nullptr) continue;
    card->setPosition(VisibleRect::leftTop() +
                      engine::Vec2(45.f + 30.f * static_cast<float>(i), -130.f));
    addChild(card, kBottomCardZ + i, kTagBottomCard + i);
  }
  removeChildIfAny(this, kTagBottomBadge);
  const std::string text = TableMultiplier::getBottomBetBadgeText(dipaibet);
  if (text.empty()) return;
  engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("dipaibet.png");
  badge->setPosition(VisibleRect::leftTop() + engine::Vec2(145.f, -85.f));
  engine::Label* label = engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, 28.f);
  label->setColor(engine::Color3B{246, 31, 31});
  label->setPosition(engine::Vec2(25.f, 27.f));
  label->setRotation(-25.f);
  badge->addChild(label);
  addChild(badge, kBottomBadgeZ, kTagBottomBadge);
}

void BaseGameLayer::doDraw() {
  for (int tag : {kTagMarkerShangjia, kTagMarkerXiajia, kTagMarkerSelf, kTagCounterXiajia,
                  kTagCounterShangjia}) {
    removeChildIfAny(this, tag);
  }
  // Nobody has received the bottom cards at this point, so kDealtCards tags cover a hand;
  // onEndGame goes over kHandSlots instead.
  for (int k = 0; k < OwnHand::kDealtCards; ++k) {
    removeChildIfAny(m_pCardNode, kTagCard + k);
    removeChildIfAny(m_pXiajiaNode, kTagBackXiajia + k);
    removeChildIfAny(m_pShangjiaNode, kTagBackShangjia + k);
  }
  m_oCards.clear();
  m_oBet.onRedeal(m_bMingpaiStart);
  m_bDubo = m_bMingpaiStart;
  refreshBet();
}

// --- doubling -------------------------------------------------------------------------------

void BaseGameLayer::nodoubleCallback(engine::Ref*) {
  sendDouble(false);
}

void BaseGameLayer::doubleCallback(engine::Ref*) {
  sendDouble(true);
}

// Shared by both buttons and by the automatic refusal in onRobEndResult, where no buttons were
// added, so the removals must tolerate missing children. The own bet is untouched until
// onDoubleResult.
void BaseGameLayer::sendDouble(bool doubled) {
  removeChildIfAny(this, kTagClock);
  removeChildIfAny(m_pMenu, kTagNoDouble);
  removeChildIfAny(m_pMenu, kTagDouble);
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RDouble);
  protocol::RDouble* request = envelope->mutable_doublerequest();
  request->set_tableid(m_iTableId);
  request->set_positionid(m_iPosition);
  request->set_doubled(doubled);
  sendRoom(envelope);
}

void BaseGameLayer::onDoubleResult(const protocol::RDoubleResult& result) {
  finishDeal();
  const std::optional<int> seat = readServerSeat("onDoubleResult", result.positionid());
  if (!seat) return;
  // Another seat's answer must leave the own clock and buttons standing, because the own player
  // may still be deciding.
  if (*seat == m_iPosition) {
    removeChildIfAny(this, kTagClock);
    removeChildIfAny(m_pMenu, kTagNoDouble);
    removeChildIfAny(m_pMenu, kTagDouble);
    if (result.doubled()) {
      m_oBet.onOwnDouble(true);
      refreshBet();
    }
  }
  playVoice(*seat, result.doubled() ? "jiabei.mp3" : "bujiabei.mp3");
  showMarker(*seat, result.doubled() ? "a_double.png" : "a_nodouble.png");
}

void BaseGameLayer::onDizhuchupai(const protocol::RDizhuChupai& result) {
  finishDeal();
  const std::optional<int> seat = readServerSeat("onDizhuchupai", result.positionid());
  if (!seat) return;
  // The first turn ends doubling for this player too, answered or not. The leftovers go before
  // doCardAction, so nothing it puts up for the turn is removed again.
  removeChildIfAny(this, kTagClock);
  removeChildIfAny(m_pMenu, kTagNoDouble);
  removeChildIfAny(m_pMenu, kTagDouble);
  for (int tag : {kTagMarkerShangjia, kTagMarkerXiajia, kTagMarkerSelf})
    removeChildIfAny(this, tag);
  doCardAction(*seat, true);
}
