// Weak handles on nodes, retaining handles on other engine objects.
#include "zvk/RefHandle.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace zvk {
namespace {

// Nothing dispatches this name; the listener only records whether its node is still there.
constexpr const char* kSentinelEventName = "zvk.RefHandle.sentinel";

engine::EventListener* makeSentinel(engine::Node* node) {
  engine::EventListenerCustom* sentinel =
      engine::EventListenerCustom::create(kSentinelEventName, [](engine::EventCustom*) {});
  if (sentinel == nullptr) return nullptr;
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      sentinel, node);
  sentinel->retain();
  return sentinel;
}

}  // namespace

RefHandle::RefHandle(engine::Ref* object) : m_pObject(object) {
  if (object == nullptr) return;
  if (auto* node = dynamic_cast<engine::Node*>(object)) {
    m_pSentinel = makeSentinel(node);
    if (m_pSentinel == nullptr) m_pObject = nullptr;
  } else {
    object->retain();
  }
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
    // Still registered means the node lives: take the sentinel off it so nodes do not collect
    // listeners of readers that are gone.
    if (m_pSentinel->isRegistered()) {
      engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pSentinel);
    }
    m_pSentinel->release();
  } else if (m_pObject != nullptr) {
    m_pObject->release();
  }
  m_pObject = nullptr;
  m_pSentinel = nullptr;
}

engine::Ref* RefHandle::get() const {
  if (m_pSentinel == nullptr) return m_pObject;
  // The dispatcher clears the association when it drops the listener for its node.
  if (!m_pSentinel->isRegistered() || m_pSentinel->getAssociatedNode() != m_pObject) return nullptr;
  return m_pObject;
}

engine::Node* RefHandle::getNode() const { return dynamic_cast<engine::Node*>(get()); }

}  // namespace zvk
