// The fixture of the table-view tests: a screen test (running scene, recording host bridge,
// captured log) with every frame the card views and effects draw, a tap clock the test moves by
// hand, empty analytics and a fresh client state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/table/HandWorkload.h"
#include "core/DataManager.h"
#include "platform/analytics/MtaServiceCC.h"
#include "table/CardSprite.h"
#include "tests/core/support/ScreenFixture.h"

namespace table_views_test {

class ViewTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DataManager::purgeDataManager();
    Tencent::MtaServiceCC::clearRecordedCalls();
    table_workloads::cacheTableViewFrames();
    s_nowMillis = 1'000'000;
    CardSprite::setTapClock([] { return s_nowMillis; });
    clearLog();
  }
  void TearDown() override {
    CardSprite::setTapClock(nullptr);
    DataManager::purgeDataManager();
    ScreenTest::TearDown();
  }

  /// Removes a cached frame, as if the atlases lacked it.
  static void dropFrame(const std::string& name) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
  }

  /// Adds `node` to the scene, takes it off the stage (no cleanup) and adds it again, as a layer
  /// that moves it would.
  void enterTwice(engine::Node* node) {
    node->retain();
    scene_->addChild(node);
    node->removeFromParentAndCleanup(false);
    scene_->addChild(node);
    node->release();
  }

  /// Whether the host was asked to close the table connection, and how often.
  [[nodiscard]] int roomQuits() const {
    const std::vector<std::string> lines = bridge_->getLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "disconnectRoom"));
  }

  /// The child of `parent` with `tag` as a sprite, or null.
  static engine::Sprite* spriteByTag(const engine::Node* parent, int tag) {
    return dynamic_cast<engine::Sprite*>(parent->getChildByTag(tag));
  }

  /// The one child sprite of `parent` showing `frame`, or null when none or several do.
  static engine::Sprite* pictureOf(const engine::Node* parent, const std::string& frame) {
    engine::Sprite* found = nullptr;
    for (engine::Node* child : parent->getChildren()) {
      if (!shows(child, frame)) continue;
      if (found != nullptr) return nullptr;
      found = static_cast<engine::Sprite*>(child);
    }
    return found;
  }

  static inline int64_t s_nowMillis = 0;
};

}  // namespace table_views_test
