// The base of the hall and the room lists: every such screen carries the two lobby toolbars.
// Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class ToolbarBottomLayer;

class BaseHallLayer : public engine::Layer {
 public:
  /// Z order of full lobby screens.
  static constexpr int kScreenZOrder = 2;
  /// Where the screen keeps its toolbars: the top one re-tagged 49, the bottom one keeping its
  /// own tag 105; both at z order 50.
  static constexpr int kTopToolbarTag = 49;
  static constexpr int kToolbarZOrder = 50;

  /// Runs the layer's own entering, then adds fresh toolbars (replacing those of an earlier
  /// entering).
  void onEnter() override;

  /// The bottom toolbar (the child tagged 105), or null.
  [[nodiscard]] ToolbarBottomLayer* getBottomToolbar() const;

 protected:
  BaseHallLayer() = default;
};
