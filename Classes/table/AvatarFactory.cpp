/*
 * Forwards each request to the matching class's `create` and returns the sprite as a plain node.
 * For mood animations and clouds, a null caused by a missing frame reaches the caller unchanged.
 */
#include "table/AvatarFactory.h"

#include "table/AnimateCloud.h"
#include "table/AvatarAnimate.h"
#include "table/SelfSprite.h"

engine::Node* AvatarFactory::createSelfSprite(bool male) {
  return SelfSprite::create(male);
}

engine::Node* AvatarFactory::createSelfSprite(bool male, bool landlord) {
  return SelfSprite::create(male, landlord);
}

engine::Node* AvatarFactory::createAvatarAnimate(bool male, bool landlord, EAvatarType mood,
                                                 EPosition position) {
  return AvatarAnimate::create(male, landlord, mood, position);
}

engine::Node* AvatarFactory::createAnimateCloud() {
  return AnimateCloud::create();
}
