// The component base and the registry of component classes by name.
#include "zvk/ZVKComponent.h"

#include <map>

#include "engine/base/Log.h"
#include "zvk/ComponentFactory.h"
#include "zvk/ZVKDirector.h"

namespace {

constexpr const char* kPlainComponentName = "ZVKComponent";

// Never emptied and never destroyed: descriptors are looked up until the process ends, also
// from static destructors of other files. The plain component is entered on first use, so that
// no static initialiser has to run for it (its key is a literal, so even a registration made
// during static initialisation never reads a descriptor not yet constructed).
std::map<std::string, ClassInfo*>& classRegistry() {
  static auto* registry =
      new std::map<std::string, ClassInfo*>{{kPlainComponentName, &ZVKComponent::ms_classinfo}};
  return *registry;
}

ZVKComponent* createPlainComponent() {
  return ZVKComponent::createObject();
}

// The reader's seam onto the registry.
class RegistryFactory final : public zvk::ComponentFactory {
 public:
  engine::Component* createComponent(const std::string& className,
                                     zvk::ZVKReader* reader) override {
    ZVKComponent* component = ZVKComponent::createObject(className);
    if (component != nullptr) component->setReader(reader);
    return component;
  }
};

}  // namespace

ClassInfo ZVKComponent::ms_classinfo(kPlainComponentName, &createPlainComponent);

bool Register(ClassInfo* info) {
  return ZVKComponent::Register(info);
}

bool ZVKComponent::Register(ClassInfo* info) {
  if (info == nullptr) {
    engine::log("Register: the class info is null; pass the class's static ms_classinfo");
    return false;
  }
  auto inserted = classRegistry().emplace(info->getClassName(), info);
  if (!inserted.second) {
    engine::log(
        "Register: the class name \"%s\" is already registered; the first registration stays",
        info->getClassName().c_str());
    return false;
  }
  return true;
}

const ClassInfo* ZVKComponent::findClassInfoOrNull(const std::string& name) {
  const auto& registry = classRegistry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

ZVKComponent* ZVKComponent::createObject() {
  auto* component = new ZVKComponent();
  component->init();
  return component;
}

ZVKComponent* ZVKComponent::createObject(const std::string& name) {
  const ClassInfo* info = findClassInfoOrNull(name);
  if (info == nullptr || info->getCreateFn() == nullptr) return nullptr;
  return info->getCreateFn()();
}

ZVKComponent::~ZVKComponent() {
  // Only when the director exists: destroying a component must not start the network services.
  if (zvk::ZVKDirector* director = zvk::ZVKDirector::getInstanceOrNull())
    director->cancelHttpRequest(this);
}

const ClassInfo* ZVKComponent::GetClassInfo() const {
  return &ZVKComponent::ms_classinfo;
}

namespace zvk {

ComponentFactory& getComponentRegistry() {
  static RegistryFactory factory;  // stateless, so its destruction at exit is harmless
  return factory;
}

}  // namespace zvk
