// Intrusive reference counting and the autorelease pool that frees unowned objects at the end
// of each frame. Every engine object that can sit behind a generic pointer derives from Ref.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
/// What an object shares with its weak handles (WeakPtr): whether it is still there. The object
/// holds one count and each handle one, so the block outlives whichever goes last.
struct WeakControl {
  bool alive = true;
  unsigned int holders = 1;

  /// Lets go of one hold; the last holder frees the block.
  void drop() {
    if (--holders == 0) delete this;
  }
};
}  // namespace detail

/// An object with an intrusive reference count, created with a count of 1.
/// Hold one with RefPtr (retaining) or WeakPtr (reads null once the object is destroyed).
/// Not thread-safe: engine objects live on the engine thread.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Inline: every frame retains and releases each stepping action and its target.
  void retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
  }
  /// Drops one reference; deletes the object when the count reaches 0.
  /// Warning: the object may be gone after this call.
  void release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) destroy();
  }
  /// Hands one reference to the current autorelease pool, which releases it when drained
  /// (at the end of the current Director::mainLoop step). Returns this.
  Ref* autorelease();
  [[nodiscard]] unsigned int getReferenceCount() const { return referenceCount_; }

  /// For WeakPtr: the block its handles share, made on first use; one more holder on it. Never
  /// null.
  detail::WeakControl* acquireWeakControl() const;

 protected:
  Ref() = default;

 private:
  /// The last reference went: the weak handles read null, then the object is deleted.
  void destroy();
  /// Tells the weak handles the object is gone; they read null from here on.
  void expireWeakHandles();

  unsigned int referenceCount_ = 1;
  // Where its weak block sits in a table beside the objects (Ref.cpp), 0 for none. An index in
  // the padding after the count rather than a pointer, so an object costs no more memory than
  // before: actions and nodes are many and stepped every frame.
  mutable std::uint32_t weakSlot_ = 0;
};

/// The pool of objects whose release is deferred to the end of the frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();

  void addObject(Ref* object);
  /// Releases every object added so far, in the order they were added. Objects autoreleased
  /// while draining are kept for the next drain.
  void clear();
  [[nodiscard]] bool contains(const Ref* object) const;
  [[nodiscard]] std::size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
  std::vector<Ref*> draining_;  // reused scratch, so a drain allocates nothing in steady state
};

/// The second step of two-step construction: when `initialised`, autoreleases `object` and
/// returns it; otherwise releases it (destroying it) and returns null. Used by create()
/// functions, which can reach their class's protected constructor:
///   auto* node = new Node(); return autoreleaseIfInitialised(node, node->init());
template <typename T>
T* autoreleaseIfInitialised(T* object, bool initialised) {
  if (!initialised) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

/// Two-step construction: allocate T, call init(args...), autorelease on success; on failure
/// destroy it and return null. Needs T's constructor to be public.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  return autoreleaseIfInitialised(object, object->init(static_cast<Args&&>(args)...));
}

}  // namespace engine
