// The daily-gift popup: seven day slots with the amounts the lobby server announced, the days
// reached marked, and an OK that adds today's amount to the shown coins and claims the gift
// (MGainGiftReq). The added coins are provisional: the next coin count the server sends replaces
// the whole count. Modal while it is shown. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"
#include "zvk/RefHandle.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class ToolbarBottomLayer;

class UserDailyGift : public engine::Layer {
 public:
  static constexpr int kTag = 116;
  static constexpr int kZOrder = 999;
  static constexpr int kDayCount = 7;
  /// Tags of the slot pictures on the panel: day d (1..7) is kSlotTagBase + d - 1.
  static constexpr int kSlotTagBase = 300;

  /// The popup with tag 116 and z order 999, keeping `toolbar` (null allowed) to refresh its
  /// coins on OK. The toolbar is watched, not held: one that goes first is simply not refreshed.
  static UserDailyGift* create(ToolbarBottomLayer* toolbar);
  using engine::Layer::init;
  bool init(ToolbarBottomLayer* toolbar);
  /// Makes the popup modal and builds the panel and the slots the first time.
  void onEnter() override;

  /// OK: clears the waiting gift, adds the gift to the own coins, refreshes the toolbar, removes
  /// the popup and sends the claim. May free this popup.
  void onOk(engine::Ref* sender);

  /// The coins OK adds: the amount of day `days` (of day 7 beyond), 0 before the slots are built.
  [[nodiscard]] int getGiftAmount() const { return m_iGiftAmount; }
  /// The panel, or null before the popup has entered the stage.
  [[nodiscard]] engine::Sprite* getPanel() const { return m_pPanel; }

  /// Where slot `index` (0..6) stands on a panel of `width` x `height` whole points: four in
  /// the first row, three in the second.
  [[nodiscard]] static engine::Vec2 slotPosition(int index, int width, int height);

 protected:
  UserDailyGift() = default;

 private:
  void buildSlot(int index, int reachedDays, int amount);

  engine::Menu* m_pMenu = nullptr;     // on the panel
  engine::Sprite* m_pPanel = nullptr;  // child
  int m_iGiftAmount = 0;
  zvk::RefHandle m_oToolbar;  // a ToolbarBottomLayer, or empty
  bool m_bBuilt = false;
};
