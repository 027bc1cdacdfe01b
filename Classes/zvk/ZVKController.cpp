// The controller base: only the engine component's own entering and leaving.
#include "zvk/ZVKController.h"

namespace zvk {

ZVKController::~ZVKController() = default;

void ZVKController::onEnter() {
  ZVKComponent::onEnter();
}

void ZVKController::onExit() {
  ZVKComponent::onExit();
}

}  // namespace zvk
