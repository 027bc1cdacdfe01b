// The lobby's top toolbar over the hall and the room lists: the way back, the screen's title,
// the settings popup and the wealth ranking. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class MainScene;

class ToolbarTopLayer : public engine::Layer {
 public:
  static constexpr int kTag = 106;
  static constexpr int kZOrder = 3;
  /// Z order and tag of the settings popup it opens.
  static constexpr int kPopupZOrder = 890;
  static constexpr int kSettingsTag = 233;

  /// A toolbar with z order 3 and tag 106 (the screen re-tags it when adding it). Never null.
  static ToolbarTopLayer* create();
  bool init() override;
  /// Builds the title and the buttons the first time it enters the stage.
  void onEnter() override;

  /// The taps, callable by tests and scripts as a tap calls them.
  void onBack(engine::Ref* sender);
  void onSettings(engine::Ref* sender);
  void onWealthRanking(engine::Ref* sender);

 protected:
  ToolbarTopLayer() = default;

 private:
  /// The tag of the screen the toolbar sits on, 0 without one.
  [[nodiscard]] int screenTag() const;
  /// The lobby scene above the screen, or null.
  [[nodiscard]] MainScene* lobbyScene() const;

  bool m_bBuilt = false;
};
