// The base of the game's screen controllers: a component that layouts attach by class name and
// that finds its widgets through the reader of its layout when its owner enters the stage.
#pragma once

#include "zvk/ZVKComponent.h"

namespace zvk {

/// Subclasses override onEnter and onExit, calling these first, and GetClassInfo to return their
/// own `ms_classinfo`; each registers itself by name with ::Register at start-up and offers a
/// static createObject() that returns a new object with reference count 1. Engine thread only.
class ZVKController : public ZVKComponent {
 public:
  ~ZVKController() override;

  /// Runs the engine component's own entering; subclasses add their work after calling it.
  void onEnter() override;
  /// Runs the engine component's own leaving; subclasses call it first, then withdraw what they
  /// started (pending requests through ZVKDirector::cancelHttpRequest).
  void onExit() override;

 protected:
  ZVKController() = default;
};

}  // namespace zvk
