// The win or lose banner at the end of a hand: a coin drops from above the top edge to the
// centre with the side's word, a turning shine after a win or a cloud and rain after a loss,
// and the win or lose tune; after 4 s the banner removes itself. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"
#include "table/model/Settlement.h"

class BalanceAnimLayer : public engine::Layer {
 public:
  /// Tag of the coin under the layer.
  static constexpr int kTagCoin = 1;
  static constexpr float kDropSeconds = 0.6f;
  static constexpr float kHoldSeconds = 3.4f;

  /// The banner of the own side's result `type`, to be added to the table layer at z 860;
  /// autoreleased. Null (a log line) for a type outside 0..3 or when the atlases lack its coin
  /// ("lose_coin.png" for a loss, "goodcoin.png" for a win).
  static BalanceAnimLayer* create(EBalanceType type);

  /// Plays the tune, builds the coin and starts it.
  void onEnter() override;
  /// Removes the banner (with cleanup). Warning: the banner may be freed by the call.
  void onDone();

  [[nodiscard]] EBalanceType getBalanceType() const { return m_eType; }
  /// Types 1 and 3 (the landlord or a farmer lost).
  [[nodiscard]] static bool isLoss(EBalanceType type);

 protected:
  BalanceAnimLayer() = default;
  ~BalanceAnimLayer() override = default;

 private:
  EBalanceType m_eType = kBalanceDizhuWin;
};
