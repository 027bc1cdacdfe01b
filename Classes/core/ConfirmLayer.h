// The yes/no dialog. Its kind picks the yes button's art and which side is highlighted. While
// it is on the stage it is modal: touches meant for the screens below are taken by it.
// Engine thread only.
#pragma once

#include <string>

#include "core/DialogSupport.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
}

/// Kind of the yes button. A fixed underlying type, so values outside the list (shown as OK)
/// are valid values of the type.
enum ETypeConfirm : int {
  kConfirmPay = 0,
  kConfirmLogout = 1,
  kConfirmOk = 2,  // also every value other than 0, 1 and 3
  kConfirmQuit = 3,
};

class ConfirmLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kTag = 117;
  /// Node names of the two buttons (a host or test finds them by name).
  static constexpr const char* kYesButtonName = "yes";
  static constexpr const char* kNoButtonName = "no";

  /// An empty dialog of `kind` with z order 999 and tag 117 (never null). The caller adds it
  /// and keeps no pointer: the dialog removes itself when a button is pressed.
  static ConfirmLayer* create(ETypeConfirm kind);
  using engine::Layer::init;  // the plain init stays visible beside the kind's
  bool init(ETypeConfirm kind);
  /// Adds the background and makes the dialog modal when it enters the stage.
  void onEnter() override;
  /// Lets the target go: a dialog cleaned up with its screen will run no callback, and a target
  /// that holds the dialog (the lobby scene it hangs on) must not be kept alive by it.
  void cleanup() override;

  /// Builds the text and the two buttons. `target` is retained until the dialog goes; any
  /// callback may be null. Yes calls target->*yes(nullptr, data), No calls target->*no(), each
  /// after the dialog has left its parent.
  void setMessage(const std::string& text, engine::Ref* target, SEL_CallFuncND yes, void* data,
                  SEL_CallFunc no);

  [[nodiscard]] ETypeConfirm getKind() const { return m_eKind; }

  virtual void yesCallback(engine::Ref* sender);
  virtual void noCallback(engine::Ref* sender);

 protected:
  ConfirmLayer() = default;

 private:
  DialogTarget m_oTarget;           // both callbacks and what they run on
  engine::Menu* m_pMenu = nullptr;  // child holding the two buttons; null until setMessage
  ETypeConfirm m_eKind = kConfirmOk;
};
