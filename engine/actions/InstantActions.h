// Instant actions: callbacks, removal, visibility, placement and flipping.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Calls a function. Never null for a non-empty function; an empty one is refused (null).
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(const std::function<void()>& func);
  void update(float t) override;
  [[nodiscard]] CallFunc* clone() const override;
  [[nodiscard]] CallFunc* reverse() const override;

 protected:
  CallFunc() = default;
  bool initWithFunction(const std::function<void()>& func);

 private:
  std::function<void()> func_;
};

/// Calls a function with the target node.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(const std::function<void(Node*)>& func);
  void update(float t) override;
  [[nodiscard]] CallFuncN* clone() const override;
  [[nodiscard]] CallFuncN* reverse() const override;

 protected:
  CallFuncN() = default;
  bool initWithFunction(const std::function<void(Node*)>& func);

 private:
  std::function<void(Node*)> func_;
};

/// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  void update(float t) override;
  [[nodiscard]] RemoveSelf* clone() const override;
  [[nodiscard]] RemoveSelf* reverse() const override;

 protected:
  RemoveSelf() = default;

 private:
  bool cleanup_ = true;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void update(float t) override;
  [[nodiscard]] Show* clone() const override;
  [[nodiscard]] ActionInstant* reverse() const override;  // a Hide

 protected:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void update(float t) override;
  [[nodiscard]] Hide* clone() const override;
  [[nodiscard]] ActionInstant* reverse() const override;  // a Show

 protected:
  Hide() = default;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  void update(float t) override;
  [[nodiscard]] ToggleVisibility* clone() const override;
  [[nodiscard]] ToggleVisibility* reverse() const override;

 protected:
  ToggleVisibility() = default;
};

/// Sets the target's position.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  void update(float t) override;
  [[nodiscard]] Place* clone() const override;
  [[nodiscard]] Place* reverse() const override;

 protected:
  Place() = default;

 private:
  Vec2 position_;
};

/// Implemented by nodes that can be mirrored (sprites); FlipX/FlipY act on them.
class Flippable {
 public:
  virtual ~Flippable() = default;
  virtual void setFlippedX(bool flipped) = 0;
  virtual void setFlippedY(bool flipped) = 0;
  [[nodiscard]] virtual bool isFlippedX() const = 0;
  [[nodiscard]] virtual bool isFlippedY() const = 0;
};

/// Mirrors a Flippable target horizontally; on other nodes it logs a line and does nothing.
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  void update(float t) override;
  [[nodiscard]] FlipX* clone() const override;
  [[nodiscard]] FlipX* reverse() const override;

 protected:
  FlipX() = default;

 private:
  bool flipped_ = false;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  void update(float t) override;
  [[nodiscard]] FlipY* clone() const override;
  [[nodiscard]] FlipY* reverse() const override;

 protected:
  FlipY() = default;

 private:
  bool flipped_ = false;
};

}  // namespace engine
