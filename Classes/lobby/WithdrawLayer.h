// The sell-coins popup of the lobby: an amount box with +10000 and -10000 buttons and a sell
// button. An amount below 10000 or above the player's coins is refused with a message; any
// other is confirmed and handed to MainScene::doWithdraw. It claims no touch and closes only
// through its sell button. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/BaseTouchLayer.h"
#include "engine/extension/EditBox.h"

namespace engine {
class Menu;
}

class WithdrawLayer : public BaseTouchLayer, public engine::extension::EditBoxDelegate {
 public:
  static constexpr int kTag = 232;
  static constexpr int kZOrder = 890;
  static constexpr int kAmountBoxTag = 241;
  /// One step of the plus and minus buttons, and the smallest amount sold.
  static constexpr int64_t kStep = 10000;
  static constexpr int64_t kMinimum = 10000;
  /// Node names of the buttons.
  static constexpr const char* kPlusName = "plus";
  static constexpr const char* kMinusName = "minus";
  static constexpr const char* kSellName = "sell";

  /// The popup (tag 232, z order 890; not added).
  static WithdrawLayer* create();

  void onEnter() override;

  /// What the buttons do. sell() removes the popup (do not touch it afterwards).
  void plus();
  void minus();
  void sell();
  /// The return key brings the amount into 0 .. coins.
  void editBoxReturn(engine::extension::EditBox* box) override;

  /// The box's text as a number: its leading decimal digits (after an optional sign), held
  /// within the int64 range; 0 without digits.
  [[nodiscard]] static int64_t parseAmount(const std::string& text);
  /// The amount of the box (0 without a box), held within 0 .. the player's coins.
  [[nodiscard]] int64_t amount() const;

 protected:
  WithdrawLayer() = default;
  bool init() override;

 private:
  void setAmount(int64_t amount);
  [[nodiscard]] static int64_t coins();

  engine::Menu* m_pMenu = nullptr;  // children
  engine::extension::EditBox* m_pAmountBox = nullptr;
  bool m_bBuilt = false;
};
