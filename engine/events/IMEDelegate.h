// The text-input delegate: what an object that can take typed text offers the input method.
// Headless there is no input method, so nothing calls these; sprites that take the interface as
// a second base keep the defaults. Engine thread only.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// Where the on-screen keyboard is and how long it takes to move, for the keyboard hooks.
struct IMEKeyboardNotificationInfo {
  Rect begin;  // design points, GL coordinates
  Rect end;
  float duration = 0.f;  // seconds
};

/// An empty base: every operation has a default that takes no text and attaches to nothing, so
/// a class overrides only what it uses.
class IMEDelegate {
 public:
  virtual ~IMEDelegate() = default;

  /// Asks the input method to send typed text here; false: no input method took it (the default,
  /// and always so headless).
  virtual bool attachWithIME() { return false; }
  /// Stops receiving typed text; false when it was not attached.
  virtual bool detachWithIME() { return false; }
  /// Whether it may start or stop taking text now (default no).
  virtual bool canAttachWithIME() { return false; }
  virtual bool canDetachWithIME() { return false; }
  /// After attaching or detaching (default nothing).
  virtual void didAttachWithIME() {}
  virtual void didDetachWithIME() {}
  /// Typed text (`length` bytes of UTF-8) and the delete key (default ignored).
  virtual void insertText(const char* text, std::size_t length) {
    (void)text;
    (void)length;
  }
  virtual void deleteBackward() {}
  /// The text held so far (default none).
  virtual const std::string& getContentText() {
    static const std::string kNone;
    return kNone;
  }
  /// The on-screen keyboard moves (default nothing).
  virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) { (void)info; }
  virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info) { (void)info; }
  virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) { (void)info; }
  virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info) { (void)info; }

 protected:
  IMEDelegate() = default;
  IMEDelegate(const IMEDelegate&) = default;
  IMEDelegate& operator=(const IMEDelegate&) = default;
};

}  // namespace engine
