// The pieces of a turn that do not depend on the rules: the pass request, the voice, marker and
// effect of every play by the server's card-type code, the other seats' card backs with their
// counters and last-cards alarm, and small operations on the own hand.
#include <cstdio>

#include "RoomMessage.pb.h"
#include "core/GameConfig.h"
#include "core/GameUtils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "rules/CardUtils.h"
#include "table/BaseGameLayer.h"
#include "table/BombLayer.h"
#include "table/CardSprite.h"
#include "table/PlaneLayer.h"
#include "table/SuperBombLayer.h"
#include "table/model/BackCounts.h"
#include "table/model/ServerCardType.h"

namespace {

// The first back of the bottom cards a landlord opponent takes: backs 0..16 are the deal.
constexpr int kFirstBottomBack = OwnHand::kDealtCards;
// Half of what the count leaves of these 16 slots goes to layoutBacks: 10 backs give (16 - 10) / 2
// = 3, 17 give -0.5 and 20 give -2.
constexpr float kSortRowSlots = 16.f;

// The longest name made here is "tuple%d.mp3" with a number of up to 11 characters, 20 in all, so
// 32 bytes are enough. snprintf would silently cut a longer one.
std::string formatted(const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// The number that names a card's voice file, or 0 when the id is no card.
int soundNumber(int card) {
  return CardUtils::getCardEffectPoint(card);
}

}  // namespace

// --- the pass -------------------------------------------------------------------------------

void BaseGameLayer::passCallback(engine::Ref*) {
  // The clock and the buttons go before the request is sent, so the screen changes without waiting
  // for an answer.
  removeChildIfAny(this, kTagClock);
  for (int tag : {kTagChu, kTagTishi, kTagPass}) removeChildIfAny(m_pMenu, tag);
  engine::log("passCallback");
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RCardRequest);
  // The nested request lives inside the envelope, which owns it: it is filled in place and must
  // not be deleted on its own.
  protocol::RCardRequest* request = envelope->mutable_cardrequest();
  request->set_positionid(m_iPosition);
  request->set_tableid(m_iTableId);
  request->set_cardrequesttype(protocol::RCardRequest_RCardRequestType_CARD_PASS);
  sendRoom(envelope);
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (!m_oCards.existCard(slot)) continue;
    auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot));
    // Only pulled cards are put down, because setPulled stops every action of the card it is
    // called on; a card already down keeps what it is running.
    if (card != nullptr && card->isPulled()) card->setPulled(false, true);
  }
}

// --- voices, markers and effects ------------------------------------------------------------

std::string BaseGameLayer::caclCardTypeEffect(int code, const std::vector<int>& cards, int laizi) {
  // The empty check also protects the cards.front() calls below.
  if (cards.empty() || !ServerCardType::isPlayCode(code)) return {};
  switch (code) {
    case kServerPlaneWithWings:
    case kServerPlane:
      return "feiji.mp3";
    case kServerFourWithTwoPairs:
      return "sidailiangdui.mp3";
    case kServerFourWithTwo:
      return "sidaier.mp3";
    case kServerStraight:
      return "shunzi.mp3";
    case kServerBomb:
      return "zhadan.mp3";
    case kServerRocket:
      return "wangzha.mp3";
    case kServerThreeWithPair:
      return "sandaiyidui.mp3";
    case kServerThreeWithOne:
      return "sandaiyi.mp3";
    case kServerPairChain:
      return "liandui.mp3";
    case kServerSingle: {
      const int number = soundNumber(cards.front());
      return number > 0 ? formatted("%d.mp3", number) : std::string();
    }
    default:
      break;
  }
  // Three of a kind or a pair: named by their rank, which a wildcard standing in does not show.
  int number = soundNumber(cards.front());
  // laizi is compared with voice numbers, so it is a rank number here and not a card id. For a
  // pair whose numbers are 5 and 9 with laizi 5, the first card is passed over and 9 is used:
  // "dui9.mp3". When every card is of the wild rank the number stays 0 and no voice is named.
  if (laizi >= 1) {
    number = 0;
    for (int card : cards) {
      engine::log("laizi %d %d", card, laizi);
      if (soundNumber(card) != laizi) {
        number = soundNumber(card);
        break;
      }
    }
  }
  if (number <= 0) return {};
  return formatted(code == kServerThree ? "tuple%d.mp3" : "dui%d.mp3", number);
}

void BaseGameLayer::playVoice(int seat, const std::string& name) const {
  if (name.empty()) return;
  playSound(getVoicePrefix(seat) + name);
}

void BaseGameLayer::checkCardType(int seat, const std::vector<int>& cards, int code, bool leads,
                                  int laizi) {
  const std::string name = caclCardTypeEffect(code, cards, laizi);
  std::string voice = name;
  // Only a play that follows another may change its voice. A pass takes one of the "buyao" lines;
  // other plays swap their own name for a "dani" line when the draw is strictly below the rate, so
  // a rate of 30 accepts draws 1 to 29 and a rate of 1 or less accepts none.
  if (!leads) {
    if (code == kServerPass) {
      voice = formatted("buyao%d.mp3", GameUtils::getRandomInt(1, 4));
    } else if (GameUtils::getRandomInt(1, 100) < GameConfig::g_iSayDaniRate) {
      voice = formatted("dani%d.mp3", GameUtils::getRandomInt(1, 3));
    }
  }
  playVoice(seat, voice);

  engine::Layer* effect = nullptr;
  switch (code) {
    case kServerPass:
      showMarker(seat, "a_buchu.png");
      break;
    case kServerStraight:
      showMarker(seat, "a_shunzi.png");
      break;
    case kServerPairChain:
      showMarker(seat, "a_liandui.png");
      break;
    case kServerPlaneWithWings:
    case kServerPlane:
      effect = PlaneLayer::create();
      break;
    case kServerBomb:
      effect = BombLayer::create();
      break;
    case kServerRocket:
      effect = SuperBombLayer::create();
      break;
    default:
      break;
  }
  // The effect is null for codes without one and also when its create() found no picture; the
  // voice has been started by then, so the play is still heard.
  if (effect != nullptr) addChild(effect, PlayEffectLayer::kZOrder);
  // The bet is told of every code, passes included, but its display is redrawn only when
  // onCardAction reports true.
  if (m_oBet.onCardAction(code)) refreshBet();
}

// --- the other seats' backs -----------------------------------------------------------------

void BaseGameLayer::sortOtherCard(int seat, int delta) {
  const EPosition position = caclPosition(seat);
  if (position != kPosShangjia && position != kPosXiajia) return;  // only the others hold backs
  engine::Node* counter = getCardCounter(position);
  if (counter == nullptr) return;
  const BackCounts::Change change = BackCounts::changeBackCount(getCounterValue(counter), delta);
  const int count = change.count;
  if (change.alarm) {
    // Sex and count travel in one number: the units digit is 0 for a male seat and 1 otherwise,
    // the rest is the count. A female seat with 2 cards gives 21, which alertCallback splits into
    // "Woman_" and "baojing2.mp3". The value is captured now, so a later change of the counter
    // during the delay does not alter the alarm.
    const int data = (isMale(seat) ? 0 : 1) + count * 10;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kAlertDelaySeconds),
        engine::CallFunc::create([this, data] { alertCallback(nullptr, data); })));
  }
  setCounterValue(counter, count);

  const bool left = position == kPosShangjia;
  engine::Node* container = left ? m_pShangjiaNode : m_pXiajiaNode;
  const int base = left ? kTagBackShangjia : kTagBackXiajia;
  if (delta <= 0) {
    // Every back from the new count on goes, so the backs always match the counter.
    for (int i = count; i < BackCounts::kMaxBacks; ++i) removeChildIfAny(container, base + i);
  } else if (engine::Node* last = container->getChildByTag(base + kFirstBottomBack - 1)) {
    // New backs start on top of back 16, the last of the deal, and layoutBacks then spreads them.
    // If that back is not there, none are added.
    const engine::Vec2 from = last->getPosition();
    for (int i = kFirstBottomBack; i < kFirstBottomBack + delta && i < BackCounts::kMaxBacks; ++i) {
      // With a delta of 3 the loop visits backs 17, 18 and 19; one that already exists is kept, so
      // a repeated call makes no second back under the same tag.
      if (container->getChildByTag(base + i) != nullptr) continue;
      engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("othercard.png");
      back->setFlippedX(!left);
      back->setPosition(from);
      container->addChild(back, base + i, base + i);
    }
  }
  if (container->getChildrenCount() == 0) return;  // nothing to lay out
  layoutBacks(position, count, (kSortRowSlots - static_cast<float>(count)) / 2.f, kBackMoveSeconds,
              0);
}

void BaseGameLayer::alertCallback(engine::Node*, int data) {
  playSound("Special_alert.mp3");
  const std::string prefix = data % 10 != 0 ? "Woman_" : "Man_";
  playSound(prefix + (data / 10 == 1 ? "baojing1.mp3" : "baojing2.mp3"));
}

// --- the own hand ---------------------------------------------------------------------------

void BaseGameLayer::onCardMoveDone(engine::Node* node) {
  auto* card = dynamic_cast<CardSprite*>(node);
  if (card == nullptr) {
    engine::log("can't find CardSprite");
    return;
  }
  // Until this point the card refuses touches, since CardSprite::onTouchBegan turns them away
  // while it may not be selected.
  card->setCanSelect(true);
  // Without animation this also stops whatever still runs on the card and sets it at the resting
  // height at once, leaving its x alone.
  card->setPulled(false, false);
}

bool BaseGameLayer::existCard(int slot) const {
  return m_oCards.existCard(slot);
}

// The boxes come from the sprites present, not from the hand model, and empty slots are skipped.
// An index is therefore no slot number: sprites at slots 0 and 3 give boxes 0 and 1. Positions are
// taken as card centres, in the coordinates of the card node.
std::vector<engine::Rect> BaseGameLayer::getCardVect() const {
  std::vector<engine::Rect> boxes;
  if (m_pCardNode == nullptr) return boxes;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    const engine::Node* card = m_pCardNode->getChildByTag(kTagCard + slot);
    if (card == nullptr) continue;
    const engine::Size size = card->getContentSize();
    const engine::Vec2 position = card->getPosition();
    boxes.emplace_back(position.x - size.width / 2.f, position.y - size.height / 2.f, size.width,
                       size.height);
  }
  return boxes;
}

void BaseGameLayer::deleteNorules() {
  removeChildIfAny(this, kTagNoRules);
}

// A card counts only when the model holds its slot and its sprite is pulled. The ids come from the
// model, in slot order and not in the order of the taps.
std::vector<int> BaseGameLayer::getPulledCards() const {
  std::vector<int> pulled;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (!m_oCards.existCard(slot)) continue;
    const auto* card = dynamic_cast<const CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot));
    if (card != nullptr && card->isPulled()) pulled.push_back(m_oCards.getCard(slot));
  }
  return pulled;
}

std::vector<int> BaseGameLayer::readPlayCards(const protocol::RCards& cards) {
  std::vector<int> ids;
  ids.reserve(static_cast<std::size_t>(cards.card_size()));
  for (int id : cards.card()) {
    // The limit counts accepted ids only, so an invalid id uses up no place. Order and repeated
    // ids are kept as they arrived.
    if (CardUtils::isValidCardId(id) && static_cast<int>(ids.size()) < kMaxPlayCards) {
      ids.push_back(id);
    } else {
      engine::log("play card %d refused", id);
    }
  }
  return ids;
}
