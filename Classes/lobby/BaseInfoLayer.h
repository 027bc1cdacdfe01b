// The user-info frame: what the four account tabs (login settings, profile, game record, charge
// record) share. Each tab is a screen of its own built on this frame: a full-screen background,
// the tab strip, a back button to the screen that opened the frame, the buttons of tabs 0 to 2
// and the spinner the tabs show while they wait for the lobby server. A tab button swaps the
// shown tab at once, without a slide. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
}

class BaseInfoLayer : public engine::Layer {
 public:
  /// Every tab carries this tag and z order.
  static constexpr int kTag = 115;
  static constexpr int kZOrder = 2;
  /// Tag of the frame's spinner.
  static constexpr int kLoadingTag = 1253;
  /// The tabs, by index.
  static constexpr int kTabLoginSettings = 0;
  static constexpr int kTabProfile = 1;
  static constexpr int kTabGameRecord = 2;
  static constexpr int kTabChargeRecord = 3;

  /// A new tab `tabIndex` (0..3) of a frame opened from the screen tagged `callerId`; null for
  /// another index.
  static BaseInfoLayer* createTab(int tabIndex, int callerId);

  /// Builds the frame, then the tab's own content, from the current account state (again on
  /// every entering of the stage).
  void onEnter() override;

  /// Adds the spinner (scale 0.5, 30 points below the visible centre, z 3, tag 1253).
  void doLoading();
  /// Removes the child tagged 1253 when it is the spinner; nothing otherwise.
  void removeLoading();

  [[nodiscard]] int getCallerId() const { return m_iCallerId; }
  [[nodiscard]] int getTabIndex() const { return m_iTabIndex; }

  /// Runs what a tap on tab `index`'s button does: with the lobby scene as parent and no slide
  /// running, the new tab replaces this one (which is removed with cleanup: do not touch this
  /// tab afterwards).
  void switchToTab(int index);

 protected:
  BaseInfoLayer() = default;
  bool initTab(int callerId, int tabIndex);
  /// Removes every child and builds the frame again (background z 1, tab strip z 2, the menu of
  /// the back and tab buttons z 3).
  void buildFrame();
  /// The tab's content, added after the frame.
  virtual void buildContent() {}

 private:
  int m_iCallerId = 0;  // the screen the back button returns to
  int m_iTabIndex = 0;  // 0..3
};
