// The help screen (screen 112): five page buttons beside a content panel, of which only the
// first page, the game rules, has content; back returns to the screen that first opened help.
// Engine thread only.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class HelpLayer : public engine::Layer {
 public:
  static constexpr int kTag = 112;
  static constexpr int kPageCount = 5;
  static constexpr int kPageRules = 0;
  /// Z order of the rules' scroll view.
  static constexpr int kContentZOrder = 12;

  /// Help on `page` (0..4; others are taken as 0), returning to `callerId`. z order 2, tag 112.
  static HelpLayer* create(int callerId, int page);
  using engine::Layer::init;
  bool init(int callerId, int page);
  /// Builds the screen the first time it enters the stage.
  void onEnter() override;

  /// The taps, callable by tests and scripts as a tap calls them.
  void onBack(engine::Ref* sender);
  /// A page button: help for its page (its user data) replaces this screen, without a slide.
  void onPage(engine::Ref* sender);

  /// The pages' builders; only the rules build anything.
  void createHelpRules();
  void createHelpMatch() {}
  void createHelpCoin() {}
  void createHelpAbout() {}
  void createHelpFeedback() {}

  [[nodiscard]] int getCallerId() const { return m_iCallerId; }
  [[nodiscard]] int getPage() const { return m_iPage; }
  /// The text of the rules page.
  [[nodiscard]] static std::string rulesText();

 protected:
  HelpLayer() = default;

 private:
  void buildPage();

  int m_iCallerId = 0;
  int m_iPage = kPageRules;
  engine::Sprite* m_pContentPanel = nullptr;  // child
  bool m_bBuilt = false;
};
