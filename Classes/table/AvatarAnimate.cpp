/*
 * Picks a frame set by sex, role and mood, and plays it over the parent node. `create` checks and
 * shows frame 1, then stores the choices that `onEnter` reads once the sprite has a parent to
 * centre on. The normal mood plays straight through, while smile and cry run on two timers.
 */
#include "table/AvatarAnimate.h"

#include "engine/actions/Actions.h"
#include "table/TableArt.h"

namespace {

// [female][landlord][mood]
constexpr AvatarAnimate::FrameSet kFrameSets[2][2][3] = {
    {
        {{"nongming_normal%02d.png", 3},
         {"nongming_smile%02d.png", 2},
         {"nongming_cry%02d.png", 4}},
        {{"dizhu_normal%02d.png", 4}, {"dizhu_smile%02d.png", 5}, {"dizhu_cry%02d.png", 4}},
    },
    {
        {{"fnongming_normal%02d.png", 3},
         {"fnongming_smile%02d.png", 2},
         {"fnongming_cry%02d.png", 5}},
        {{"fdizhu_normal%02d.png", 2}, {"fdizhu_smile%02d.png", 2}, {"fdizhu_cry%02d.png", 4}},
    },
};

}  // namespace

AvatarAnimate::FrameSet AvatarAnimate::framesOf(bool male, bool landlord, EAvatarType mood) {
  // The mood value is used directly as the column index, so the enum must keep the table's order:
  // normal, smile, cry.
  const int column = mood == kAvatarSmile || mood == kAvatarCry ? mood : kAvatarNormal;
  return kFrameSets[male ? 0 : 1][landlord ? 1 : 0][column];
}

AvatarAnimate* AvatarAnimate::create(bool male, bool landlord, EAvatarType mood, EPosition seat) {
  const std::string first = table_art::frameName(framesOf(male, landlord, mood).format, 1);
  if (!table_art::requireFrame("AvatarAnimate", first.c_str())) return nullptr;
  AvatarAnimate* sprite = table_art::adoptShowing(new AvatarAnimate(), first.c_str());
  sprite->m_bMale = male;
  sprite->m_bLandlord = landlord;
  sprite->m_eMood = mood;
  sprite->m_eSeat = seat;
  return sprite;
}

void AvatarAnimate::onEnter() {
  engine::Sprite::onEnter();
  if (m_bStarted) return;  // one animation per sprite, even if it is moved
  m_bStarted = true;
  if (engine::Node* parent = getParent()) {
    const engine::Size size = parent->getContentSize();
    setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
  }
  if (m_eSeat == kPosXiajia) setFlippedX(true);
  const FrameSet set = framesOf(m_bMale, m_bLandlord, m_eMood);
  if (m_eMood != kAvatarSmile && m_eMood != kAvatarCry) {
    table_art::runFrames(this, set.format, 1, set.count, kSecondsPerFrame, false);
    return;
  }
  // `set` is captured by value because the callback runs after `onEnter` has returned. After the 1
  // s hold, 1.5 s remain for looping.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(kHoldSeconds), engine::CallFunc::create([this, set] {
        table_art::runFrames(this, set.format, 1, set.count, kSecondsPerFrame, true);
      }),
      nullptr));
  // Runs beside the sequence above, as the repeating frames never finish and so could not lead on
  // to a removal step.
  runAction(engine::Sequence::create(engine::DelayTime::create(kLifeSeconds),
                                     engine::RemoveSelf::create(true), nullptr));
}
