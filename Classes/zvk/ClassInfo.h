// What the layout runtime knows about a component class that layouts may name: its class name and
// how to make one. Each registrable class keeps one static descriptor and registers it by an
// explicit call at start-up (no static initialiser that a static link could drop).
#pragma once

#include <string>
#include <utility>  // std::move of the class name

class ZVKComponent;

/// Makes a new component of one class: reference count 1, owned by the caller, reader unset.
using ZVKComponentCreateFn = ZVKComponent* (*)();

/// Describes one registrable class. The registry keeps a pointer to it, so it must outlive every
/// lookup: in practice each class's static `ms_classinfo`.
class ClassInfo {
 public:
  ClassInfo(std::string className, ZVKComponentCreateFn createFn)
      : m_sClassName(std::move(className)), m_pCreateFn(createFn) {}
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;
  virtual ~ClassInfo() = default;

  [[nodiscard]] const std::string& getClassName() const { return m_sClassName; }
  /// May be null: the registry then makes nothing for this name.
  [[nodiscard]] ZVKComponentCreateFn getCreateFn() const { return m_pCreateFn; }

 private:
  std::string m_sClassName;  // the name layouts use in "Component" elements
  ZVKComponentCreateFn m_pCreateFn = nullptr;
};

/// Enters `info` into the process-wide class registry under its class name (forwards to
/// ZVKComponent::Register). Returns false with a log line, registering nothing, for a null
/// `info` or a name that is already registered (the first registration of a name stays).
/// Not owned: `info` must live as long as the process. Engine thread (start-up) only.
bool Register(ClassInfo* info);
