// The figures the table layer asks for: the own figure (SelfSprite), the mood animations
// (AvatarAnimate) and the cloud (AnimateCloud). Shared by every table layer. Engine thread only.
#pragma once

#include "table/TableParts.h"

class AvatarFactory : public TableAvatars {
 public:
  engine::Node* createSelfSprite(bool male) override;
  engine::Node* createSelfSprite(bool male, bool landlord) override;
  engine::Node* createAvatarAnimate(bool male, bool landlord, EAvatarType mood,
                                    EPosition position) override;
  engine::Node* createAnimateCloud() override;
};
