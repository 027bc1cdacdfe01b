/*
 * Builds the card through the shared createSmallCard template, which validates the id.
 */
#include "table/ShowCardSprite.h"

ShowCardSprite* ShowCardSprite::create(int card, bool laiziLook) {
  return createSmallCard<ShowCardSprite>("ShowCardSprite", card, laiziLook);
}
