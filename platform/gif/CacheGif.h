// The animated GIF sprite of the GIF sprite kit: every frame decoded up front into its own
// texture, then played in a loop by the frame loop. Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "platform/gif/GifDecoder.h"

namespace platform {

/// A sprite that shows the frames of a GIF file in turn, each for its own delay, looping for as
/// long as the sprite is on stage (it pauses off stage, as every node's updates do). Its content
/// size is the GIF's picture size.
class CacheGif : public engine::Sprite {
 public:
  /// The animated sprite of a GIF file found through the engine's file search paths. Never null:
  /// a file that is missing, damaged, truncated or over a limit gives an empty sprite (no frames,
  /// 0 x 0) and exactly one log line naming the file and the reason; check hasFrames().
  static CacheGif* create(const std::string& fileName);

  /// Loads the file into this sprite. False with one log line (the sprite left as it was) on the
  /// failures above.
  bool initWithGifFile(const std::string& fileName);
  /// The same from bytes in memory; `sourceName` names them in the log line.
  bool initWithGifData(const uint8_t* data, std::size_t size, const std::string& sourceName);

  [[nodiscard]] bool hasFrames() const { return !textures_.empty(); }
  [[nodiscard]] int getFrameCount() const { return static_cast<int>(textures_.size()); }
  /// The frame shown now, 0-based; 0 for an empty sprite.
  [[nodiscard]] int getCurrentFrame() const { return current_; }
  /// Seconds frame `index` stays up; 0 out of range.
  [[nodiscard]] float getFrameDelay(int index) const;
  /// Seconds of one pass through every frame.
  [[nodiscard]] float getDuration() const { return duration_; }
  /// The texture of frame `index`, or null out of range.
  [[nodiscard]] engine::Texture2D* getFrameTexture(int index) const;
  /// The file the frames came from ("" for data or an empty sprite).
  [[nodiscard]] const std::string& getFileName() const { return fileName_; }

  /// Advances the animation by `delta` seconds (called by the frame loop).
  void update(float delta) override;

  /// The limits every load checks (engine thread). resetLimits restores the defaults.
  static void setLimits(const GifLimits& limits);
  [[nodiscard]] static const GifLimits& getLimits();
  static void resetLimits();

 protected:
  CacheGif() = default;

 private:
  void showFrame(int index);

  engine::Vector<engine::Texture2D*> textures_;
  std::vector<float> delays_;  // seconds, one per frame
  float duration_ = 0.f;
  int current_ = 0;
  float elapsed_ = 0.f;  // seconds the current frame has been up
  std::string fileName_;
};

}  // namespace platform
