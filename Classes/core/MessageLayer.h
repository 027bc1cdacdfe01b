// The message box: a text with one OK button, shown over a screen or scene. It takes no
// touches of its own, so the screen beneath stays usable; only its button belongs to it.
// Engine thread only.
#pragma once

#include <string>

#include "core/DialogSupport.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Menu;
class Touch;
}  // namespace engine

class MessageLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kTag = 116;
  /// Node name of the OK button (a host or test finds it by name).
  static constexpr const char* kOkButtonName = "ok";

  /// An empty message box with z order 999 and tag 116 (never null). The caller adds it where
  /// it wants it and keeps no pointer: the box removes itself when OK is pressed.
  static MessageLayer* create();
  bool init() override;
  /// Adds the background when the box enters the stage.
  void onEnter() override;
  /// Lets the target go: a box cleaned up with its screen will run no callback, and a target
  /// that holds the box (the scene it hangs on) must not be kept alive by it.
  void cleanup() override;

  /// Builds the text and the OK button. `target` (retained until the box goes) and `ok` may be
  /// null; with both set, OK calls target->*ok(nullptr, data) after the box has left its parent.
  void setMessage(const std::string& text, engine::Ref* target, SEL_CallFuncND ok, void* data);

  // Kept for screens that bind them; no listener is bound here.
  virtual bool ccTouchBegan0(engine::Touch* touch, engine::Event* event);
  virtual void ccTouchMoved0(engine::Touch* touch, engine::Event* event);
  virtual void ccTouchEnded0(engine::Touch* touch, engine::Event* event);
  virtual void ccTouchCancelled0(engine::Touch* touch, engine::Event* event);

 protected:
  MessageLayer() = default;

 private:
  void okCallback(engine::Ref* sender);

  DialogTarget m_oTarget;           // the OK callback and what it runs on
  engine::Menu* m_pMenu = nullptr;  // child holding the OK button; null until setMessage
};
