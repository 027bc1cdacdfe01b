/*
 * Plays a short run of cloud frames on first entering the stage; `m_bStarted` keeps a later entry
 * from starting it again.
 */
#include "table/AnimateCloud.h"

#include "table/TableArt.h"

AnimateCloud* AnimateCloud::create() {
  if (!table_art::requireFrame("AnimateCloud", kFirstFrame)) return nullptr;
  return table_art::adoptShowing(new AnimateCloud(), kFirstFrame);
}

void AnimateCloud::onEnter() {
  engine::Sprite::onEnter();
  if (m_bStarted) return;
  m_bStarted = true;
  table_art::runFrames(this, "cloud_%02d.png", 1, kFrameCount, kSecondsPerFrame, false);
}
