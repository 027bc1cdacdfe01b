// A weak handle on an engine object: points at it without retaining it, and reads null once the
// object is destroyed. Engine thread only, like the objects.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Does not keep the object alive; get() gives null from the moment its last reference is
/// released (before its destructors run), so a table or a callback that must not own an object
/// never reaches a destroyed one. The handles of one object share a small block the object
/// makes on first use; a handle costs no listener, no registration and nothing per frame.
template <typename T>
class WeakPtr {
 public:
  WeakPtr() noexcept = default;
  WeakPtr(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  /// A handle on `object` (null reads null).
  WeakPtr(T* object)  // NOLINT(google-explicit-constructor)
      : object_(object), control_(object != nullptr ? object->acquireWeakControl() : nullptr) {}
  WeakPtr(const WeakPtr& other) noexcept : object_(other.object_), control_(other.control_) {
    if (control_ != nullptr) ++control_->holders;
  }
  WeakPtr(WeakPtr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)),
        control_(std::exchange(other.control_, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(const WeakPtr<U>& other) noexcept  // NOLINT(google-explicit-constructor)
      : WeakPtr(other.object_, other.control_) {}
  ~WeakPtr() { reset(); }

  WeakPtr& operator=(const WeakPtr& other) noexcept {
    WeakPtr copy(other);
    swap(copy);
    return *this;
  }
  WeakPtr& operator=(WeakPtr&& other) noexcept {
    WeakPtr taken(std::move(other));
    swap(taken);
    return *this;
  }

  /// The object, or null when none was given or it has been destroyed.
  [[nodiscard]] T* get() const noexcept {
    return control_ != nullptr && control_->alive ? object_ : nullptr;
  }
  /// A retaining handle on the object (empty when it is gone), for code that may drop it.
  [[nodiscard]] RefPtr<T> lock() const { return RefPtr<T>(get()); }
  [[nodiscard]] bool expired() const noexcept { return get() == nullptr; }
  void reset() noexcept {
    if (control_ != nullptr) control_->drop();
    object_ = nullptr;
    control_ = nullptr;
  }
  void swap(WeakPtr& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(control_, other.control_);
  }

 private:
  template <typename U>
  friend class WeakPtr;

  WeakPtr(T* object, detail::WeakControl* control) noexcept : object_(object), control_(control) {
    if (control_ != nullptr) ++control_->holders;
  }

  T* object_ = nullptr;                     // never dereferenced once the block says gone
  detail::WeakControl* control_ = nullptr;  // one hold on the object's block
};

}  // namespace engine
