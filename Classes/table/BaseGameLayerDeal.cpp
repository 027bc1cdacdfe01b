// The waiting table up to the sorted own hand: the start buttons, the enter request, seating,
// the deal with its check and its three animation chains, and the open-hand multiplier.
#include <cmath>
#include <cstdint>

#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/DialogSupport.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "table/AnimateRunner.h"
#include "table/BaseGameLayer.h"
#include "table/BetSprite.h"
#include "table/CardSprite.h"

namespace {

// Takes the player from the start buttons to a sorted hand of 17. A start button sends the enter
// request, onRoomEnter seats the players, and onBeginGame checks the cards and starts three
// chains: the own cards and the backs of the two opponents. A chain advances by calling its step
// method again with the next k. The own chain closes the deal, sorts the hand and opens the
// calling, while finishDeal jumps to the full hand without that call. The chains share m_bDealing,
// and a step that finds it cleared does nothing. Sprites are found by tag, the base tag plus the
// slot.
constexpr int kButtonZ = 1;
constexpr int kRunnerZ = 5;
constexpr int kBetPopZ = 4;
constexpr int kDealtCards = OwnHand::kDealtCards;
// Each deal step lays out one more card; the rows are centred for the 17 cards of a full deal.
constexpr float kDealRowCards = 17.f;
constexpr float kBackRowSlots = 16.f;  // 17 backs take 16 steps of spacing
// The deal's moves, so that ending the deal early stops them and no other action of a card
// (a raise the player tapped meanwhile).
constexpr int kDealActionTag = 0xdea1;

// The dubo button's offers while the cards are dealt, and "hide".
constexpr int kDuboHide = 0;
// Leaves the button as it is: updateButtonDubo hides the start buttons but changes nothing on the
// dubo button.
constexpr int kDuboKeep = 1;
// The first offer of a deal, and also the value a hidden button is set back to.
constexpr int kDuboDefault = 4;

// The number is kept in the user data pointer itself, so that pointer leads to no memory and must
// not be dereferenced or freed. The node must not be null.
int readIntData(const engine::Node* node) {
  return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData()));
}

void setIntData(engine::Node* node, int value) {
  node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

// Where a seat's first back is dealt: beside its counter.
engine::Vec2 backDealStart(bool left) {
  return left ? VisibleRect::left() + engine::Vec2(172.f, -50.f)
              : VisibleRect::right() + engine::Vec2(-172.f, -50.f);
}

// Where the own cards are dealt; the deal moves them only sideways.
engine::Vec2 cardDealStart() {
  return VisibleRect::bottom() + engine::Vec2(0.f, CardSprite::kDownY);
}

// An atlas label's position is its bottom-left corner unless an anchor is given.
engine::LabelAtlas* addDigit(engine::Node* button, const char* digit, const engine::Vec2& position,
                             int tag) {
  // The label takes its glyphs from an atlas of 40 by 50 cells that starts at '0', so the text has
  // to stay within the characters the picture holds.
  engine::LabelAtlas* label = engine::LabelAtlas::create(digit, "num_coin_hover.png", 40, 50, '0');
  if (label == nullptr) return nullptr;
  label->setPosition(position);
  button->addChild(label, 1, tag);
  return label;
}

}  // namespace

// --- buttons --------------------------------------------------------------------------------

engine::MenuItemSprite* BaseGameLayer::addMenuButton(int tag, const char* normal,
                                                     const char* pressed,
                                                     const engine::Vec2& position, int z,
                                                     std::function<void(engine::Ref*)> callback,
                                                     const char* disabled) {
  // An older button with the same tag goes first, so a tag names one button in the menu and a
  // repeated call replaces instead of stacking.
  removeChildIfAny(m_pMenu, tag);
  engine::MenuItemSprite* button =
      disabled == nullptr ? dialog::createButton(normal, pressed, callback)
                          : engine::MenuItemSprite::create(
                                engine::Sprite::createWithSpriteFrameName(normal),
                                engine::Sprite::createWithSpriteFrameName(pressed),
                                engine::Sprite::createWithSpriteFrameName(disabled), callback);
  button->setPosition(position);
  m_pMenu->addChild(button, z, tag);
  return button;
}

// The position is in the button's own coordinates, so the picture moves and hides together with
// the button. The frame has to be loaded beforehand, because the sprite is used at once.
engine::Sprite* BaseGameLayer::addButtonPicture(engine::Node* button, const char* frame,
                                                const engine::Vec2& position) {
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
  picture->setPosition(position);
  button->addChild(picture, 1);
  return picture;
}

// An empty name means no sound.
void BaseGameLayer::playSound(const std::string& file) {
  if (!file.empty()) engine::SimpleAudioEngine::getInstance()->playEffect(file);
}

void BaseGameLayer::createButton() {
  const engine::Vec2 centre = VisibleRect::center();

  engine::MenuItemSprite* open =
      addMenuButton(kTagMingpaiStart, "game_big_button.png", "game_big_button_hover.png", centre,
                    kButtonZ, [this](engine::Ref* sender) { mingpaiCallback(sender); });
  engine::Size size = open->getContentSize();
  // The size is known once the button exists, so it is created at the centre and moved afterwards.
  // Half the width plus 30 here and the mirrored step for the start button leave 60 between two
  // buttons of any width.
  open->setPosition(centre - engine::Vec2(size.width * 0.5f + 30.f, 110.f));
  addButtonPicture(open, "mingpaistart.png", engine::Vec2(122.f, size.height * 0.5f));
  addButtonPicture(open, "chengyi.png", engine::Vec2(223.f, size.height * 0.5f));
  // The label is placed by its bottom-left corner, so 25, half of the 50 high glyph, is taken off
  // to centre it vertically.
  addDigit(open, "5", engine::Vec2(228.f, size.height * 0.5f - 25.f), engine::Node::INVALID_TAG);

  engine::MenuItemSprite* start =
      addMenuButton(kTagStart, "game_big_button_blue.png", "game_big_button_blue_hover.png", centre,
                    kButtonZ, [this](engine::Ref* sender) { startCallback(sender); });
  size = start->getContentSize();
  start->setPosition(centre + engine::Vec2(size.width * 0.5f + 30.f, -110.f));
  addButtonPicture(start, "startgame.png", engine::Vec2(size.width * 0.5f, size.height * 0.5f));

  engine::MenuItemSprite* dubo =
      addMenuButton(kTagDubo, "game_big_button.png", "game_big_button_hover.png",
                    centre - engine::Vec2(0.f, 110.f), kButtonZ,
                    [this](engine::Ref* sender) { duboCallback(sender); });
  size = dubo->getContentSize();
  addButtonPicture(dubo, "mingpai.png", engine::Vec2(110.f, size.height * 0.5f));
  addButtonPicture(dubo, "chengyi.png", engine::Vec2(182.f, size.height * 0.5f));
  // The multiplier digit is centred on its point, so a 2 or 3 grows and shrinks in place.
  if (engine::LabelAtlas* digit =
          addDigit(dubo, "4", engine::Vec2(220.f, size.height * 0.5f), kTagDuboDigit))
    digit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // duboCallback sends the value stored here and not the digit's text, so the two have to change
  // together. updateButtonDubo does that through its offer helper.
  setIntData(dubo, kDuboDefault);
  dubo->setVisible(false);
}

// Shows the two start buttons and hides the dubo button, which belongs to the deal. Buttons are
// looked up by tag and skipped when absent, so this may run before createButton.
void BaseGameLayer::updateButtonStart() {
  for (int tag : {kTagMingpaiStart, kTagStart}) {
    if (engine::Node* button = m_pMenu->getChildByTag(tag)) button->setVisible(true);
  }
  if (engine::Node* dubo = m_pMenu->getChildByTag(kTagDubo)) dubo->setVisible(false);
}

void BaseGameLayer::updateButtonNone() {
  for (int tag : {kTagMingpaiStart, kTagStart, kTagDubo}) {
    if (engine::Node* button = m_pMenu->getChildByTag(tag)) button->setVisible(false);
  }
}

// --- starting and seating -------------------------------------------------------------------

void BaseGameLayer::startCallback(engine::Ref*) {
  playSound("SpecOk.mp3");
  // A plain start never carries the open-hand multiplier of an earlier open-cards start.
  m_bDubo = false;
  // A multiplier of 1 is a start with a closed hand.
  startGame(1);
  m_bMingpaiStart = false;
}

void BaseGameLayer::mingpaiCallback(engine::Ref*) {
  playSound("SpecOk.mp3");
  // Set for the whole deal to come: updateButtonDubo then keeps the dubo button hidden, since the
  // multiplier is already chosen.
  m_bDubo = true;
  startGame(TableMultiplier::kOpenStartDubo);
  m_bMingpaiStart = true;
}

// Common path of both start buttons. The buttons hide before the request goes out, so a second tap
// cannot send another one, and the runner shows until the loading is removed or a new start
// replaces it.
void BaseGameLayer::startGame(int dubo) {
  updateButtonNone();
  if (TableBar* bar = getGameBar()) bar->doPlayerFinding();
  removeChildIfAny(this, kTagRunner);
  if (AnimateRunner* runner = AnimateRunner::create(AnimateRunner::kModeQuitAtEnd)) {
    runner->setPosition(VisibleRect::center());
    addChild(runner, kRunnerZ, kTagRunner);
  }
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_REnterRequest);
  protocol::REnterRequest* request = envelope->mutable_enterrequest();
  request->set_userid(DataManager::sharedDataManager()->getPlayerinfo()->userid);
  request->set_dubo(dubo);
  request->set_peerid(m_iRoomId);
  sendRoom(envelope);
}

void BaseGameLayer::removeLoading() {
  removeChildIfAny(this, kTagRunner);
}

// The seats of the own player and of the others are read before any member changes. One bad seat,
// such as 3, drops the whole message, because seats are used as array indexes from here on.
void BaseGameLayer::onRoomEnter(const protocol::REnterResult& result) {
  const std::optional<int> seat = TableSeats::readSeat(result.positionid());
  bool seatsValid = seat.has_value();
  for (const protocol::RPlayerJoin& player : result.otherplayer().player()) {
    seatsValid = seatsValid && TableSeats::readSeat(player.positionid()).has_value();
  }
  if (!seatsValid) {
    engine::log("onRoomEnter: a seat outside 0..2, dropped");
    return;
  }
  m_iTableId = result.tableid();
  // Has to be set before the loop below, because createOtherPlayer compares each seat with
  // m_iPosition to refuse the own one.
  m_iPosition = *seat;
  m_bMale[m_iPosition] = isSelfMale();
  if (TableBar* bar = getGameBar()) bar->doPlayerWait();
  updateSelfBeforeStart();
  // Entering only refreshes the shown multiplier, without the pop picture that onDuboResult asks
  // for.
  applyDubo(result.dubo(), false);
  for (const protocol::RPlayerJoin& player : result.otherplayer().player()) {
    createOtherPlayer(player.positionid(), makePlayerInfo(player));
  }
  refreshTicket(false);
}

// --- dealing --------------------------------------------------------------------------------

void BaseGameLayer::onBeginGame(const protocol::RBeginCardResult& result) {
  // Checked before anything changes: a refused deal leaves the table as it was and closes it.
  const CardListCheck check = OwnHand::checkDeal(result.cards());
  if (!check.ok()) {
    // badIndex is negative when the error is not tied to a single card, so there is no index to
    // log then.
    if (check.badIndex >= 0) engine::log("card error at %d", check.badIndex);
    reportCardException(check.error);
    return;
  }
  m_bPlaying = true;
  if (TableBar* bar = getGameBar()) bar->doPlaying();
  updateSelfBeforeRob();
  updateOtherPlayerBeforeRob(caclPrevPosition(m_iPosition));
  updateOtherPlayerBeforeRob(caclNextPosition(m_iPosition));
  m_oLastCards.clear();

  engine::log("card size %d", result.cards_size());
  (void)m_oCards.deal(result.cards());

  m_pCardNode->removeAllChildren();
  m_pXiajiaNode->removeAllChildren();
  m_pShangjiaNode->removeAllChildren();
  removeChildIfAny(m_pMenu, kTagRobNo);
  removeChildIfAny(m_pMenu, kTagRobYes);
  removeChildIfAny(this, kTagCounterShangjia);
  removeChildIfAny(this, kTagCounterXiajia);

  // Emptying the containers stopped the chains of an earlier deal with their cards.
  m_bDealing = true;
  // Card 0 is laid without a move. The later steps copy the position of the card before them, so
  // the chain needs this one in place. It also needs m_bDealing set first, or step 1 would return
  // at once.
  CardSprite* first = CardSprite::create(m_oCards.getCard(0), true, false, false);
  first->setCanSelect(true);
  first->setPosition(cardDealStart());
  m_pCardNode->addChild(first, kTagCard, kTagCard);
  onCardAnimate(first, 1);

  // The counters start at 1 for the first back and must exist before the back chains start,
  // because step 1 already raises them to 2.
  addCardCounter(kPosShangjia, 1);
  addCardCounter(kPosXiajia, 1);

  engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("othercard.png");
  left->setPosition(backDealStart(true));
  m_pShangjiaNode->addChild(left, kTagBackShangjia, kTagBackShangjia);
  // Step 1 runs inside this call, so two backs are on the table when it returns. The same holds
  // for the other two chains.
  onCardAnimateShangjia(left, 1);
  engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("othercard.png");
  right->setFlippedX(true);
  right->setPosition(backDealStart(false));
  m_pXiajiaNode->addChild(right, kTagBackXiajia, kTagBackXiajia);
  onCardAnimateXiajia(right, 1);

  playSound("Special_Dispatch.mp3");
  // Offers 4 from the start of the deal, unless an open-cards start has set m_bDubo, in which case
  // the button stays hidden.
  updateButtonDubo(kDuboDefault);
}

// Lays card k, spreads cards 0 to k over the centred row and schedules step k + 1. The calls run
// from k = 1 to k = 17; the last lays no card and ends the deal.
void BaseGameLayer::onCardAnimate(engine::Node*, int k) {
  if (!m_bDealing) return;  // the hand was reset under the running deal
  if (k >= kDealtCards) {
    // Cleared before the sort and the first call, so that both see a finished deal and a later
    // finishDeal returns at once.
    m_bDealing = false;
    updateButtonDubo(kDuboHide);
    sortAllCards(0);
    doRobAction(TableSeats::kFirstCaller);
    return;
  }
  // The offer falls as more of the hand is seen: 4 while the first five cards lie, 3 from the
  // sixth card (k = 5) and 2 from the twelfth (k = 11).
  if (k == 5) updateButtonDubo(3);
  if (k == 11) updateButtonDubo(2);

  engine::Node* previous = m_pCardNode->getChildByTag(kTagCard + k - 1);
  if (previous == nullptr) return;
  CardSprite* card = CardSprite::create(m_oCards.getCard(k), true, false, false);
  card->setCanSelect(true);
  // The new card starts on top of its left neighbour and slides out from there.
  card->setPosition(previous->getPosition());
  m_pCardNode->addChild(card, kTagCard + k, kTagCard + k);

  const float cardWidth = card->getContentSize().width;
  // With a visible width of 1280 and cards 100 wide this is (1170 - 20 - 100) / 16 = 65.625. In
  // the full row the first card is centred at 170 and the last at 1220, which leaves 10 to the
  // right edge.
  const float spacing =
      (std::trunc(VisibleRect::getVisibleSize().width - 110.f) - 20.f - cardWidth) / kBackRowSlots;
  // Half of the slots still empty, which keeps a short row in the middle. With two cards (k = 1)
  // it is 7.5, so they take slots 7.5 and 8.5 around the middle slot 8; with 17 cards it is 0.
  const float offset = (kDealRowCards - static_cast<float>(k + 1)) / 2.f;
  for (int i = 0; i <= k; ++i) {
    engine::Node* node = m_pCardNode->getChildByTag(kTagCard + i);
    if (node == nullptr) continue;
    // The height is taken from the node itself, so a card raised during the deal is not pulled
    // back down by this move.
    const engine::Vec2 target(
        110.f + 10.f + cardWidth * 0.5f + (static_cast<float>(i) + offset) * spacing,
        node->getPositionY());
    engine::Action* move = engine::MoveTo::create(kDealStepSeconds, target);
    move->setTag(kDealActionTag);
    node->runAction(move);
  }
  // The next step rides on the card container, not on a card: a tap on a card being dealt stops
  // that card's moves, and must not stop the deal. The container goes with the layer, so the
  // chain cannot outlive it.
  engine::Action* next = engine::Sequence::create(
      engine::DelayTime::create(kDealStepSeconds),
      engine::CallFuncN::create([this, k](engine::Node* node) { onCardAnimate(node, k + 1); }));
  next->setTag(kDealActionTag);
  m_pCardNode->runAction(next);
}

// Completes a running deal in one step, for a message that cannot wait for the animation. Without
// a running deal it does nothing, so it can be called at any time.
void BaseGameLayer::finishDeal() {
  if (!m_bDealing) return;
  m_bDealing = false;
  engine::log("finishDeal");
  // Stops the pending next step, which sits on the container. The moves of the cards are stopped
  // one by one in the loop.
  m_pCardNode->stopAllActionsByTag(kDealActionTag);
  for (int slot = 0; slot < kDealtCards; ++slot) {
    if (engine::Node* card = m_pCardNode->getChildByTag(kTagCard + slot)) {
      card->stopAllActionsByTag(kDealActionTag);
      // A card already laid keeps its sprite, and with it a raise or selection the player made.
      // New sprites are made just for the slots the deal had not reached.
      continue;
    }
    if (!m_oCards.existCard(slot)) continue;
    CardSprite* card = CardSprite::create(m_oCards.getCard(slot), true, false, false);
    card->setCanSelect(true);
    card->setPosition(cardDealStart());
    m_pCardNode->addChild(card, kTagCard + slot, kTagCard + slot);
  }
  for (const EPosition position : {kPosShangjia, kPosXiajia}) {
    const bool left = position == kPosShangjia;
    engine::Node* container = left ? m_pShangjiaNode : m_pXiajiaNode;
    const int base = left ? kTagBackShangjia : kTagBackXiajia;
    // Fills the missing backs before layoutBacks runs, since that method places existing sprites
    // and creates none in the row.
    for (int i = 0; i < kDealtCards; ++i) {
      if (engine::Node* back = container->getChildByTag(base + i)) {
        back->stopAllActionsByTag(kDealActionTag);
        continue;
      }
      engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("othercard.png");
      back->setFlippedX(!left);
      back->setPosition(backDealStart(left));
      container->addChild(back, base + i, base + i);
    }
    if (engine::Node* counter = getCardCounter(position)) setCounterValue(counter, kDealtCards);
    // The full row has offset 0, (17 - 17) / 2, the same as in the last animated step. Zero
    // seconds places the backs at once, and chainFrom 0 starts no further step.
    layoutBacks(position, kDealtCards, 0.f, 0.f, 0);
  }
  // The first call is not given: the message that ended the deal early moves the hand on.
  updateButtonDubo(kDuboHide);
  sortAllCards(0);
}

void BaseGameLayer::onCardAnimateShangjia(engine::Node*, int k) {
  onBackAnimate(kPosShangjia, k);
}

void BaseGameLayer::onCardAnimateXiajia(engine::Node*, int k) {
  onBackAnimate(kPosXiajia, k);
}

// One step for either opponent: adds back k, sets the counter to k + 1 and lets layoutBacks move
// the row. The chain ends by itself at k = 17 or when m_bDealing is cleared.
void BaseGameLayer::onBackAnimate(EPosition position, int k) {
  if (k >= kDealtCards || !m_bDealing) return;
  const bool left = position == kPosShangjia;
  engine::Node* container = left ? m_pShangjiaNode : m_pXiajiaNode;
  const int base = left ? kTagBackShangjia : kTagBackXiajia;
  engine::Node* previous = container->getChildByTag(base + k - 1);
  if (previous == nullptr) return;
  if (engine::Node* counter = getCardCounter(position)) setCounterValue(counter, k + 1);
  engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("othercard.png");
  back->setFlippedX(!left);
  back->setPosition(previous->getPosition());
  container->addChild(back, base + k, base + k);
  // The last argument is the next k, which layoutBacks passes back here when the newest back has
  // arrived.
  layoutBacks(position, k + 1, (kDealRowCards - static_cast<float>(k + 1)) / 2.f, kDealStepSeconds,
              k + 1);
}

// Places the first count backs of a seat in a slanted column, moving them over seconds or setting
// them at once if that is 0. A chainFrom above 0 marks a deal step and names the k to go on with.
void BaseGameLayer::layoutBacks(EPosition position, int count, float offset, float seconds,
                                int chainFrom) {
  const bool left = position == kPosShangjia;
  engine::Node* container = left ? m_pShangjiaNode : m_pXiajiaNode;
  const int base = left ? kTagBackShangjia : kTagBackXiajia;
  // The spacing comes from the height of a back the seat holds, else from the picture itself.
  float height = 0.f;
  // The search covers the bottom cards too, because a seat can hold more than the dealt 17 backs,
  // and its low slots may be empty.
  for (int i = 0; i < OwnHand::kDealtCards + OwnHand::kBottomCards && height <= 0.f; ++i) {
    if (engine::Node* back = container->getChildByTag(base + i))
      height = back->getContentSize().height;
  }
  if (height <= 0.f) {
    const engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("othercard.png");
    height = picture->getContentSize().height;
  }
  const engine::Size visible = VisibleRect::getVisibleSize();
  // The column leaves 350 above and 250 below. With a visible height of 1080 and backs 80 high the
  // spacing is (1080 - 600 - 80) / 16 = 25, so a full column has centres from 690 down to 290.
  const float spacing = (visible.height - 350.f - 250.f - height) / kBackRowSlots;
  for (int i = 0; i < count; ++i) {
    engine::Node* back = container->getChildByTag(base + i);
    if (back == nullptr) continue;
    const float ownHeight = back->getContentSize().height;
    // Each slot lies 7 nearer to the screen edge than the one above it. In a full column slot 0 is
    // 235 from the edge, slot 9 is 172 and slot 16 is 123. The right seat mirrors this below.
    const float fromEdge = 172.f + 7.f * (9.f - offset - static_cast<float>(i));
    const engine::Vec2 target(
        left ? fromEdge : visible.width - fromEdge,
        visible.height - (ownHeight * 0.5f + 350.f + (static_cast<float>(i) + offset) * spacing));
    if (seconds <= 0.f) {
      back->setPosition(target);
      continue;
    }
    engine::FiniteTimeAction* move = engine::MoveTo::create(seconds, target);
    // The newest back carries the callback, so the next step starts once per round and not once
    // per back. It needs a positive time, because the direct placement above runs no action.
    engine::Action* action =
        i == count - 1 && chainFrom > 0
            ? engine::Sequence::create(
                  move, engine::CallFuncN::create([this, position, chainFrom](engine::Node*) {
                    onBackAnimate(position, chainFrom);
                  }))
            : move;
    if (chainFrom > 0) action->setTag(kDealActionTag);  // a step of the deal
    back->runAction(action);
  }
}

// --- the open-hand multiplier ---------------------------------------------------------------

void BaseGameLayer::updateButtonDubo(int type) {
  for (int tag : {kTagMingpaiStart, kTagStart}) {
    if (engine::Node* button = m_pMenu->getChildByTag(tag)) button->setVisible(false);
  }
  engine::Node* dubo = m_pMenu->getChildByTag(kTagDubo);
  if (dubo == nullptr) return;
  // The digit may be missing if its atlas failed to load. The offer still works then, as the value
  // is stored on the button.
  auto* digit = dynamic_cast<engine::LabelAtlas*>(dubo->getChildByTag(kTagDuboDigit));
  const auto offer = [dubo, digit](bool visible, int value) {
    dubo->setVisible(visible);
    setIntData(dubo, value);
    if (digit != nullptr) digit->setString(std::to_string(value));
  };
  // The multiplier is already taken for this hand, so whatever offer the deal asks for, the button
  // stays hidden.
  if (m_bDubo) {
    offer(false, kDuboDefault);
    return;
  }
  switch (type) {
    case kDuboHide:
      // Hiding also puts 4 back, so the next deal does not begin with an old 2 or 3.
      offer(false, kDuboDefault);
      break;
    case 2:
    case 3:
      offer(true, type);
      if (digit != nullptr) {
        // The doubled digit shrinks to normal size within 0.2 seconds, to draw attention to the
        // lowered offer.
        digit->setScale(2.f);
        digit->runAction(engine::ScaleTo::create(0.2f, 1.f));
      }
      break;
    case kDuboDefault:
      offer(true, kDuboDefault);
      break;
    case kDuboKeep:
    default:
      break;
  }
}

void BaseGameLayer::duboCallback(engine::Ref* sender) {
  playSound("SpecOk.mp3");
  const auto* button = dynamic_cast<engine::Node*>(sender);
  // Read before updateButtonDubo, which resets the stored value: a tap on 3 would otherwise send
  // 4.
  const int value = button != nullptr ? readIntData(button) : kDuboDefault;
  // Later deal steps still ask for 3 or 2, and this flag keeps them from showing the button again.
  // The shown multiplier waits for onDuboResult.
  m_bDubo = true;
  updateButtonDubo(kDuboHide);
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RDubo);
  protocol::RDubo* request = envelope->mutable_duborequest();
  request->set_tableid(m_iTableId);
  request->set_positionid(m_iPosition);
  request->set_dubo(value);
  sendRoom(envelope);
}

void BaseGameLayer::onDuboResult(const protocol::RDuboResult& result) {
  applyDubo(result.dubo(), true);
}

// Lets m_oBet decide whether the multiplier is acceptable. A refused one leaves the display alone
// and shows no pop picture.
void BaseGameLayer::applyDubo(int dubo, bool pop) {
  if (!m_oBet.applyDubo(dubo)) {
    engine::log("open-hand multiplier %d refused, the shown multiplier stays %d", dubo,
                m_oBet.getBet());
    return;
  }
  refreshBet();
  if (!pop) return;
  if (BetSprite* bet = BetSprite::create(dubo)) addChild(bet, kBetPopZ);
}

// --- card counters --------------------------------------------------------------------------

void BaseGameLayer::addCardCounter(EPosition position, int count) {
  const bool left = position == kPosShangjia;
  const int tag = left ? kTagCounterShangjia : kTagCounterXiajia;
  removeChildIfAny(this, tag);
  engine::LabelAtlas* counter =
      engine::LabelAtlas::create(std::to_string(count), "num_leave.png", 26, 50, '0');
  if (counter == nullptr) return;
  // The count is also stored as a number, so getCounterValue needs no parsing of the label text.
  setIntData(counter, count);
  const float width = counter->getContentSize().width;
  // The label is placed by its bottom-left corner, so on the right its width is taken off to end
  // 172 from the edge, as the left one starts 172 from its own.
  counter->setPosition(left ? VisibleRect::left() + engine::Vec2(172.f, -50.f)
                            : VisibleRect::right() + engine::Vec2(-172.f - width, -50.f));
  addChild(counter, tag, tag);
}

engine::Node* BaseGameLayer::getCardCounter(EPosition position) const {
  return getChildByTag(position == kPosShangjia ? kTagCounterShangjia : kTagCounterXiajia);
}

int BaseGameLayer::getCounterValue(const engine::Node* counter) {
  return readIntData(counter);
}

// Changes the stored number and the text together; a count set in one place only would make the
// display and getCounterValue disagree.
void BaseGameLayer::setCounterValue(engine::Node* counter, int count) {
  setIntData(counter, count);
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(counter))
    label->setString(std::to_string(count));
}
