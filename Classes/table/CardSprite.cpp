/*
 * Draws one card of the hand and turns touches into pulling it up or putting it down. Each card
 * has its own listener and judges every touch alone: moves lay a mask over the cards passed, and
 * the end of the touch is read as a tap or a slide. Both decisions rest on the part of the card
 * that its right neighbours leave uncovered, whose right edge is stored and must be worked out
 * again by caclVisibleRect when the row changes. The layer is reached only through the card's
 * grandparent, as a CardSpriteHost.
 */
#include "table/CardSprite.h"

#include <chrono>  // the steady clock of the double tap
#include <cmath>
#include <cstdlib>

#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/actions/MoveActions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "platform/analytics/MtaServiceCC.h"
#include "rules/CardUtils.h"
#include "table/CardSpriteHost.h"
#include "table/TableArt.h"

namespace {

constexpr const char* kBlankFrame = "card_bk.png";
constexpr const char* kMaskFrame = "card_mask.png";
constexpr const char* kJokerFace = "card_%02d.png";
constexpr int kFaceZ = 1;
constexpr int kSuitZ = 2;
constexpr int kRankZ = 3;
const engine::Vec2 kSuitPosition{25.f, 98.f};
const engine::Vec2 kRankPosition{25.f, 133.f};
const engine::Vec2 kLaiziMarkPosition{26.f, 98.f};
const engine::Vec2 kLaiziRankPosition{26.f, 133.f};

// A steady clock never jumps when the device's time is set, so the gap between two taps stays
// true.
int64_t steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One clock serves all cards; setTapClock with null brings this one back.
CardSprite::TapClock g_tapClock = &steadyMillis;

// Gesture distances are compared in whole points, truncated toward zero.
int wholeDistance(float delta) {
  // A distance of -10.9 becomes 10, so a limit is passed only by a full point.
  return std::abs(static_cast<int>(delta));
}

}  // namespace

void CardSprite::setTapClock(TapClock clock) {
  g_tapClock = clock != nullptr ? clock : &steadyMillis;
}

// The id is stored unchecked and only the blank card is shown; the check and the face wait for
// onEnter. The last two arguments have no effect.
CardSprite* CardSprite::create(int card, bool touchable, bool, bool) {
  auto* sprite = table_art::adoptShowing(new CardSprite(), kBlankFrame);
  sprite->m_iPoker = card;
  sprite->m_bTouchEnabled = touchable;
  return sprite;
}

void CardSprite::onEnter() {
  engine::Sprite::onEnter();
  // caclVisibleRect measures with this stored position instead of the current one, so a card in
  // motion does not shift the result.
  m_oTargetPosition = getPosition();
  // Until caclVisibleRect has looked at the neighbours, the whole width counts as uncovered.
  m_fVisibleRight = getPositionX() + getContentSize().width * getScaleX() / 2.f;
  if (m_bTouchEnabled) registerTouchListener();
  if (m_bFaceAdded) return;
  // Set before the id is checked, so a bad card is reported and leaves the room once, not at each
  // entry.
  m_bFaceAdded = true;
  if (!CardUtils::isValidCardId(m_iPoker)) {
    engine::log("CardSprite: invalid card %d", m_iPoker);
    Tencent::MtaServiceCC::trackCustomKVEvent("CardException",
                                              {{"error", "invalid card m_iPoker"}});
    NetworkManager::sharedNetworkManager()->quitRoom();
    return;
  }
  addFace();
}

void CardSprite::onExit() {
  // A card taken away during a touch would otherwise come back with its mask and a half-recorded
  // slide.
  endGesture();
  engine::Sprite::onExit();
}

void CardSprite::registerTouchListener() {
  if (getSceneGraphListenerCount() > 0) return;  // still registered from an earlier entry
  engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
  // The touch must go on to the other cards, because one slide may turn many of them.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan(touch, event);
  };
  listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
    onTouchMoved(touch, event);
  };
  listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
  };
  listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
    onTouchCancelled(touch, event);
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
}

void CardSprite::addFace() {
  const engine::Size& size = getContentSize();
  // A joker is one full picture without suit and rank parts. It is handled before the wildcard
  // look, so it never gets that look.
  if (table_art::isJoker(m_iPoker)) {
    table_art::addFramePicture(this, table_art::frameName(kJokerFace, m_iPoker),
                               engine::Vec2(size.width / 2.f, size.height / 2.f), kFaceZ,
                               engine::Node::INVALID_TAG);
    return;
  }
  if (m_bLaiziLook) {
    addLaiziFace();
    return;
  }
  table_art::addFramePicture(this, table_art::suitPicture(m_iPoker), kSuitPosition, kSuitZ,
                             kTagSuit);
  table_art::addFramePicture(this, table_art::rankPicture(m_iPoker, false), kRankPosition, kRankZ,
                             kTagRank);
}

void CardSprite::addLaiziFace() {
  table_art::addFramePicture(this, table_art::kLaiziMark, kLaiziMarkPosition, kSuitZ, kTagSuit);
  table_art::addFramePicture(this, table_art::rankPicture(m_iPoker, true), kLaiziRankPosition,
                             kRankZ, kTagRank);
}

void CardSprite::changeLaiziShow(int laiziCard) {
  if (!table_art::isSuitedCard(m_iPoker) || !CardUtils::isValidCardId(laiziCard)) return;
  if (CardUtils::getCardCaclPoint(m_iPoker) != CardUtils::getCardCaclPoint(laiziCard)) return;
  if (m_bLaiziLook) return;
  // The flag alone is enough before the first entry, since addFace reads it. Afterwards the old
  // suit and rank must go first: the new pictures use the same tags and would be drawn over them.
  m_bLaiziLook = true;
  if (!m_bFaceAdded) return;  // drawn with the face when the card enters
  if (getChildByTag(kTagSuit) != nullptr) removeChildByTag(kTagSuit);
  if (getChildByTag(kTagRank) != nullptr) removeChildByTag(kTagRank);
  addLaiziFace();
}

void CardSprite::setPulled(bool pulled, bool animate) {
  // A move still running would carry the card on to its old target after the new one is set. The
  // target keeps the current x, so only the height changes.
  stopAllActions();
  const engine::Vec2 to(getPositionX(), pulled ? kPulledY : kDownY);
  if (animate) {
    runAction(engine::MoveTo::create(kPullSeconds, to));
  } else {
    setPosition(to);
  }
  // The state changes at once, not when the move ends, so getPulledCards already sees the new
  // choice during the animation.
  m_bPulled = pulled;
}

void CardSprite::setMask(bool on) {
  // The mask is made at its first use and then only shown and hidden: adding or removing a child
  // makes the touch dispatcher work out the drawing order again, and a slide masks every card.
  engine::Node* mask = getChildByTag(kTagMask);
  if (on && mask == nullptr) {
    const engine::Size& size = getContentSize();
    mask = table_art::addFramePicture(
        this, kMaskFrame, engine::Vec2(size.width / 2.f, size.height / 2.f), kMaskZ, kTagMask);
  }
  if (mask != nullptr) mask->setVisible(on);
  m_bMask = on;
}

// The chain is card, card node, layer. The result is null while the card has no parent or its
// grandparent is no host, so callers must check it.
CardSpriteHost* CardSprite::findHost() const {
  engine::Node* cardNode = getParent();
  return cardNode == nullptr ? nullptr : dynamic_cast<CardSpriteHost*>(cardNode->getParent());
}

void CardSprite::caclVisibleRect() {
  const CardSpriteHost* host = findHost();
  if (host == nullptr) {
    engine::log("Can't find card BaseGameLayer ");
    return;
  }
  m_bHasLeft = false;
  m_bHasRight = false;
  const float ownRight = m_oTargetPosition.x + getContentSize().width * getScaleX() / 2.f;
  const float screenWidth = VisibleRect::getVisibleSize().width;
  // The screen width stands for "nothing overlaps". A card reaching to x = 140 whose right
  // neighbours begin at 100 and 128 ends up with a visible edge of 100; with the nearest beginning
  // at 150 it keeps 140.
  float best = screenWidth;
  const engine::Node* cardNode = getParent();
  const int ownSlot = getTag() - kSlotTagBase;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (slot == ownSlot || !host->existCard(slot)) continue;
    const auto* other =
        dynamic_cast<const CardSprite*>(cardNode->getChildByTag(kSlotTagBase + slot));
    if (other == nullptr) continue;
    // Left and right are told by drawing order, not by x: a higher z lies over this card and can
    // hide its right side.
    if (other->getLocalZOrder() < getLocalZOrder()) {
      m_bHasLeft = true;
    } else if (other->getLocalZOrder() > getLocalZOrder()) {
      m_bHasRight = true;
      const float otherLeft =
          other->m_oTargetPosition.x - other->getContentSize().width * other->getScaleX() / 2.f;
      if (otherLeft < ownRight && otherLeft < best) best = otherLeft;
    }
  }
  m_fVisibleRight = best == screenWidth ? ownRight : best;
}

float CardSprite::left() const {
  return getPositionX() - getContentSize().width * getScaleX() / 2.f;
}
float CardSprite::bottom() const {
  return getPositionY() - getContentSize().height * getScaleY() / 2.f;
}
float CardSprite::top() const {
  return getPositionY() + getContentSize().height * getScaleY() / 2.f;
}

// The right edge is excluded, so a point on the border belongs only to the card lying on top.
// Touch points are compared with the card's position without conversion, which holds only while
// the card node is neither shifted nor scaled.
bool CardSprite::isInVisiblePart(const engine::Vec2& point) const {
  return left() <= point.x && point.x < m_fVisibleRight && bottom() <= point.y && point.y <= top();
}

bool CardSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
  // A card in motion or not yet released for selection refuses the touch and so gets none of its
  // later moves or its end.
  if (getNumberOfRunningActions() > 0 || !m_bCanSelect) return false;
  m_oTouchStart = touch->getLocation();
  m_bStartedOnCard = isInVisiblePart(m_oTouchStart);
  return true;  // wherever it lies: every selectable card of the row follows every touch
}

void CardSprite::onTouchMoved(engine::Touch* touch, engine::Event*) {
  const engine::Vec2& point = touch->getLocation();
  const int dx = wholeDistance(point.x - m_oTouchStart.x);
  const int dy = wholeDistance(point.y - m_oTouchStart.y);
  // Small or steep moves mask nothing, so a tap with a slight tremble shows no slide.
  if (dx <= kMoveMinDx || dy > kMaxSlideDy) return;
  if (bottom() <= point.y && point.y <= top()) {
    const float low = std::fmin(m_oTouchStart.x, point.x);
    const float high = std::fmax(m_oTouchStart.x, point.x);
    // The range grows over the whole touch and includes its start; the flag tells whether it
    // already holds values.
    m_fSlideMinX = m_bSlideRecorded ? std::fmin(m_fSlideMinX, low) : low;
    m_fSlideMaxX = m_bSlideRecorded ? std::fmax(m_fSlideMaxX, high) : high;
    m_bSlideRecorded = true;
    if (m_bStartedOnCard) setMask(true);
  }
  // A quick finger can jump over a card between two events. For a card from 200 to 228, moves at
  // 150 and 300 never touch it, but the range 150 to 300 encloses it and masks it.
  if (m_bSlideRecorded && m_fSlideMinX < left() && m_fSlideMaxX > m_fVisibleRight) setMask(true);
  if (isInVisiblePart(point)) setMask(true);
}

void CardSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
  // The mask goes in every case, even when the touch turns out to be neither slide nor tap. The
  // start point is kept, as the distances below need it.
  endGesture();
  const engine::Vec2& point = touch->getLocation();
  const int dx = wholeDistance(point.x - m_oTouchStart.x);
  const int dy = wholeDistance(point.y - m_oTouchStart.y);
  // A slide must be long and nearly level, a tap short in both directions; anything else leaves
  // the card as it is.
  if (dx > kSlideMinDx && dy <= kMaxSlideDy) {
    beSlided(touch, point);
  } else if (dx < kTapMaxDistance && dy < kTapMaxDistance) {
    beClicked(touch, point);
  }
}

void CardSprite::onTouchCancelled(engine::Touch*, engine::Event*) {
  endGesture();
}

void CardSprite::endGesture() {
  if (m_bMask) setMask(false);
  m_bSlideRecorded = false;
  m_bStartedOnCard = false;
}

void CardSprite::beClicked(engine::Touch*, const engine::Vec2& point) {
  if (isInVisiblePart(point)) {
    setPulled(!m_bPulled, true);
    engine::SimpleAudioEngine::getInstance()->playEffect(kSelectSound);
    if (CardSpriteHost* host = findHost()) host->deleteNorules();
    return;
  }
  // A tap off this card but on the table area counts towards a double tap, which puts a pulled
  // card down. Each card keeps its own time, so all pulled cards that heard both taps go down
  // together.
  if (point.x > kTableMinX && point.y > kTableMinY) {
    const int64_t now = g_tapClock();
    // The flag keeps the first tap from being measured against a time that was never set. Each
    // table tap restarts the interval.
    if (m_bHasTapped && now - m_lLastTapTime <= kDoubleTapMillis && m_bPulled)
      setPulled(false, true);
    m_bHasTapped = true;
    m_lLastTapTime = now;
  }
}

void CardSprite::beSlided(engine::Touch*, const engine::Vec2& point) {
  const float cardLeft = left();
  const float half = (m_fVisibleRight - cardLeft) / 2.f;
  const float centre = cardLeft + half;
  const engine::Vec2& start = m_oTouchStart;
  // Two spans meet when their centres are no further apart than the sum of their half widths. For
  // a visible part from 100 to 140, a slide from 50 to 110 gives 40 <= 30 + 20 and covers it; one
  // from 50 to 90 gives 50 > 20 + 20 and misses.
  const bool coversX = wholeDistance(centre - (point.x + start.x) / 2.f) <=
                       wholeDistance(point.x - start.x) / 2 + half;
  const bool coversY =
      wholeDistance(getPositionY() - (point.y + start.y) / 2.f) <=
      wholeDistance(point.y - start.y) / 2 + getContentSize().height * getScaleY() / 2.f;
  if (!coversX || !coversY) return;
  // Every covered card is turned over by itself, so one slide can raise some cards and lower
  // others.
  setPulled(!m_bPulled, true);
  setMask(false);
  // The notice is cleared by the card under the finger's end, or by the outermost card when the
  // slide ends beyond the row, so the other cards crossed need not ask the layer too.
  const bool endsOnCard = cardLeft < point.x && point.x < m_fVisibleRight;
  const bool endsLeftOfRow = point.x <= cardLeft && !m_bHasLeft;
  const bool endsRightOfRow = point.x >= m_fVisibleRight && !m_bHasRight;
  if (endsOnCard || endsLeftOfRow || endsRightOfRow) {
    if (CardSpriteHost* host = findHost()) host->deleteNorules();
  }
}
