// Internal to engine/ui and engine/extension: keeps an object alive for the length of a scope in
// which user callbacks may remove (and so release) it.
#pragma once

#include "engine/base/Ref.h"

namespace engine::ui::detail {

class RetainGuard {
 public:
  explicit RetainGuard(Ref* object) : object_(object) { object_->retain(); }
  ~RetainGuard() { object_->release(); }
  RetainGuard(const RetainGuard&) = delete;
  RetainGuard& operator=(const RetainGuard&) = delete;

 private:
  Ref* object_;
};

}  // namespace engine::ui::detail
