/*
 * Builds the card through the shared createSmallCard template, which validates the id.
 */
#include "table/SmallCardSprite.h"

SmallCardSprite* SmallCardSprite::create(int card, bool laiziLook) {
  return createSmallCard<SmallCardSprite>("SmallCardSprite", card, laiziLook);
}
