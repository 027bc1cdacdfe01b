// A named piece of behaviour attached to a node: it follows the node on and off the stage and is
// updated every frame while enabled.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Attached with Node::addComponent, which retains it and sets its owner; released with its
/// owner. Hooks run on the engine thread.
class Component : public Ref {
 public:
  /// An enabled component with an empty name. Never null.
  static Component* create();
  virtual bool init() { return true; }

  [[nodiscard]] const std::string& getName() const { return name_; }
  /// Set the name before adding: a node holds at most one component per name.
  void setName(const std::string& name) { name_ = name; }
  /// The node it is attached to, or null.
  [[nodiscard]] Node* getOwner() const { return owner_; }
  /// Called by Node; not for client code.
  void setOwner(Node* owner) { owner_ = owner; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  /// A disabled component is not updated; its enter and exit hooks still run.
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }

  /// The owner entered the stage (before the owner's children enter).
  virtual void onEnter() {}
  /// The owner left the stage (after the owner's children exit).
  virtual void onExit() {}
  /// Attached to an owner.
  virtual void onAdd() {}
  /// Detached from its owner (also when the owner is destroyed).
  virtual void onRemove() {}
  /// Every frame while the owner's updates run and the component is enabled; `delta` in seconds.
  virtual void update(float /*delta*/) {}

 protected:
  Component() = default;

 private:
  std::string name_;
  Node* owner_ = nullptr;  // not retained: the owner holds the component
  bool enabled_ = true;
};

}  // namespace engine
