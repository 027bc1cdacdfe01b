// The classic table layer: the own hand's layout, the bottom cards, turns checked with the
// classic rules, every seat's play or pass, and the rebuilt hand after a reconnection.
#include "table/NormalGameLayer.h"

#include "RoomMessage.pb.h"
#include "core/VisibleRect.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "rules/CardPhase.h"
#include "rules/CardRules.h"
#include "rules/CardUtils.h"
#include "table/CardShowSprite.h"
#include "table/CardSprite.h"
#include "table/HandRowLayout.h"
#include "table/model/BackCounts.h"
#include "table/model/ServerCardType.h"

namespace {

constexpr int kOwnClockZ = 5;
constexpr int kButtonZ = 3;
constexpr int kRowZ = 11;
constexpr int kTipZ = 880;
// A card standing above this (points) is a raised bottom card: it comes down after a while.
constexpr float kRaisedAboveY = 140.f;
constexpr float kBottomCardsDropSeconds = 0.1f;
constexpr float kBottomCardsDrop = 20.f;

// Shared by the tip for a play against the rules and the one for a hand that cannot beat the last
// play.
engine::Vec2 tipPosition() {
  return VisibleRect::bottom() + engine::Vec2(0.f, 110.f);
}

}  // namespace

NormalGameLayer* NormalGameLayer::create(int roomId) {
  engine::log("NormalGameLayer %d", roomId);
  auto* layer = new NormalGameLayer();
  return engine::autoreleaseIfInitialised(layer, layer->initWithRoom(roomId));
}

// --- the own hand ---------------------------------------------------------------------------

void NormalGameLayer::sortAllCards(int mode) {
  engine::log("sortAllCards %d", mode);
  // A mode other than the two named here maps to kNone, which leaves the cards where they are and
  // refreshes their visible areas.
  const HandRow row = mode == kSortLeftAligned ? HandRow::kLeftAligned
                      : mode == kSortCentred   ? HandRow::kCentred
                                               : HandRow::kNone;
  layOutHand(m_oCards.getSortedSlots(), row, kBottomCardsWaitSeconds);
}

// The slots come in display order: the index i sets x and z, while slots[i] finds the sprite by
// its tag. The visible areas are worked out in a second pass, once the whole row stands.
void NormalGameLayer::layOutHand(const std::vector<int>& slots, HandRow row, float raisedWait) {
  const int count = static_cast<int>(slots.size());
  const float width = VisibleRect::getVisibleSize().width;
  if (row != HandRow::kNone) {
    for (int i = 0; i < count; ++i) {
      auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slots[i]));
      // A slot without a sprite leaves a gap in the row, because count still includes it.
      if (card == nullptr) {
        engine::log("can't find %d", slots[i]);
        continue;
      }
      const bool left = row == HandRow::kLeftAligned;
      const float x = left ? HandRowLayout::leftAlignedX(width, count, i)
                           : HandRowLayout::centredX(width, count, i);
      card->setPositionX(x);
      // The z order follows the row, so a card covers its left neighbour: the first stands at 800,
      // the seventeenth at 816.
      m_pCardNode->reorderChild(card, HandRowLayout::kZBase + i);
      // Taken after the new x is set, so the target holds the card's place in this row. The y is
      // unchanged.
      card->setTargetPosition(card->getPosition());
      // Height is the sign of a freshly joined bottom card. Such a card cannot be selected while
      // it waits and then sinks by 20 points, and onCardMoveDone() takes over afterwards. A card
      // at exactly 140 counts as standing low.
      if (left && card->getPositionY() > kRaisedAboveY) {
        card->setCanSelect(false);
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(raisedWait),
            engine::MoveBy::create(kBottomCardsDropSeconds, engine::Vec2(0.f, -kBottomCardsDrop)),
            engine::CallFuncN::create([this](engine::Node* node) { onCardMoveDone(node); })));
      } else {
        card->setCanSelect(true);
      }
    }
  }
  for (int slot : slots) {
    auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot));
    if (card == nullptr) {
      engine::log("can't find card %d", slot);
      continue;
    }
    card->caclVisibleRect();
  }
}

// --- the bottom cards -----------------------------------------------------------------------

void NormalGameLayer::onRobEndResult(const protocol::RRobEndResult& result) {
  BaseGameLayer::onRobEndResult(result);
  if (joinBottomCards(result)) sortAllCards(kSortLeftAligned);
}

// True means the landlord is known, whoever it is, so the callers lay out the own hand even when
// no card joined it. The wildcard layer calls this separately, after its reveal.
bool NormalGameLayer::joinBottomCards(const protocol::RRobEndResult& result) {
  if (result.robendtype() == protocol::RRobEndResult_RRobEndType_ROB_FAIL) return false;
  const std::optional<int> landlord = TableSeats::readSeat(result.robpositionid());
  if (!landlord) return false;  // dropped by the base, which logged it
  if (*landlord == m_iPosition) {
    // Cards the player had pulled go down first. Otherwise layOutHand() could take them for bottom
    // cards, as it goes by height.
    for (int slot = 0; slot < kHandSlots; ++slot) {
      if (auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot)))
        card->setPulled(false, false);
    }
    // The sprite in the last dealt slot shows that the deal is complete. Without it no bottom card
    // is added.
    if (m_pCardNode->getChildByTag(kTagCard + OwnHand::kDealtCards - 1) != nullptr) {
      const BottomCardsJoin join = m_oCards.addBottomCards(result.dipai().card());
      for (int slot : join.slots) {
        // A negative entry is a bottom card that got no slot in the hand, so there is nothing to
        // draw for it.
        if (slot < 0) continue;
        CardSprite* card = CardSprite::create(m_oCards.getCard(slot), true, false, false);
        card->setPulled(true, false);
        // The tag is the link between slot and sprite by which the rest of the class finds cards.
        // The z order is provisional until layOutHand() sets it by position in the row.
        m_pCardNode->addChild(card, kTagCard + slot, kTagCard + slot);
      }
    }
  } else {
    // The second argument is a change in the number of cards: positive here, negative after a
    // play, and zero in restoreBacks().
    sortOtherCard(*landlord, OwnHand::kBottomCards);
  }
  return true;
}

// --- turns ----------------------------------------------------------------------------------

void NormalGameLayer::doCardAction(int seat, bool lead) {
  if (!isWildcardGame()) engine::log("doCardAction %d %d", seat, lead ? 1 : 0);
  const EPosition position = caclPosition(seat);
  if (position == kPosSelf) {
    removeChildIfAny(this, kTagMarkerSelf);
    const engine::Vec2 clock = VisibleRect::bottom() + engine::Vec2(-85.f, 280.f);
    addTurnClock(kTurnSeconds, true, clock, kOwnClockZ);
    const auto play = [this](engine::Ref* sender) { chuCallback(sender); };
    if (lead) {
      // An own lead opens a new round, so the rows still on the table go. Several rows can share a
      // tag and getChildByTag() returns one at a time, hence the inner loop. It also ends at a
      // node of another class.
      for (int tag = kTagRowBase + kPosShangjia; tag <= kTagLeftoverXiajia; ++tag) {
        while (auto* row = dynamic_cast<CardShowSprite*>(getChildByTag(tag)))
          removeChild(row, true);
      }
      // A lead cannot be passed and has nothing to beat, so the play button stands alone, in the
      // place the hint button takes otherwise.
      addMenuButton(kTagChu, "gameb_chupai.png", "gameb_chupai_hover.png",
                    clock + engine::Vec2(130.f, -5.f), kButtonZ, play, "gameb_chupai_disable.png");
    } else {
      // Measured from the bottom centre, the clock is at x -85, so the hint stands at 45, play at
      // 215 and pass at -215, all at a height of 275.
      engine::MenuItemSprite* hint = addMenuButton(
          kTagTishi, "gameb_tishi.png", "gameb_tishi_hover.png", clock + engine::Vec2(130.f, -5.f),
          kButtonZ, [this](engine::Ref* sender) { tishiCallback(sender); });
      engine::MenuItemSprite* chu =
          addMenuButton(kTagChu, "gameb_chupai.png", "gameb_chupai_hover.png",
                        hint->getPosition() + engine::Vec2(170.f, 0.f), kButtonZ, play,
                        "gameb_chupai_disable.png");
      addMenuButton(kTagPass, "gameb_buchu.png", "gameb_buchu_hover.png",
                    clock + engine::Vec2(-130.f, -5.f), kButtonZ,
                    [this](engine::Ref* sender) { passCallback(sender); });
      // Only the play button is switched off. Pass stays usable, and so does the hint, which
      // passes by itself when nothing beats the last play.
      if (!hasOverCards(getPulledCards())) {
        chu->setEnabled(false);
        removeChildIfAny(this, kTagNoOverCard);
        engine::Sprite* tip = engine::Sprite::createWithSpriteFrameName("noovercard.png");
        tip->setPosition(tipPosition());
        addChild(tip, kTipZ, kTagNoOverCard);
      }
    }
  } else {
    addOtherTurnClock(seat);
  }
  // The seat now on turn loses the row of its previous play. Its presence is noted before the
  // removal, for the log line alone.
  const bool removed = getChildByTag(kTagRowBase + position) != nullptr;
  removeChildIfAny(this, kTagRowBase + position);
  if (isWildcardGame())
    engine::log("remove CardShowSprite %d %d", kTagRowBase + position, removed ? 1 : 0);
}

bool NormalGameLayer::hasOverCards(const std::vector<int>& pulled) {
  engine::log("getTipOverCards %d", static_cast<int>(pulled.size()));
  std::vector<int> candidate;
  bool found = false;
  CardPhase::getTipOverCards(m_oCards.getSlots(), m_oLastCards.getCardsToBeat(), pulled, candidate,
                             found);
  // The answer is found. The candidate list is filled on the way and dropped.
  return found;
}

// Virtual, so that chuCallback() serves the wildcard game too. With nothing to beat, the cards
// need only form a play of their own.
bool NormalGameLayer::isValidPlay(const std::vector<int>& pulled) const {
  return m_oLastCards.isFreeLead() ? CardRules::canChu(pulled)
                                   : CardRules::canDayu(m_oLastCards.getCardsToBeat(), pulled);
}

// An earlier tip goes first, so repeated taps start the time again and do not stack tips. The tip
// removes itself after 2.5 seconds: 2 of waiting and 0.5 of the fade action.
void NormalGameLayer::showNoRules() {
  removeChildIfAny(this, kTagNoRules);
  engine::Sprite* tip = engine::Sprite::createWithSpriteFrameName("norules.png");
  tip->setPosition(tipPosition());
  tip->runAction(engine::Sequence::create(engine::DelayTime::create(2.f),
                                          engine::FadeIn::create(0.5f),
                                          engine::RemoveSelf::create(true)));
  addChild(tip, kTipZ, kTagNoRules);
}

void NormalGameLayer::chuCallback(engine::Ref*) {
  const std::vector<int> pulled = getPulledCards();
  engine::log("chu %d %d %d", static_cast<int>(pulled.size()),
              static_cast<int>(m_oLastCards.getShangjia().size()),
              static_cast<int>(m_oLastCards.getXiajia().size()));
  // A refused play leaves the clock and the buttons in place, so the player can choose other
  // cards.
  if (!isValidPlay(pulled)) {
    showNoRules();
    return;
  }
  // The controls go before the message is sent, so a second tap cannot send the play again. The
  // cards stay in the hand until the server's result reaches onCardActionResult().
  removeChildIfAny(this, kTagClock);
  for (int tag : {kTagChu, kTagTishi, kTagPass}) removeChildIfAny(m_pMenu, tag);
  sendPlay(pulled);
}

// Takes card ids, not slots. The wildcard layer also sends through here, with the counted ids of a
// chosen reading.
void NormalGameLayer::sendPlay(const std::vector<int>& cards) {
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RCardRequest);
  protocol::RCardRequest* request = envelope->mutable_cardrequest();
  request->set_positionid(m_iPosition);
  request->set_tableid(m_iTableId);
  request->set_cardrequesttype(protocol::RCardRequest_RCardRequestType_CARD_CHU);
  for (int id : cards) request->mutable_cardchu()->add_card(id);
  sendRoom(envelope);
}

void NormalGameLayer::tishiCallback(engine::Ref*) {
  engine::log("tishiCallback");
  if (m_oLastCards.isFreeLead()) return;
  std::vector<int> candidate;
  // Fills candidate with slot numbers, the form raiseHint() expects.
  CardPhase::getOverCards(m_oCards.getSlots(), m_oLastCards.getCardsToBeat(), candidate);
  if (candidate.empty()) {
    // Nothing beats the last play: the hint passes for the player.
    std::vector<int> unused;
    bool found = false;
    CardPhase::getTipOverCards(m_oCards.getSlots(), m_oLastCards.getCardsToBeat(), getPulledCards(),
                               unused, found);
    passCallback(nullptr);
    return;
  }
  raiseHint(candidate, true);
  engine::log("tishiCallback over ");
}

// Sets the state of each card held, not just of the hinted ones. With candidates 3 and 4 while
// slot 9 is pulled, 3 and 4 go up and 9 goes down, so the play button then sends exactly the hint.
void NormalGameLayer::raiseHint(const std::vector<int>& candidate, bool log) {
  for (int slot = 0; slot < kHandSlots; ++slot) {
    auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot));
    if (card == nullptr || !m_oCards.existCard(slot)) continue;
    const bool raise = CardUtils::contain(candidate, slot);
    if (raise && log) engine::log("tishiCallback setPulled %d", slot);
    card->setPulled(raise, true);
  }
}

// --- plays and passes -----------------------------------------------------------------------

void NormalGameLayer::onCardActionResult(const protocol::RCardActionResult& result) {
  finishDeal();  // an own play leaves only a complete hand
  const std::optional<int> seat = readServerSeat("onCardActionResult", result.positionid());
  if (!seat) return;
  const EPosition position = caclPosition(*seat);
  if (!isWildcardGame()) engine::log("onCardActionResult %d ", *seat);
  // The controls are removed here too, since a result can arrive without a tap, as when the server
  // plays for a player who ran out of time.
  removeChildIfAny(this, kTagClock);
  for (int tag : {kTagChu, kTagTishi, kTagPass}) removeChildIfAny(m_pMenu, tag);
  removeChildIfAny(this, kTagNoOverCard);
  // The acting seat's marker and the one of the seat before it go.
  removeChildIfAny(this, getMarkerTag(position));
  removeChildIfAny(this, getMarkerTag(caclPosition(caclPrevPosition(*seat))));

  const bool pass =
      result.cardactiontype() == protocol::RCardActionResult_RCardActionType_CARD_PASS;
  const int next = caclNextPosition(*seat);
  if (position == kPosSelf) {
    if (!isWildcardGame()) engine::log("所有的牌归位");
    // The whole hand is put down and made selectable before the played cards leave it, so no card
    // stays pulled into the next turn. Visible areas are refreshed because the cards have moved.
    for (int slot = 0; slot < kHandSlots; ++slot) {
      auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot));
      if (card == nullptr) continue;
      if (card->isPulled()) card->setPulled(false, false);
      card->setCanSelect(true);
      card->caclVisibleRect();
    }
    if (pass) {
      checkCardType(m_iPosition, {}, kServerPass, false, getWildcard());
      // The next seat is not the own one, and for other seats doCardAction() uses the lead flag in
      // its log line only.
      doCardAction(next, true);
    } else {
      showOwnPlay(result);
    }
    return;
  }
  if (pass) {
    // Cleared before isFreeLead() is asked. After one opponent's pass the other's play may still
    // stand. Once both have passed, nothing is left to beat and the own turn becomes a lead.
    m_oLastCards.clearPlay(position);
    const bool lead = m_oLastCards.isFreeLead();
    checkCardType(*seat, {}, kServerPass, false, getWildcard());
    doCardAction(next, lead);
    return;
  }
  showOtherPlay(result, *seat, position);
}

void NormalGameLayer::showOwnPlay(const protocol::RCardActionResult& result) {
  const PlayedCards played = m_oCards.removePlayedCards(result.cardchu().card());
  std::vector<int> shown;
  // slots[i] and shown[i] describe the same card. A card whose sprite is missing is left out of
  // the row and of the type check, although m_oCards has already let it go.
  for (std::size_t i = 0; i < played.slots.size(); ++i) {
    engine::Node* card = m_pCardNode->getChildByTag(kTagCard + played.slots[i]);
    if (card == nullptr) continue;
    m_pCardNode->removeChild(card, true);
    shown.push_back(played.shown[i]);
  }
  checkCardType(m_iPosition, shown, result.cardtype(), result.isfirstcard(), getWildcard());
  showPlayRow(shown, kPosSelf);
  // The last play of a hand stays on the table: no layout and no further turn follow.
  if (result.end()) return;
  // The hand has shrunk, so the cards are centred again for the new count.
  sortAllCards(kSortCentred);
  doCardAction(caclNextPosition(m_iPosition), true);
}

void NormalGameLayer::showOtherPlay(const protocol::RCardActionResult& result, int seat,
                                    EPosition position) {
  const std::vector<int> cards = readPlayCards(result.cardchu());
  checkCardType(seat, cards, result.cardtype(), result.isfirstcard(), getWildcard());
  showPlayRow(cards, position);
  // Stored before the turn moves on, because doCardAction() may reach the own seat and compare the
  // hand with this play.
  m_oLastCards.setPlay(position, cards);
  const int played = static_cast<int>(cards.size());
  // With 5 cards played and 12 left, the counter is set to 17 and the change of -5 takes it to 12.
  // The clamp applies to the server's number before the played cards are added.
  if (engine::Node* counter = getCardCounter(position)) {
    // The server puts the seat's cards left in `tableid`; the counter steps there from above.
    setCounterValue(counter, BackCounts::clampBackCount(result.tableid()) + played);
    engine::log(
        position == kPosShangjia ? "m_vLastCardsShangjia size %d" : "m_vLastCardsXiajia size %d",
        played);
    sortOtherCard(seat, -played);
  }
  // A play has just been made, so the next seat has something to beat and does not lead.
  if (!result.end()) doCardAction(caclNextPosition(seat), false);
}

// The tag comes from the seat's position, so a seat has one current row and a new play replaces
// it.
void NormalGameLayer::showPlayRow(const std::vector<int>& cards, EPosition position) {
  const int tag = kTagRowBase + position;
  removeChildIfAny(this, tag);
  addChild(CardShowSprite::create(cards, position, false, getWildcard(), -1), kRowZ, tag);
}

// --- reconnection ---------------------------------------------------------------------------

void NormalGameLayer::onReconnectResult(const protocol::RReconnectResult& result) {
  // Asked before anything is touched: a message that is not accepted leaves the table as it was.
  if (!acceptReconnect(result)) return;
  restoreTable(result);
  restoreHands(result);
  restoreBacks(result);
  m_pPlayerNode->removeAllChildren();
  updateSelfBeforeRob();
  updateOtherPlayerBeforeRob(caclPrevPosition(m_iPosition));
  updateOtherPlayerBeforeRob(caclNextPosition(m_iPosition));
  // This type means the landlord is not settled yet, so the calling is rebuilt. Other types go on
  // to the play itself.
  if (result.reconnectresulttype() == protocol::RReconnectResult_RReconnectResultType_TABLENOROB) {
    restoreCalling(result);
  } else {
    restorePlaying(result);
  }
}

void NormalGameLayer::restoreHands(const protocol::RReconnectResult& result) {
  (void)m_oCards.restore(result.mycards().card());  // accepted by acceptReconnect
  // No deal is shown: the sprites are made from the slots just restored, with the same tags the
  // deal and the bottom cards use.
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (!m_oCards.existCard(slot)) continue;
    CardSprite* card = CardSprite::create(m_oCards.getCard(slot), true, false, false);
    // The cards share one x for now, and sortAllCards() below spreads them. The y is the height of
    // a card that is not pulled.
    card->setPosition(VisibleRect::bottom() + engine::Vec2(0.f, CardSprite::kDownY));
    card->setCanSelect(true);
    m_pCardNode->addChild(card, kTagCard + slot, kTagCard + slot);
  }
  sortAllCards(kSortCentred);
}

void NormalGameLayer::restoreBacks(const protocol::RReconnectResult& result) {
  for (const auto& leave : result.othercardleave()) {
    const EPosition position = caclPosition(leave.positionid());
    if (position != kPosShangjia && position != kPosXiajia) continue;  // the own entry
    const bool left = position == kPosShangjia;
    // The clamped count bounds both the counter and the loop below, so a strange number from the
    // server cannot create endless sprites.
    const int count = BackCounts::clampBackCount(leave.cardleave());
    addCardCounter(position, count);
    engine::Node* container = left ? m_pShangjiaNode : m_pXiajiaNode;
    const int base = left ? kTagBackShangjia : kTagBackXiajia;
    // Emptied first, so another reconnection does not add a second set of backs.
    container->removeAllChildren();
    const engine::Vec2 from = left ? VisibleRect::left() + engine::Vec2(172.f, -50.f)
                                   : VisibleRect::right() + engine::Vec2(-172.f, -50.f);
    for (int i = 0; i < count; ++i) {
      engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("othercard.png");
      // The right seat mirrors the left one: the picture is flipped here and the offset from the
      // screen edge has the opposite sign.
      back->setFlippedX(!left);
      back->setPosition(from);
      container->addChild(back, base + i, base + i);
    }
    if (isWildcardGame())
      engine::log(left ? "Shangjia cardleavecount %d" : "xiajia cardleavecount %d", count);
    // The backs all start at one point. A change of zero has them arranged without altering their
    // number.
    sortOtherCard(leave.positionid(), 0);
  }
}

void NormalGameLayer::restoreCalling(const protocol::RReconnectResult& result) {
  if (!result.has_waitactionpositionid()) return;
  // Nobody has answered yet, so the calling starts over with the first caller.
  if (!result.has_lastrobaction()) {
    doRobAction(TableSeats::kFirstCaller);
    return;
  }
  // Read once, so both answers take their pictures from the same pair. With a call made, a refusal
  // shows a_buqiang.png. Without one it shows a_bujiao.png.
  const bool called = m_oBet.hasCalled();
  const auto showAnswer = [this, called](const protocol::RReconnectResult_RRobAction& action) {
    const char* picture = action.rob() ? (called ? "a_qiangdizhu.png" : "a_jiaodizhu.png")
                                       : (called ? "a_buqiang.png" : "a_bujiao.png");
    showMarker(action.positionid(), picture);
  };
  showAnswer(result.lastrobaction());
  if (result.has_lastprevrobaction()) showAnswer(result.lastprevrobaction());
  doRobAction(result.waitactionpositionid());
}

void NormalGameLayer::restorePlaying(const protocol::RReconnectResult& result) {
  // Set before the roles are shown and the turn is handed out, as a table without any play yet
  // gives the lead to this seat.
  m_iDizhuPosition = result.dzpositionid();
  if (m_iDizhuPosition == m_iPosition) {
    m_oBet.onLandlordFixed(true);
    refreshBet();
  }
  showSelfRole(false);
  if (showAvatarRole(kTagAvatarShangjia, caclPrevPosition(m_iPosition), false)) {
    engine::log("pAvatarMenuShangjia add avatar");
  }
  if (showAvatarRole(kTagAvatarXiajia, caclNextPosition(m_iPosition), false))
    engine::log("pAvatarMenuXiajia add avatar");
  showBottomCards(result.dipai(), result.dipaibet());  // its multiplier is in the common part's
  // Has to run before doCardAction(), which may search the own hand at once: the wildcard layer
  // learns its rank in this hook.
  onBottomCardsRestored(result);
  if (!result.has_waitactionpositionid()) return;
  // No play or pass has been made since the landlord was fixed, so the landlord opens.
  if (!result.has_lastcardaction()) {
    doCardAction(m_iDizhuPosition, true);
    return;
  }
  // One action of a seat: its row and last play, or its pass.
  const auto restoreAction = [this](const protocol::RReconnectResult_RCardAction& action,
                                    bool showRow) {
    const std::vector<int> cards = readPlayCards(action.cards());
    const EPosition position = caclPosition(action.positionid());
    // An action without cards is a pass. It is reported as one, draws no row and stores nothing
    // for the seat.
    if (cards.empty()) {
      checkCardType(action.positionid(), {}, kServerPass, false, getWildcard());
      return false;
    }
    if (showRow) showPlayRow(cards, position);
    m_oLastCards.setPlay(position, cards);
    return true;
  };
  const bool lastPlayed = restoreAction(result.lastcardaction(), true);
  // The earlier action gets a row only when the latest was a pass, as its play is then the one to
  // beat. When it is a play it is stored in either case, so m_oLastCards is complete before the
  // turn is decided.
  if (result.has_lastprevcardaction()) restoreAction(result.lastprevcardaction(), !lastPlayed);
  // Two passes (or none recorded) leave nothing to beat: the waiting seat leads.
  doCardAction(result.waitactionpositionid(), m_oLastCards.isFreeLead());
}

// The classic game has nothing to add at this point. LaiziGameLayer overrides it to reveal the
// wildcard.
void NormalGameLayer::onBottomCardsRestored(const protocol::RReconnectResult&) {}
