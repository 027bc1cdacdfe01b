// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() { expireWeakHandles(); }

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain of a released object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release of a released object");
  if (--referenceCount_ == 0) {
    // Before the destructors run, so no weak handle reaches a half-destroyed object.
    expireWeakHandles();
    delete this;
  }
}

detail::WeakControl* Ref::acquireWeakControl() const {
  if (weakControl_ == nullptr) weakControl_ = new detail::WeakControl();
  ++weakControl_->holders;
  return weakControl_;
}

void Ref::expireWeakHandles() {
  if (weakControl_ == nullptr) return;
  weakControl_->alive = false;
  weakControl_->drop();
  weakControl_ = nullptr;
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
