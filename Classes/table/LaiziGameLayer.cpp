// The wildcard table layer: the reveal, the wildcard-first hand, the wildcard checks and hints,
// the own result of a chosen reading, the reading choice and the wildcard reconnection.
#include "table/LaiziGameLayer.h"

#include <cmath>

#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "rules/CardUtils.h"
#include "rules/LaiziCardPhase.h"
#include "rules/LaiziCardRules.h"
#include "table/CardShowSprite.h"
#include "table/CardSprite.h"
#include "table/ClockSprite.h"
#include "table/ShowCardSprite.h"
#include "table/SmallCardSprite.h"

namespace {

constexpr int kFirstRank = 1;  // the wildcards the server names: rank ids 1..13
constexpr int kLastRank = kRanksPerSuit;
constexpr int kLaiziZ = 852;
const engine::Vec2 kLaiziOffset{205.f, -130.f};  // from the visible area's top left
constexpr float kLaiziFirstWaitSeconds = 1.f;    // a raised card at the end of the deal
constexpr int kRowZ = 11;
constexpr int kTagTypeMenu = 1;  // the choice's menu, on the panel
// The panel relies on this limit: its rows are placed for two readings, and the highlight in
// selectTypeCallback() knows two heights.
constexpr int kMaxReadings = 2;
// Named timers, so that an answer or dropTypeSelect() can cancel them before they fire.
constexpr const char* kTimeoutKey = "selectTypeTimeout";
constexpr const char* kCloseKey = "closeTypeSelect";
constexpr float kReadingCardWidth = 62.f;
constexpr float kReadingCardHeight = 81.f;

void scaleTo(engine::Node* node, float width, float height) {
  const engine::Size& size = node->getContentSize();
  if (size.width > 0.f && size.height > 0.f)
    node->setScale(width / size.width, height / size.height);
}

}  // namespace

LaiziGameLayer* LaiziGameLayer::create(int roomId) {
  auto* layer = new LaiziGameLayer();
  return engine::autoreleaseIfInitialised(layer, layer->initWithRoom(roomId));
}

// m_iLaizi is a rank id, while sorting and the marks in showOwnPlay() compare points, hence the
// conversion. A value below the first rank counts as no wildcard.
int LaiziGameLayer::getWildPoint() const {
  return m_iLaizi >= kFirstRank ? OwnHand::getLaiziPoint(m_iLaizi) : kPointInvalid;
}

// --- the own hand ---------------------------------------------------------------------------

void LaiziGameLayer::sortAllCards(int mode) {
  engine::log("sortAllCards %d", mode);
  switch (mode) {
    // Sorted without the wildcard point, unlike the two modes below, so wild cards keep their
    // ordinary place in this mode.
    case kSortLeftAligned:
      layOutHand(m_oCards.getSortedSlots(), HandRow::kLeftAligned, kLaiziFirstWaitSeconds);
      break;
    case kSortCentred:
      // Before a reveal the point is kPointInvalid. The wait of 0 has no effect, since
      // layOutHand() reads it for the left-aligned row only.
      layOutHand(m_oCards.getSortedSlots(getWildPoint()), HandRow::kCentred, 0.f);
      break;
    case kSortWildcardsLeftAligned:
      layOutHand(m_oCards.getSortedSlots(getWildPoint()), HandRow::kLeftAligned,
                 kBottomCardsWaitSeconds);
      break;
    // Another mode moves no card: with kNone, layOutHand() just works out the visible areas again.
    default:
      layOutHand(m_oCards.getSortedSlots(), HandRow::kNone, 0.f);
      break;
  }
}

// --- the reveal and the bottom cards --------------------------------------------------------

void LaiziGameLayer::onRobEndResult(const protocol::RRobEndResult& result) {
  // Calls the base layer directly and not NormalGameLayer, whose version would join the bottom
  // cards itself and lay the hand out before the wildcard is known.
  BaseGameLayer::onRobEndResult(result);
  if (result.robendtype() == protocol::RRobEndResult_RRobEndType_ROB_FAIL) return;
  if (!TableSeats::readSeat(result.robpositionid())) return;  // dropped by the base
  // The reveal comes before the join, so the final sort knows the wild point. It dresses just the
  // cards present by now, which is why the look is applied a second time after the join.
  if (result.has_laizi()) revealLaizi(result.laizi());
  if (!joinBottomCards(result)) return;
  applyLaiziLook();  // the bottom cards too
  sortAllCards(kSortWildcardsLeftAligned);
}

// Does not reorder the hand: its callers sort afterwards. A rank outside the range leaves an
// earlier wildcard and its indicator in place.
void LaiziGameLayer::revealLaizi(int laizi) {
  if (laizi < kFirstRank || laizi > kLastRank) {
    engine::log("laizi %d outside %d..%d, ignored", laizi, kFirstRank, kLastRank);
    return;
  }
  m_iLaizi = laizi;
  // A repeated reveal replaces the indicator, so one node at most carries the tag. If the new
  // sprite cannot be made, the hand still gets its look.
  removeChildIfAny(this, kTagLaizi);
  if (SmallCardSprite* indicator = SmallCardSprite::create(laizi, true)) {
    indicator->setPosition(VisibleRect::leftTop() + kLaiziOffset);
    addChild(indicator, kLaiziZ, kTagLaizi);
  }
  applyLaiziLook();
}

// Goes by slot tags, so empty slots are skipped. Wild and ordinary cards alike are given the rank.
void LaiziGameLayer::applyLaiziLook() {
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (auto* card = dynamic_cast<CardSprite*>(m_pCardNode->getChildByTag(kTagCard + slot)))
      card->changeLaiziShow(m_iLaizi);
  }
}

// --- turns ----------------------------------------------------------------------------------

bool LaiziGameLayer::hasOverCards(const std::vector<int>& pulled) {
  std::vector<int> candidate;
  bool found = false;
  LaiziCardPhase::getTipOverCards(m_oCards.getSlots(), m_oLastCards.getCardsToBeat(), pulled,
                                  candidate, found, m_iLaizi);
  return found;
}

// The play button's handler in the base class asks this method, so overriding it is enough to let
// plays with wildcards through. On a free lead the cards need only form a play. Otherwise they
// must beat the last one.
bool LaiziGameLayer::isValidPlay(const std::vector<int>& pulled) const {
  return m_oLastCards.isFreeLead()
             ? LaiziCardRules::canChu(pulled, m_iLaizi)
             : LaiziCardRules::canDayu(m_oLastCards.getCardsToBeat(), pulled, m_iLaizi);
}

void LaiziGameLayer::tishiCallback(engine::Ref*) {
  if (m_oLastCards.isFreeLead()) return;
  std::vector<int> candidate;
  LaiziCardPhase::getOverCards(m_oCards.getSlots(), m_oLastCards.getCardsToBeat(), candidate,
                               m_iLaizi);
  if (candidate.empty()) {
    // Nothing beats the last play: the hint passes for the player.
    std::vector<int> unused;
    bool found = false;
    LaiziCardPhase::getTipOverCards(m_oCards.getSlots(), m_oLastCards.getCardsToBeat(),
                                    getPulledCards(), unused, found, m_iLaizi);
    passCallback(nullptr);
    return;
  }
  // The candidates are slot numbers, not card ids, which is what raiseHint() compares. The flag
  // turns its log lines off.
  raiseHint(candidate, false);
}

void LaiziGameLayer::showOwnPlay(const protocol::RCardActionResult& result) {
  const auto& named = result.cardchu().card();
  const auto isNamed = [&named](const std::vector<ReadingCard>& reading) {
    // The three-iterator std::equal reads as many named ids as the reading has, so the sizes must
    // be compared first. The order counts too: the same ids in another order are no match.
    return !reading.empty() && static_cast<std::size_t>(named.size()) == reading.size() &&
           std::equal(reading.begin(), reading.end(), named.begin(),
                      [](const ReadingCard& card, int id) { return card.counted == id; });
  };
  std::vector<ReadingCard> reading;
  // The swap empties m_vSentReading, so a sent reading serves for one result and cannot be taken
  // for a later play.
  reading.swap(m_vSentReading);
  // Out of time, the server plays a reading it offered for the player: that reading it is.
  if (!isNamed(reading)) reading.clear();
  // Stops at the first offered reading that matches and copies it, so clearing m_vReadings below
  // does not affect it.
  for (std::size_t r = 0; reading.empty() && r < m_vReadings.size(); ++r) {
    if (isNamed(m_vReadings[r])) reading = m_vReadings[r];
  }
  dropTypeSelect();  // the play is made: a choice still shown is over
  m_vReadings.clear();
  // No reading matches, so the named ids are the hand's own cards and the classic removal fits.
  if (reading.empty()) {
    NormalGameLayer::showOwnPlay(result);
    return;
  }
  // The counted ids are not the hand's: exactly the own cards of the reading leave it (a
  // natural card that a wildcard was counted as stays where it is).
  std::vector<int> counted;
  std::vector<bool> marked;
  const int wildPoint = getWildPoint();
  for (const ReadingCard& card : reading) {
    // For a pair that counts 7 for the own card 20, the slot and sprite of 20 go, while the row
    // shows 7. A negative slot means the hand did not hold the card, and no sprite is removed.
    const int slot = m_oCards.removeCard(card.own);
    if (slot >= 0) {
      if (engine::Node* sprite = m_pCardNode->getChildByTag(kTagCard + slot))
        m_pCardNode->removeChild(sprite, true);
    }
    counted.push_back(card.counted);
    // Judged by the own card, since the counted id is what the card stands for. A wildcard counted
    // as itself is marked as well.
    marked.push_back(wildPoint != kPointInvalid &&
                     CardUtils::getCardCaclPoint(card.own) == wildPoint);
  }
  checkCardType(m_iPosition, counted, result.cardtype(), result.isfirstcard(), m_iLaizi);
  const int tag = kTagRowBase + kPosSelf;
  removeChildIfAny(this, tag);
  addChild(CardShowSprite::createCounted(counted, marked, kPosSelf), kRowZ, tag);
  // At the end of the hand there is neither a new layout nor a next turn.
  if (result.end()) return;
  sortAllCards(kSortCentred);
  doCardAction(caclNextPosition(m_iPosition), true);
}

// --- the reading choice ---------------------------------------------------------------------

std::vector<std::vector<LaiziGameLayer::ReadingCard>> LaiziGameLayer::readReadings(
    const protocol::RCardTypeSelect& select) const {
  std::vector<std::vector<ReadingCard>> readings;
  // Counts the readings kept, not those read: a dropped one does not use up one of the two places.
  for (int r = 0; r < select.cardchu_size() && readings.size() < kMaxReadings; ++r) {
    const auto& entries = select.cardchu(r).card();
    if (entries.empty() || entries.size() % 2 != 0) {
      engine::log("onSelectCardType: reading %d with %d entries dropped", r, entries.size());
      continue;
    }
    std::vector<ReadingCard> reading;
    // Entries come as counted id, then own id: 7, 20, 8, 8 reads as 7 for card 20 and 8 for card
    // 8.
    for (int i = 0; i + 1 < entries.size(); i += 2) {
      const ReadingCard card{entries[i], entries[i + 1]};
      if (!CardUtils::isValidCardId(card.counted) || m_oCards.findCard(card.own) < 0) {
        engine::log("onSelectCardType: reading %d counts %d for %d, not a card of the hand", r,
                    card.counted, card.own);
        // One bad pair spoils the whole reading: it is emptied here, and an empty reading is not
        // added below.
        reading.clear();
        break;
      }
      reading.push_back(card);
    }
    if (!reading.empty()) readings.push_back(std::move(reading));
  }
  return readings;
}

void LaiziGameLayer::onSelectCardType(const protocol::RCardTypeSelect& select) {
  engine::log("onSelectCardType");
  // Read into a local first, so a message without a usable reading leaves a shown choice, its
  // timer and its readings as they are.
  std::vector<std::vector<ReadingCard>> readings = readReadings(select);
  if (readings.empty()) {
    engine::log("onSelectCardType: no reading to choose from, dropped");
    return;
  }
  dropTypeSelect();  // a shown choice is replaced, with a fresh limit
  m_vReadings = std::move(readings);
  m_cardTypeSelect.CopyFrom(select);

  engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("paixunbg.png");
  panel->setPosition(VisibleRect::center() + engine::Vec2(0.f, -100.f));
  // Cut to whole points: a width of 301 gives a middle of 150, not 150.5.
  const float w = std::floor(panel->getContentSize().width);
  const float h = std::floor(panel->getContentSize().height);
  const float middle = std::floor(w / 2.f);
  engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("xuanzepaixing.png");
  title->setPosition(engine::Vec2(middle, h - 10.f));
  panel->addChild(title);
  engine::Sprite* inner = engine::Sprite::createWithSpriteFrameName("paixunbg1.png");
  inner->setPosition(engine::Vec2(middle, std::floor(h / 2.f)));
  panel->addChild(inner);
  if (ClockSprite* clock = ClockSprite::create(kTypeSelectSeconds, false)) {
    clock->setPosition(engine::Vec2(w, h));
    panel->addChild(clock);
  }
  // Must follow dropTypeSelect(), which cancels this key. The limit runs on the layer and not on
  // the clock sprite, so it holds even when no clock could be made.
  scheduleOnce([this](float dt) { selectTypeTimeout(dt); }, static_cast<float>(kTypeSelectSeconds),
               kTimeoutKey);

  engine::Menu* menu = engine::Menu::create();
  // At the panel's origin the items use the same coordinates as the cards, which are added to the
  // panel itself.
  menu->setPosition(engine::Vec2(0.f, 0.f));
  panel->addChild(menu, 0, kTagTypeMenu);
  for (std::size_t r = 0; r < m_vReadings.size(); ++r) {
    const std::vector<ReadingCard>& reading = m_vReadings[r];
    const float row = static_cast<float>(r);
    engine::MenuItemImage* item = engine::MenuItemImage::create();
    item->setContentSize(engine::Size(kReadingCardWidth, kReadingCardHeight));
    item->setTag(static_cast<int>(r));
    item->setPosition(engine::Vec2(100.f, 85.f * row + 120.f));
    // The item is the tap area behind a row. It is one card wide and stretched to fit: five cards
    // give a scale of 10, or 620 points. The cards are not its children, so the stretch does not
    // reach them.
    item->setScaleX(static_cast<float>(2 * reading.size()));
    item->setCallback([this](engine::Ref* sender) { selectTypeCallback(sender); });
    menu->addChild(item);
    for (std::size_t i = 0; i < reading.size(); ++i) {
      ShowCardSprite* card = ShowCardSprite::create(reading[i].counted, false);
      if (card == nullptr) continue;
      scaleTo(card, kReadingCardWidth, kReadingCardHeight);
      // Cards are 62 points wide but stand 28 apart, so they overlap. The rising z order keeps
      // each later card on top.
      card->setPosition(engine::Vec2(80.f + 28.f * static_cast<float>(i), 125.f + 84.f * row));
      panel->addChild(card, CardShowSprite::kCardZBase + static_cast<int>(i));
    }
  }
  addChild(panel, kTypeSelectZ, kTagTypeSelect);
}

void LaiziGameLayer::selectTypeCallback(engine::Ref* sender) {
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  engine::Node* panel = getChildByTag(kTagTypeSelect);
  // A tap and the time limit compete for one answer: whichever sets m_bTypeAnswered first sends,
  // and the other returns.
  if (m_bTypeAnswered || item == nullptr || panel == nullptr) return;
  const int r = item->getTag();
  if (r < 0 || r >= static_cast<int>(m_vReadings.size())) return;
  m_bTypeAnswered = true;
  unschedule(kTimeoutKey);
  if (engine::Node* menu = panel->getChildByTag(kTagTypeMenu)) {
    for (engine::Node* child : menu->getChildren()) {
      if (auto* other = dynamic_cast<engine::MenuItem*>(child)) other->setEnabled(false);
    }
  }
  engine::log("selectTypeCallback %d", r);
  engine::Sprite* highlight = engine::Sprite::createWithSpriteFrameName("pai_s.png");
  // Two heights are enough, as kMaxReadings keeps r at 0 or 1.
  highlight->setPosition(engine::Vec2(135.f, r == 1 ? 205.f : 125.f));
  highlight->setScale(4.f, 1.4f);
  panel->addChild(highlight);
  engine::log("selected %d", r);
  sendReading(r);
  // The panel stays a moment with the highlight. If the own result arrives sooner,
  // dropTypeSelect() cancels this timer and removes the panel.
  scheduleOnce([this](float dt) { closeTypeSelect(dt); }, kTypeSelectCloseSeconds, kCloseKey);
}

void LaiziGameLayer::selectTypeTimeout(float) {
  engine::log("selectTypeTimeout");
  if (m_bTypeAnswered || getChildByTag(kTagTypeSelect) == nullptr) return;
  m_bTypeAnswered = true;
  removeChildIfAny(this, kTagTypeSelect);
  // Index 0 exists here: a panel is shown only with at least one reading, and code that clears the
  // readings drops the panel first.
  sendReading(0);
}

void LaiziGameLayer::closeTypeSelect(float) {
  removeChildIfAny(this, kTagTypeSelect);
}

// The server gets the counted ids alone. The pairs are kept in m_vSentReading, because
// showOwnPlay() needs them to find the own cards to remove.
void LaiziGameLayer::sendReading(int index) {
  const std::vector<ReadingCard>& reading = m_vReadings[static_cast<std::size_t>(index)];
  std::vector<int> counted;
  for (const ReadingCard& card : reading) counted.push_back(card.counted);
  m_vSentReading = reading;
  sendPlay(counted);
}

// Returns the choice to its idle state and may be called when none is shown. The readings stay,
// since showOwnPlay() still has to search them if the limit passed.
void LaiziGameLayer::dropTypeSelect() {
  unschedule(kTimeoutKey);
  unschedule(kCloseKey);
  removeChildIfAny(this, kTagTypeSelect);
  m_bTypeAnswered = false;
}

// --- the next hand and a reconnection -------------------------------------------------------

void LaiziGameLayer::restart() {
  dropTypeSelect();
  m_vReadings.clear();
  m_vSentReading.clear();
  m_iLaizi = kNoWildcard;  // the next hand's wildcard comes with its landlord
  NormalGameLayer::restart();
}

void LaiziGameLayer::onReconnectResult(const protocol::RReconnectResult& result) {
  if (!acceptReconnect(result)) return;
  dropTypeSelect();
  m_vSentReading.clear();
  // The message names the wildcard once the landlord is fixed; before that there is none.
  m_iLaizi = kNoWildcard;
  removeChildIfAny(this, kTagLaizi);
  restoreTable(result);
  restoreHands(result);
  restoreBacks(result);
  updateSelfBeforeRob();
  updateOtherPlayerBeforeRob(caclPrevPosition(m_iPosition));
  updateOtherPlayerBeforeRob(caclNextPosition(m_iPosition));
  if (result.reconnectresulttype() == protocol::RReconnectResult_RReconnectResultType_TABLENOROB) {
    sortAllCards(kSortCentred);
    restoreCalling(result);
  } else {
    restorePlaying(result);
  }
  // The last layout decides: restorePlaying() may have left-aligned the hand through
  // onBottomCardsRestored(), and this centres it again.
  sortAllCards(kSortCentred);
}

// A message without a wildcard leaves kNoWildcard, set at the start of the reconnection, in force.
void LaiziGameLayer::onBottomCardsRestored(const protocol::RReconnectResult& result) {
  if (!result.has_laizi()) return;
  revealLaizi(result.laizi());
  sortAllCards(kSortWildcardsLeftAligned);
}
