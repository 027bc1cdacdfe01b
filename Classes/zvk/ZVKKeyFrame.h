// Key frames of layout animations: one value on a channel's time grid and the engine action
// that reaches it over a segment, with the frame's easing. Engine thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "zvk/ZVKAnimationActions.h"

namespace engine {
class ActionInterval;
class FiniteTimeAction;
}  // namespace engine

namespace zvk {

/// The easing code of a key frame's "easing" name (the names are spelled as layout files spell
/// them, "LINERAR" included); null, absent or unknown texts give 0 (linear).
[[nodiscard]] int easingCodeFromName(const char* name);
/// `action` wrapped in the ease of `code`: 0 and the unnamed codes leave it unchanged, 1 is
/// ZVKEaseInstant. Null stays null.
[[nodiscard]] engine::ActionInterval* applyEasing(int code, engine::ActionInterval* action);

/// The base key frame: an index on the grid and an easing. Subclasses give the actions.
/// Frames are autoreleased on creation; channels retain the ones they hold.
class ZVKKeyFrame : public engine::Ref {
 public:
  /// The base has no action of its own: logs "Need a definition of <getAction> for ZVKKeyFrame"
  /// and gives null.
  [[nodiscard]] virtual engine::FiniteTimeAction* getAction(const std::string& type,
                                                            float duration);
  /// The action of the segment that ends at this frame; `previous` is the frame before it on
  /// the channel (null for the first). The base ignores `previous`.
  [[nodiscard]] virtual engine::FiniteTimeAction* getAction(const std::string& type, float duration,
                                                            const ZVKKeyFrame* previous);
  virtual void setEasingParameter(const std::vector<float>& parameters);
  /// `action` wrapped in this frame's easing, for the kinds whose value is eased; null stays
  /// null, and an action that is not an interval one is returned unchanged.
  [[nodiscard]] virtual engine::FiniteTimeAction* getEasingAction(engine::FiniteTimeAction* action);

  void setFrameIndex(int index) { m_iFrameIndex = index; }
  [[nodiscard]] int getFrameIndex() const { return m_iFrameIndex; }
  void setEasingType(int code) { m_iEasingType = code; }
  [[nodiscard]] int getEasingType() const { return m_iEasingType; }
  [[nodiscard]] const std::vector<float>& getEasingParameter() const { return m_vEasingParameter; }

 protected:
  ZVKKeyFrame() = default;
  /// Whether getEasingAction wraps this kind's actions.
  [[nodiscard]] virtual bool isEased() const { return false; }

 private:
  int m_iFrameIndex = 0;
  int m_iEasingType = 0;
  std::vector<float> m_vEasingParameter;
};

/// Declares create(values...) for a kind: autoreleased, never null.
template <typename Frame, typename... Values>
Frame* createKeyFrame(Values... values) {
  auto* frame = new Frame(values...);
  frame->autorelease();
  return frame;
}

/// "MoveBy": moves by the position; every other move type: moves to it. Eased.
class ActionMoveFrame : public ZVKKeyFrame {
 public:
  static ActionMoveFrame* create(const engine::Vec2& position) {
    return createKeyFrame<ActionMoveFrame>(position);
  }
  explicit ActionMoveFrame(const engine::Vec2& position) : m_position(position) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;
  [[nodiscard]] const engine::Vec2& getPosition() const { return m_position; }

 protected:
  [[nodiscard]] bool isEased() const override { return true; }

 private:
  engine::Vec2 m_position;
};

/// Scales to (x, y) for every scale type. Eased.
class ActionScaleFrame : public ZVKKeyFrame {
 public:
  static ActionScaleFrame* create(float scaleX, float scaleY) {
    return createKeyFrame<ActionScaleFrame>(scaleX, scaleY);
  }
  ActionScaleFrame(float scaleX, float scaleY) : m_fScaleX(scaleX), m_fScaleY(scaleY) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 protected:
  [[nodiscard]] bool isEased() const override { return true; }

 private:
  float m_fScaleX = 1.f;
  float m_fScaleY = 1.f;
};

/// The first frame rotates to its value; later ones rotate by the change from the previous
/// frame's value. Eased.
class ActionRotationFrame : public ZVKKeyFrame {
 public:
  static ActionRotationFrame* create(float rotation) {
    return createKeyFrame<ActionRotationFrame>(rotation);
  }
  explicit ActionRotationFrame(float rotation) : m_fRotation(rotation) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;
  engine::FiniteTimeAction* getAction(const std::string& type, float duration,
                                      const ZVKKeyFrame* previous) override;
  [[nodiscard]] float getRotation() const { return m_fRotation; }

 protected:
  [[nodiscard]] bool isEased() const override { return true; }

 private:
  float m_fRotation = 0.f;
};

/// Fades to the low 8 bits of the opacity (300 gives 44). Eased.
class ActionFadeFrame : public ZVKKeyFrame {
 public:
  static ActionFadeFrame* create(int opacity) { return createKeyFrame<ActionFadeFrame>(opacity); }
  explicit ActionFadeFrame(int opacity) : m_iOpacity(opacity) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 protected:
  [[nodiscard]] bool isEased() const override { return true; }

 private:
  int m_iOpacity = 0;
};

/// Tints to the colour. Eased.
class ActionTintFrame : public ZVKKeyFrame {
 public:
  static ActionTintFrame* create(const engine::Color3B& color) {
    return createKeyFrame<ActionTintFrame>(color);
  }
  explicit ActionTintFrame(const engine::Color3B& color) : m_color(color) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 protected:
  [[nodiscard]] bool isEased() const override { return true; }

 private:
  engine::Color3B m_color;
};

/// A picture of a "Sprite" channel; the channel builds the frame animation from all of them,
/// so the frame gives no action of its own.
class SpriteNodeFrame : public ZVKKeyFrame {
 public:
  static SpriteNodeFrame* create(const std::string& reference) {
    return createKeyFrame<SpriteNodeFrame>(reference);
  }
  explicit SpriteNodeFrame(std::string reference) : m_sReference(std::move(reference)) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;
  [[nodiscard]] const std::string& getReference() const { return m_sReference; }

 private:
  std::string m_sReference;
};

/// Waits the segment, then plays the file once as a sound effect.
class EffectFrame : public ZVKKeyFrame {
 public:
  static EffectFrame* create(const std::string& file) { return createKeyFrame<EffectFrame>(file); }
  explicit EffectFrame(std::string file) : m_sFile(std::move(file)) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 private:
  std::string m_sFile;
};

/// Waits the segment, plays the file once as background music, then waits `duration` seconds
/// (negative taken as 0).
class MusicFrame : public ZVKKeyFrame {
 public:
  static MusicFrame* create(const std::string& file, int duration) {
    return createKeyFrame<MusicFrame>(file, duration);
  }
  MusicFrame(std::string file, int duration) : m_sFile(std::move(file)), m_iDuration(duration) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 private:
  std::string m_sFile;
  int m_iDuration = 0;
};

/// Waits the segment, then a CallbackAction for the name on the manager.
class CallbackFrame : public ZVKKeyFrame {
 public:
  static CallbackFrame* create(const AnimationManagerLink& manager, const std::string& name,
                               const std::string& argument) {
    return createKeyFrame<CallbackFrame>(manager, name, argument);
  }
  CallbackFrame(AnimationManagerLink manager, std::string name, std::string argument)
      : m_manager(std::move(manager)), m_sName(std::move(name)), m_sArgument(std::move(argument)) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 private:
  AnimationManagerLink m_manager;
  std::string m_sName;
  std::string m_sArgument;
};

/// Waits the segment, then shows or hides the node.
class VisibleFrame : public ZVKKeyFrame {
 public:
  static VisibleFrame* create(bool visible) { return createKeyFrame<VisibleFrame>(visible); }
  explicit VisibleFrame(bool visible) : m_bVisible(visible) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 private:
  bool m_bVisible = true;
};

/// Waits the segment, then sets the horizontal and then the vertical flip.
class FlipFrame : public ZVKKeyFrame {
 public:
  static FlipFrame* create(bool flipX, bool flipY) {
    return createKeyFrame<FlipFrame>(flipX, flipY);
  }
  FlipFrame(bool flipX, bool flipY) : m_bFlipX(flipX), m_bFlipY(flipY) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 private:
  bool m_bFlipX = false;
  bool m_bFlipY = false;
};

/// Sets the node's local z order when the segment is over (a ZOrderAction).
class ZOrderFrame : public ZVKKeyFrame {
 public:
  static ZOrderFrame* create(int zOrder) { return createKeyFrame<ZOrderFrame>(zOrder); }
  explicit ZOrderFrame(int zOrder) : m_iZOrder(zOrder) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;

 private:
  int m_iZOrder = 0;
};

/// Progress from the previous frame's percent (0 for the first) to this one over the segment.
class ProgressFrame : public ZVKKeyFrame {
 public:
  static ProgressFrame* create(float percent) { return createKeyFrame<ProgressFrame>(percent); }
  explicit ProgressFrame(float percent) : m_fPercent(percent) {}
  engine::FiniteTimeAction* getAction(const std::string& type, float duration) override;
  engine::FiniteTimeAction* getAction(const std::string& type, float duration,
                                      const ZVKKeyFrame* previous) override;
  [[nodiscard]] float getPercent() const { return m_fPercent; }

 private:
  float m_fPercent = 0.f;
};

}  // namespace zvk
