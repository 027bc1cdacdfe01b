// The controller of the table's top bar ("layout/game_top.zvk"): finds the clock label and the
// quit, auto-play, settings and chat buttons by name, wires the buttons, ticks the clock every
// second and shows or hides the auto-play and chat buttons by the table's phase. Registered with
// the layout runtime as "GameTopController". Engine thread only.
#pragma once

#include "zvk/ClassInfo.h"
#include "zvk/ZVKController.h"

class BaseGameLayer;

namespace engine {
class Label;
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace engine

class GameTopController : public zvk::ZVKController {
 public:
  static ClassInfo ms_classinfo;
  static constexpr const char* kName = "GameTopController";
  static constexpr const char* kClockKey = "clock";
  static constexpr const char* kQuitText =
      "现在离开会由笨笨的机器人代打哦，输了土豪金可不能怪它哦！";
  /// The settings popup on the layout root.
  static constexpr int kSettingsZ = 890;
  static constexpr int kSettingsTag = 233;

  /// A new controller, reference count 1 (the layout runtime hands it to its node).
  static ZVKComponent* createObject();
  [[nodiscard]] const ClassInfo* GetClassInfo() const override { return &ms_classinfo; }

  ~GameTopController() override;
  /// Finds the nodes, wires the buttons, starts the clock.
  void onEnter() override;
  /// Nothing: the clock stops with its label.
  void onExit() override;

  void doEnterRoom();
  void doPlayerFinding();
  void doPlayerWait();
  void doPlaying();
  void setRobotEnable(bool enable);
  /// The clock label shows the local time as "%02d:%02d".
  void showClock();
  /// The quit confirmation's yes: leaves the table (neither argument is read).
  void quitGame(engine::Node* node, void* data);

  /// The table layer the bar stands on (the layout root's grandparent), or null.
  [[nodiscard]] BaseGameLayer* getTableLayer() const;

 protected:
  GameTopController() = default;

 private:
  void onQuit();
  void onRobot();
  void onOption(engine::Ref* sender);
  void onChat();
  void showChatAndRobot(bool show);

  engine::Label* m_pClockLabel = nullptr;  // nodes of the layout, owned by its root
  engine::ui::Widget* m_pQuitBtn = nullptr;
  engine::ui::Widget* m_pRobotBtn = nullptr;
  engine::ui::Widget* m_pOptionBtn = nullptr;
  engine::ui::Widget* m_pChatBtn = nullptr;
};
