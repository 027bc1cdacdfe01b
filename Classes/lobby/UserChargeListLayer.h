// The charge-record tab (tab 3 of the user-info frame): the text "暂无充值记录"; it asks the
// lobby server for nothing. Engine thread only.
#pragma once

#include "lobby/BaseInfoLayer.h"

class UserChargeListLayer : public BaseInfoLayer {
 public:
  static constexpr const char* kNoChargesText = "暂无充值记录";

  /// The tab of a frame opened from the screen tagged `callerId` (z order 2, tag 115).
  static UserChargeListLayer* create(int callerId);

 protected:
  UserChargeListLayer() = default;
  void buildContent() override;
};
