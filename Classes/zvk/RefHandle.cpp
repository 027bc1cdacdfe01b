// Weak handles on nodes, retaining handles on other engine objects.
#include "zvk/RefHandle.h"

#include <utility>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace zvk {

/// The listener that tells whether its node is still there. Nothing dispatches its event; the
/// dispatcher unregisters it (and clears its node) when the node is cleaned up or destroyed.
/// Counts the handles that share it, so the last one can take it off a node that lives on.
class RefSentinel final : public engine::EventListenerCustom {
 public:
  /// A sentinel registered on `node`, held by one handle. Null when the dispatcher refuses it.
  static RefSentinel* watch(engine::Node* node) {
    auto* sentinel = new RefSentinel(node);
    dispatcher()->addEventListenerWithSceneGraphPriority(sentinel, node);
    if (!sentinel->isRegistered()) {
      sentinel->release();
      return nullptr;
    }
    return sentinel;
  }

  /// Whether its node is still there. Compares addresses only: the node may be gone.
  [[nodiscard]] bool isAlive() const { return isRegistered() && getAssociatedNode() == m_pNode; }
  void addHandle() { ++m_iHandles; }
  /// Warning: the last handle's drop destroys the sentinel.
  void dropHandle() {
    if (--m_iHandles > 0) return;
    if (isRegistered()) dispatcher()->removeEventListener(this);
    release();
  }

 private:
  // Short enough for the string's inline buffer: a layout registers one per named node.
  static constexpr const char* kEventName = "zvk.weakref";

  explicit RefSentinel(const engine::Node* node)
      : engine::EventListenerCustom(kEventName), m_pNode(node) {
    onCustomEvent = [](engine::EventCustom*) {};
  }
  static engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
  }

  const engine::Node* m_pNode;  // never dereferenced: it may be gone
  int m_iHandles = 1;
};

RefHandle::RefHandle(engine::Ref* object) : m_pObject(object) {
  if (object == nullptr) return;
  if (auto* node = dynamic_cast<engine::Node*>(object)) {
    m_pSentinel = RefSentinel::watch(node);
    if (m_pSentinel == nullptr) m_pObject = nullptr;
  } else {
    object->retain();
  }
}

RefHandle::RefHandle(const RefHandle& other)
    : m_pObject(other.m_pObject), m_pSentinel(other.m_pSentinel) {
  if (m_pSentinel != nullptr) {
    m_pSentinel->addHandle();
  } else if (m_pObject != nullptr) {
    m_pObject->retain();
  }
}

RefHandle& RefHandle::operator=(const RefHandle& other) {
  if (this != &other) {
    RefHandle copy(other);
    *this = std::move(copy);
  }
  return *this;
}

RefHandle::RefHandle(RefHandle&& other) noexcept
    : m_pObject(other.m_pObject), m_pSentinel(other.m_pSentinel) {
  other.m_pObject = nullptr;
  other.m_pSentinel = nullptr;
}

RefHandle& RefHandle::operator=(RefHandle&& other) noexcept {
  if (this != &other) {
    reset();
    m_pObject = other.m_pObject;
    m_pSentinel = other.m_pSentinel;
    other.m_pObject = nullptr;
    other.m_pSentinel = nullptr;
  }
  return *this;
}

RefHandle::~RefHandle() { reset(); }

void RefHandle::reset() {
  if (m_pSentinel != nullptr) {
    m_pSentinel->dropHandle();
  } else if (m_pObject != nullptr) {
    m_pObject->release();
  }
  m_pObject = nullptr;
  m_pSentinel = nullptr;
}

engine::Ref* RefHandle::get() const {
  if (m_pSentinel == nullptr) return m_pObject;
  return m_pSentinel->isAlive() ? m_pObject : nullptr;
}

engine::Node* RefHandle::getNode() const { return dynamic_cast<engine::Node*>(get()); }

}  // namespace zvk
