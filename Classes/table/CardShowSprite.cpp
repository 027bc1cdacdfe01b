/*
 * Turns the card ids of a play into a placed row of small card pictures. The factories only filter
 * and store the ids, marks and size; the work happens on the first entry to the stage. There
 * wildcards are first replaced by the cards they stand for, then the cards are sorted and drawn,
 * and last the row is moved in front of its seat. The card list and the mark list are parallel, so
 * every step that changes one must keep the other in line.
 */
#include "table/CardShowSprite.h"

#include <algorithm>

#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "rules/CardUtils.h"
#include "rules/LaiziCardRules.h"
#include "table/ShowCardSprite.h"
#include "table/TableArt.h"

namespace {

constexpr int kMaxWildcardsAlone =
    4;                           // a play of wildcards only: one to four cards of the wild rank
constexpr int kSuitStride = 13;  // the same rank in the next suit
constexpr float kUpperLineY = 88.5f;
constexpr float kLowerLineY = 40.5f;
constexpr int kLowerLineZBase = 710;

// Where the row's centre stands, from the centre c and the bottom middle b of the visible area.
const engine::Vec2 kPlayLeft{-120.f, 23.f};       // from c
const engine::Vec2 kPlayRight{120.f, 23.f};       // from c
const engine::Vec2 kPlayOwn{0.f, 280.f};          // from b
const engine::Vec2 kLeftoverLeft{-300.f, 180.f};  // from c
const engine::Vec2 kLeftoverRight{300.f, 180.f};  // from c

}  // namespace

CardShowSprite* CardShowSprite::create(const std::vector<int>& cards, EPosition seat, bool leftover,
                                       int laiziCard, int) {
  auto* row = table_art::adopt(new CardShowSprite());
  for (int card : cards) {
    if (CardUtils::isValidCardId(card)) {
      row->m_vCards.push_back(card);
    } else {
      engine::log("CardShowSprite: invalid card %d left out", card);
    }
  }
  row->m_vMarked.assign(row->m_vCards.size(), false);
  row->m_eSeat = seat;
  row->m_bLeftover = leftover;
  row->m_iLaiziCard = laiziCard;
  row->setTag(kDefaultTag);
  const int n = static_cast<int>(row->m_vCards.size());
  // isTwoLines reads the cards and the seat, so both must be set before the size. Five cards in
  // one line give 28 x 4 + 62 = 174 points of width.
  row->setContentSize(
      row->isTwoLines()
          ? engine::Size(kTwoLineWidth, kTwoLineHeight)
          : engine::Size(kCardStep * static_cast<float>(n - 1) + kCardWidth, kCardHeight));
  return row;
}

CardShowSprite* CardShowSprite::createCounted(const std::vector<int>& cards,
                                              const std::vector<bool>& marked, EPosition seat) {
  // The wildcard of -1 makes substituteLaizi return at once on entry, so the ids and the marks
  // given here stay as they are.
  CardShowSprite* row = create(cards, seat, false, -1, -1);
  row->m_vMarked.clear();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // The same filter as in create() drops a mark together with its invalid card, so mark and card
    // keep the same index. Cards past the end of a shorter `marked` count as unmarked.
    if (CardUtils::isValidCardId(cards[i])) row->m_vMarked.push_back(i < marked.size() && marked[i]);
  }
  return row;
}

bool CardShowSprite::isTwoLines() const {
  return m_vCards.size() > static_cast<std::size_t>(kCardsPerLine) && m_eSeat != kPosSelf;
}

void CardShowSprite::onEnter() {
  engine::Sprite::onEnter();
  // The build must not run twice: the list already holds the substitutes after the first time, and
  // the cards would be added again. A later entry therefore also keeps the row where it stands.
  if (m_bBuilt) return;
  m_bBuilt = true;
  substituteLaizi();
  addCards();
  placeRow();
}

std::vector<int> CardShowSprite::findLaizi(const std::vector<int>& cards,
                                           const std::vector<int>& trueCards) {
  // Example with wildcard 3: cards {5, 18, 3} read as {5, 18, 5}. The first 5 takes id 5, 18
  // occurs once and stays, and the second 5 finds 5 and 18 taken and gets 31. Removing the ids
  // already in the play leaves {31}, the card that 3 is shown as.
  std::vector<int> chosen;
  for (int value : trueCards) {
    if (std::count(trueCards.begin(), trueCards.end(), value) == 1) {
      chosen.push_back(value);
      continue;
    }
    if (value < kCardIdMin || value > kCardIdSuitedMax) continue;  // no suits to choose from
    const int rank = (value - 1) % kSuitStride + 1;
    for (int suit = 0; suit < kSuits; ++suit) {
      const int id = rank + suit * kSuitStride;
      if (!CardUtils::contain(chosen, id)) {
        chosen.push_back(id);
        break;
      }
    }
  }
  std::vector<int> substitutes;
  for (int id : chosen) {
    if (!CardUtils::contain(cards, id)) substitutes.push_back(id);
  }
  return substitutes;
}

void CardShowSprite::substituteLaizi() {
  if (m_iLaiziCard < 0 || m_vCards.empty()) return;
  const int wildPoint = CardUtils::getCardCaclPoint(m_iLaiziCard);
  if (wildPoint == kPointInvalid) return;  // not a card: the game has no wildcard
  // Wildcards are matched by point, so every suit of the wild rank counts and not just the id that
  // was given.
  const auto isWild = [wildPoint](int card) {
    return CardUtils::getCardCaclPoint(card) == wildPoint;
  };
  if (m_vCards.size() <= static_cast<std::size_t>(kMaxWildcardsAlone) &&
      std::all_of(m_vCards.begin(), m_vCards.end(), isWild)) {
    m_vMarked.assign(m_vCards.size(), true);  // wildcards alone keep their own faces
    return;
  }
  SPaiType type{};
  std::vector<int> trueCards;
  LaiziCardRules::getType(m_vCards, m_iLaiziCard, type, trueCards, -1);
  const std::vector<int> substitutes = findLaizi(m_vCards, trueCards);
  std::size_t next = 0;
  // Wildcards take the substitutes in play order. When these run out the remaining wildcards keep
  // their own face and no mark: two wildcards and one substitute change only the first.
  for (std::size_t i = 0; i < m_vCards.size() && next < substitutes.size(); ++i) {
    if (!isWild(m_vCards[i])) continue;
    m_vCards[i] = substitutes[next++];
    m_vMarked[i] = true;
  }
}

void CardShowSprite::addCards() {
  struct Entry {
    int point;
    std::size_t index;
  };
  // Indices are sorted instead of the cards, so each mark stays with its card and m_vCards keeps
  // play order.
  std::vector<Entry> entries;
  entries.reserve(m_vCards.size());
  for (std::size_t i = 0; i < m_vCards.size(); ++i)
    entries.push_back({CardUtils::getCardCaclPoint(m_vCards[i]), i});
  // Equal points keep play order, so the same play always draws the same way.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.point > b.point; });
  const bool twoLines = isTwoLines();
  for (std::size_t j = 0; j < entries.size(); ++j) {
    ShowCardSprite* card =
        ShowCardSprite::create(m_vCards[entries[j].index], m_vMarked[entries[j].index]);
    // A card without a picture leaves its place empty, since the column follows from j.
    if (card == nullptr) continue;
    const engine::Size& size = card->getContentSize();
    if (size.width > 0.f && size.height > 0.f)
      card->setScale(kCardWidth / size.width, kCardHeight / size.height);
    const int k = static_cast<int>(j);
    // With 12 cards at a side seat, k = 10 and 11 go to the lower line at columns 0 and 1, x = 31
    // and 59.
    const bool lower = twoLines && k >= kCardsPerLine;
    const int column = lower ? k - kCardsPerLine : k;
    const float y = !twoLines ? kLowerLineY : (lower ? kLowerLineY : kUpperLineY);
    card->setPosition(kCardWidth / 2.f + kCardStep * static_cast<float>(column), y);
    // The lines are 48 points apart but the cards 81 high, so they overlap. The lower line starts
    // at z 720 and the upper ends at 709, which puts the lower one in front.
    addChild(card, (lower ? kLowerLineZBase : kCardZBase) + k);
  }
}

void CardShowSprite::placeRow() {
  const engine::Vec2 c = VisibleRect::center();
  if (m_bLeftover) {
    if (m_eSeat == kPosShangjia) setPosition(c + kLeftoverLeft);
    if (m_eSeat == kPosXiajia) setPosition(c + kLeftoverRight);
    return;  // the own leftover row stays where the layer put it
  }
  // A seat that is none of these three leaves the row's position unchanged.
  if (m_eSeat == kPosShangjia) setPosition(c + kPlayLeft);
  if (m_eSeat == kPosXiajia) setPosition(c + kPlayRight);
  if (m_eSeat == kPosSelf) setPosition(VisibleRect::bottom() + kPlayOwn);
}
