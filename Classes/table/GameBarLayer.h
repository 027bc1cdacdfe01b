// The strip along the top of the table (tag 406, z 860 on the table layer): it loads
// "layout/game_top.zvk" when it enters the stage and forwards the table's phases to the layout's
// controller, which shows or hides the auto-play and chat buttons. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"
#include "table/TableParts.h"

class GameTopController;

class GameBarLayer : public engine::Layer, public TableBar {
 public:
  static constexpr const char* kLayout = "layout/game_top.zvk";

  /// The empty bar; autoreleased.
  static GameBarLayer* create();
  /// Loads the layout (once) and takes its controller.
  void onEnter() override;

  void doEnterRoom() override;
  void doPlayerFinding() override;
  void doPlayerWait() override;
  void doPlaying() override;
  void setRobotEnable(bool enable) override;

  /// The controller of the loaded layout, or null (before the bar entered the stage, or when
  /// the layout or its controller is missing).
  [[nodiscard]] GameTopController* getController() const { return m_pController; }

 protected:
  GameBarLayer() = default;
  ~GameBarLayer() override;

 private:
  GameTopController* m_pController = nullptr;  // owned by the layout's root node
  bool m_bLoaded = false;
};
