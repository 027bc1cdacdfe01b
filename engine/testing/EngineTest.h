// The GoogleTest fixture for engine-backed tests: resets every singleton, sets up a view, steps
// time by hand, injects touches and keys, and captures the log.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/device/Device.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/GLView.h"

namespace engine {
class Scene;
}

namespace engine::testing {

/// Seconds per frame that advance() and step() use.
inline constexpr float kFrameSeconds = 1.f / 60.f;

class EngineTest : public ::testing::Test {
 protected:
  /// Resets the singletons, installs the capturing log sink and a 1024 x 768 frame with a
  /// 1024 x 768 fixed-height design.
  void SetUp() override;
  /// Resets the singletons again (the scenes are released) and restores the default log sink.
  void TearDown() override;

  // --- screen ---------------------------------------------------------------------------------
  /// Changes the frame size, keeping the design resolution and policy.
  void setFrameSize(float width, float height);
  void setDesignResolution(float width, float height, ResolutionPolicy policy);

  // --- time -----------------------------------------------------------------------------------
  /// One Director::mainLoop frame of kFrameSeconds.
  void step();
  /// Frames of kFrameSeconds covering `seconds` (rounded to the nearest frame count).
  void advance(float seconds);
  /// Runs `scene` as the first scene and steps one frame so that it has entered.
  void runScene(Scene* scene);

  // --- input (GL design points) ---------------------------------------------------------------
  void tap(const Vec2& point, int touchId = 0);
  void touchBegan(const Vec2& point, int touchId = 0);
  void touchMoved(const Vec2& point, int touchId = 0);
  void touchEnded(const Vec2& point, int touchId = 0);
  void touchCancelled(const Vec2& point, int touchId = 0);
  /// Began at `from`, `moves` evenly spaced moves ending at `to`, then ended at `to`.
  void slide(const Vec2& from, const Vec2& to, int moves = 4, int touchId = 0);
  /// Key pressed then released.
  void press(KeyCode key);
  void keyDown(KeyCode key);
  void keyUp(KeyCode key);

  // --- log ------------------------------------------------------------------------------------
  /// Every line logged since SetUp (or the last clearLog), in order.
  [[nodiscard]] std::vector<std::string> logLines() const;
  /// Whether some line contains `text`.
  [[nodiscard]] bool logContains(const std::string& text) const;
  /// How many lines contain `text`.
  [[nodiscard]] std::size_t logCount(const std::string& text) const;
  void clearLog();

  // --- other recorders ------------------------------------------------------------------------
  // The writable folder and resource root, recorded sounds and device calls are added beside
  // these by the areas that own them.

  // --- files (defined in AssetFixture.cpp) ----------------------------------------------------
  /// A fresh temporary folder of this test, set as FileUtils' writable path (ends with '/').
  [[nodiscard]] const std::string& writablePath() const { return assets_.writablePath; }
  /// A fresh temporary folder of this test, set as FileUtils' only resource root, with no search
  /// paths (ends with '/').
  [[nodiscard]] const std::string& resourceRoot() const { return assets_.resourceRoot; }
  /// Writes `bytes` to `relativePath` under the resource root, creating folders; returns the
  /// full path. Fails the test when the file cannot be written.
  std::string writeResource(const std::string& relativePath, const std::string& bytes);

  // --- audio and device recorders (defined in AssetFixture.cpp) -------------------------------
  /// Every SimpleAudioEngine::playEffect call since SetUp.
  [[nodiscard]] const std::vector<SimpleAudioEngine::EffectPlay>& playedEffects() const;
  /// Every SimpleAudioEngine::playBackgroundMusic file since SetUp.
  [[nodiscard]] const std::vector<std::string>& playedMusic() const;
  /// Every AudioEngine::play2d call since SetUp.
  [[nodiscard]] const std::vector<AudioEngine::Play>& audioPlays() const;
  /// Vibrations, opened URLs and accelerometer switches since SetUp.
  [[nodiscard]] const Device::Record& deviceRecord() const;

 private:
  /// Called by SetUp after the singletons are reset, and by TearDown (removes the folders).
  void setUpAssets();
  void tearDownAssets();

  struct AssetFolders {
    std::string temporaryFolder;  // holds both folders below; removed in TearDown
    std::string writablePath;
    std::string resourceRoot;
  };
  AssetFolders assets_;
};

}  // namespace engine::testing
