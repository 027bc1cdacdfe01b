// The component base of the layout runtime: a layout's "Component" element names a registered
// subclass, and the director's load attaches one object of it to each node that asked, telling
// it which reader loaded the layout. Also the process-wide registry of those classes by name.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "zvk/ClassInfo.h"

namespace zvk {
class ComponentFactory;
class ZVKReader;
}  // namespace zvk

/// Engine thread only. A plain ZVKComponent does nothing; subclasses (zvk::ZVKController) add
/// behaviour in the enter and exit hooks.
class ZVKComponent : public engine::Component {
 public:
  /// The descriptor of the plain component ("ZVKComponent"), registered with the registry itself.
  static ClassInfo ms_classinfo;

  /// A new plain component with no reader; reference count 1, owned by the caller (not
  /// autoreleased). Never null.
  static ZVKComponent* createObject();
  /// A new component of the class registered as `name`; reference count 1, owned by the caller.
  /// Null when no class has that name (an empty name included) or its descriptor has no create
  /// function, or the create function fails.
  static ZVKComponent* createObject(const std::string& name);
  /// Does the work of ::Register: false with a log line for a null `info` or a taken name.
  static bool Register(ClassInfo* info);
  /// The registered descriptor for `name`, or null. Silent on a miss.
  [[nodiscard]] static const ClassInfo* findClassInfoOrNull(const std::string& name);

  /// Withdraws the director's pending HTTP requests whose target is this component, so a late
  /// reply never reaches a destroyed controller: those sent with the component as a typed
  /// target (whatever its class and bases), and those sent with its own address as an opaque
  /// one.
  ~ZVKComponent() override;

  /// The descriptor of this object's class; subclasses return their own `ms_classinfo`.
  [[nodiscard]] virtual const ClassInfo* GetClassInfo() const;

  /// The reader of the layout that created this component, or null until the loader sets it.
  /// Not retained: the layout's clean-up node keeps the reader alive while the layout's root
  /// lives, so use it only while the owner is in that layout.
  [[nodiscard]] zvk::ZVKReader* getReader() const { return m_pReader; }
  void setReader(zvk::ZVKReader* reader) { m_pReader = reader; }

 protected:
  ZVKComponent() = default;

 private:
  zvk::ZVKReader* m_pReader = nullptr;  // not retained (see getReader)
};

namespace zvk {

/// The registry seen through the reader's factory seam: createComponent(name, reader) makes a
/// ZVKComponent::createObject(name), named after its class and told its reader. Process-wide;
/// lives as long as the process. Engine thread only.
[[nodiscard]] ComponentFactory& getComponentRegistry();

}  // namespace zvk
