// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {
namespace {

// The weak blocks of the objects that have weak handles, by slot; slot 0 is never used. Engine
// thread only, like the handles; never destroyed, since objects may outlive static destruction.
struct WeakSlots {
  std::vector<detail::WeakControl*> blocks{nullptr};
  std::vector<std::uint32_t> free;  // slots whose object has gone
};

WeakSlots& weakSlots() {
  static auto* slots = new WeakSlots();
  return *slots;
}

}  // namespace

Ref::~Ref() { expireWeakHandles(); }

void Ref::destroy() {
  // Before the destructors run, so no weak handle reaches a half-destroyed object.
  expireWeakHandles();
  delete this;
}

detail::WeakControl* Ref::acquireWeakControl() const {
  WeakSlots& slots = weakSlots();
  if (weakSlot_ == 0) {
    if (slots.free.empty()) {
      slots.blocks.push_back(nullptr);
      weakSlot_ = static_cast<std::uint32_t>(slots.blocks.size() - 1);
    } else {
      weakSlot_ = slots.free.back();
      slots.free.pop_back();
    }
    slots.blocks[weakSlot_] = new detail::WeakControl();
  }
  detail::WeakControl* block = slots.blocks[weakSlot_];
  ++block->holders;
  return block;
}

void Ref::expireWeakHandles() {
  if (weakSlot_ == 0) return;
  WeakSlots& slots = weakSlots();
  detail::WeakControl* block = slots.blocks[weakSlot_];
  slots.blocks[weakSlot_] = nullptr;
  slots.free.push_back(weakSlot_);
  weakSlot_ = 0;
  block->alive = false;
  block->drop();
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
  draining_.swap(objects_);
  for (Ref* object : draining_) object->release();
  draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
