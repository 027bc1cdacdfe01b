// The goods popup: a panel at the bottom right with the coin packs of the client state. A tap
// on a pack asks for a payment confirmation whose yes starts the charge order: in the lobby the
// lobby scene's (MainScene::doCharge), at the table the table scene's. Modal while it is shown;
// a tap outside the panel closes it. Engine thread only.
//
// The lobby does not know the table, so the table form finds its scene through a hook the
// composition root installs (setTableCharge).
#pragma once

#include <functional>

#include "core/BaseTouchLayer.h"
#include "core/DialogSupport.h"

namespace engine {
class Menu;
}

class ChargeLayer : public BaseTouchLayer {
 public:
  static constexpr int kTag = 231;
  static constexpr int kZOrder = 890;
  /// Name of each pack button: "good" followed by its key.
  static constexpr const char* kButtonPrefix = "good";
  /// Origins left of this x put the goods menu further left.
  static constexpr float kOriginSplitX = 512.f;

  /// Where the table form's confirmation goes: the table scene layer above the popup, with the
  /// charge action to run on it (called with the pack's key as dialog::valueData).
  struct STableCharge {
    engine::Node* scene = nullptr;  ///< null: no table scene above the popup
    SEL_CallFuncND action = nullptr;
  };
  using TableChargeFinder = std::function<STableCharge(engine::Node* popup)>;
  /// Installs how the table form finds its scene (empty: it finds none). Engine thread, at
  /// start-up.
  static void setTableCharge(TableChargeFinder finder);

  /// The lobby form, grown from the button at `origin` (tag 231, z order 890; not added).
  static ChargeLayer* create(const engine::Vec2& origin);
  /// The table form.
  static ChargeLayer* createFromGame(const engine::Vec2& origin);

  /// Builds the arrow, the panel, the pack buttons and the modal mode.
  void onEnter() override;
  /// What a tap on the pack under `key` does: the confirmation on the scene layer above, then
  /// the popup removes itself (do not touch it afterwards). A key without a pack, or no scene
  /// layer above, does nothing further (logged).
  void buy(int key);

  [[nodiscard]] bool isFromTable() const { return m_bFromTable; }
  [[nodiscard]] const engine::Vec2& getOrigin() const { return m_oOrigin; }
  [[nodiscard]] engine::Menu* getGoodsMenu() const { return m_pGoodsMenu; }

 protected:
  ChargeLayer() = default;
  bool initWithOrigin(const engine::Vec2& origin, bool fromTable);

 private:
  engine::Vec2 m_oOrigin;  // the button that opened the popup
  bool m_bFromTable = false;
  engine::Menu* m_pGoodsMenu = nullptr;  // a child
  bool m_bBuilt = false;                 // onEnter has built the content
};
