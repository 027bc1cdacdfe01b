// What the message box and the yes/no dialog share: the member-function callbacks they hold,
// with the target kept alive for as long as a callback may still run, and the pieces of their
// content (background, text, buttons). Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

/// A callback with a node and an opaque data pointer (the dialogs call it with no node).
using SEL_CallFuncND = void (engine::Ref::*)(engine::Node*, void*);
/// A callback without arguments.
using SEL_CallFunc = void (engine::Ref::*)();

/// A target with the callbacks a dialog may run on it. The target is retained from set() until
/// the holder is cleared or destroyed, so a screen that goes away while its dialog is shown
/// cannot leave the dialog calling into freed memory. Move-only.
class DialogTarget {
 public:
  DialogTarget() = default;
  DialogTarget(const DialogTarget&) = delete;
  DialogTarget& operator=(const DialogTarget&) = delete;
  DialogTarget(DialogTarget&& other) noexcept;
  DialogTarget& operator=(DialogTarget&& other) noexcept;
  /// Releases the target.
  ~DialogTarget();

  /// Holds `target` (retained; null allowed) with its callbacks (any may be null), dropping
  /// what was held before.
  void set(engine::Ref* target, SEL_CallFuncND withData, void* data, SEL_CallFunc withoutData);
  /// Moves everything out, leaving this holder empty: the press handlers take the callback out
  /// before the dialog removes itself.
  [[nodiscard]] DialogTarget take();
  /// Calls the data callback on the target with no node and the data pointer, when both the
  /// target and that callback are set. The callback may free the caller; the target stays
  /// alive until this holder goes.
  void runWithData() const;
  /// Calls the callback without arguments, when both it and the target are set.
  void runWithoutData() const;
  [[nodiscard]] engine::Ref* getTarget() const { return m_pTarget; }

 private:
  void clear();

  engine::RefPtr<engine::Ref> m_pTarget;
  SEL_CallFuncND m_pWithData = nullptr;
  void* m_pData = nullptr;
  SEL_CallFunc m_pWithoutData = nullptr;
};

namespace dialog {

/// The data pointer of a callback that carries a number itself (a coin pack's key, an amount),
/// and the number back. Nothing is pointed to.
[[nodiscard]] inline void* valueData(std::uintptr_t value) { return reinterpret_cast<void*>(value); }
[[nodiscard]] inline std::uintptr_t dataValue(const void* data) { return reinterpret_cast<std::uintptr_t>(data); }

/// The point at `offset` from the centre of the visible area.
[[nodiscard]] engine::Vec2 fromCentre(float offsetX, float offsetY);
/// Adds the dialog background (frame "message_bk.png") to `dialog` at centre + (0, 30), z 1.
void addBackground(engine::Node* dialog);
/// Adds `text` as the dialog's message to `dialog`: a TTF label in the Chinese font, size 32,
/// centred in a 580 x 140 box, colour (84, 41, 13), at centre + (0, 80), z 2.
void addMessage(engine::Node* dialog, const std::string& text);
/// A button of two sprite frames (normal, pressed). Never null: a missing frame gives an empty
/// picture and a log line from the engine.
[[nodiscard]] engine::MenuItemSprite* createButton(const std::string& normalFrame,
                                                    const std::string& pressedFrame,
                                                    const engine::MenuItem::Callback& callback);

}  // namespace dialog
