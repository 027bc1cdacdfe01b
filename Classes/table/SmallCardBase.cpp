/*
 * Builds a small card in two steps: initWithCard checks the id and shows the blank, and the first
 * onEnter adds the face as child sprites. A joker gets one centred picture, a suited card a mark
 * with the rank label above it in z order. A missing picture is skipped, so a card can stay partly
 * bare.
 */
#include "table/SmallCardBase.h"

#include "engine/base/Log.h"
#include "rules/CardUtils.h"
#include "table/TableArt.h"

namespace {

constexpr float kMarkScale = 0.75f;
const engine::Vec2 kMarkPosition{15.f, 25.f};
const engine::Vec2 kRankPosition{15.f, 53.f};

void addScaledPicture(engine::Node* card, const std::string& name, const engine::Vec2& position,
                      float scale, int z) {
  engine::Sprite* picture =
      table_art::addFramePicture(card, name, position, z, engine::Node::INVALID_TAG);
  if (picture != nullptr) picture->setScale(scale);
}

}  // namespace

bool SmallCardBase::initWithCard(const char* className, int card, bool laiziLook) {
  if (!CardUtils::isValidCardId(card)) {
    engine::log("%s: invalid card %d", className, card);
    return false;
  }
  init();
  initWithSpriteFrameName(kBlankFrame);  // on failure the card stays empty (logged)
  m_iCard = card;
  m_bLaiziLook = laiziLook;
  return true;
}

void SmallCardBase::onEnter() {
  engine::Sprite::onEnter();
  // A card that leaves the stage and enters again must not get a second face.
  if (m_bFaceAdded) return;
  m_bFaceAdded = true;
  // Jokers are handled first because the suit formula does not fit them: 53 would give suit 5.
  if (table_art::isJoker(m_iCard)) {
    const engine::Size& size = getContentSize();
    addScaledPicture(this, table_art::frameName("card_%02d_s.png", m_iCard),
                     engine::Vec2(size.width / 2.f, size.height / 2.f), 1.f, 1);
    return;
  }
  if (m_bLaiziLook) {
    addScaledPicture(this, table_art::kLaiziMark, kMarkPosition, 1.f, 2);
  } else {
    addScaledPicture(this, table_art::suitPicture(m_iCard), kMarkPosition, kMarkScale, 2);
  }
  addScaledPicture(this, table_art::rankPicture(m_iCard, m_bLaiziLook), kRankPosition, kMarkScale,
                   3);
}
