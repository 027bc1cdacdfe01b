// A bottom toolbar for the lobby scene's tests: records what the scene asked of it, in order.
#pragma once

#include <string>
#include <vector>

#include "core/LobbyToolbar.h"
#include "engine/scene/Layer.h"

namespace testing_support {

class FakeToolbar : public engine::Layer, public LobbyToolbar {
 public:
  static FakeToolbar* create() {
    auto* toolbar = new FakeToolbar();
    return engine::autoreleaseIfInitialised(toolbar, toolbar->init());
  }
  void refreshCoins() override { calls.push_back("refresh"); }
  void enableButtons() override { calls.push_back("enable"); }
  void disableButtons() override { calls.push_back("disable"); }

  std::vector<std::string> calls;  ///< "refresh", "enable", "disable"
};

}  // namespace testing_support
