// A retaining handle on an engine object: holds one reference for as long as it points at it.
// Engine thread only, like the objects.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

/// Retains what it points at and releases it when it lets go (reset, reassignment, destruction),
/// so a member or a local that must keep an object alive says so in its type:
///   RefPtr<Texture2D> texture_;   texture_ = texture;   // retains the new, releases the old
///   RefPtr<Node> keepAlive(this);                       // this survives callbacks that drop it
/// Converts to T*, so it reads like the raw pointer it replaces. Assigning the object it
/// already holds changes nothing. A new object's creation reference is taken over with
/// adopt() instead of being retained a second time.
template <typename T>
class RefPtr {
 public:
  RefPtr() noexcept = default;
  RefPtr(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  /// Retains `object` (null holds nothing).
  RefPtr(T* object) : object_(object) {  // NOLINT(google-explicit-constructor)
    if (object_ != nullptr) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}  // NOLINT(google-explicit-constructor)
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  RefPtr(RefPtr<U>&& other) noexcept  // NOLINT(google-explicit-constructor)
      : object_(other.detach()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& other) {
    reset(other.object_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      T* previous = std::exchange(object_, std::exchange(other.object_, nullptr));
      if (previous != nullptr) previous->release();
    }
    return *this;
  }
  RefPtr& operator=(T* object) {
    reset(object);
    return *this;
  }
  RefPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  /// Takes over a reference the caller already owns (such as the creation reference of `new`)
  /// without retaining again.
  [[nodiscard]] static RefPtr adopt(T* object) noexcept {
    RefPtr handle;
    handle.object_ = object;
    return handle;
  }

  /// Holds `object` instead: the new one is retained before the old one is released, so
  /// resetting to the object held (or to one the old one owns) is safe.
  void reset(T* object = nullptr) {
    if (object == object_) return;
    if (object != nullptr) object->retain();
    T* previous = std::exchange(object_, object);
    if (previous != nullptr) previous->release();  // may destroy it
  }
  /// Gives up the reference without releasing it: the caller owns it now.
  [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

  [[nodiscard]] T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  operator T*() const noexcept { return object_; }  // NOLINT(google-explicit-constructor)

 private:
  T* object_ = nullptr;
};

}  // namespace engine
