// The one place that names every layer: fills the core's registries with the screens, popups
// and answer handlers of the core, the lobby and the table, and joins the lobby's goods popup to
// the table scene (neither layer knows the other).
#pragma once

#include "lobby/ChargeLayer.h"

namespace engine {
class Node;
}

/// Registers everything, once; later calls do nothing. Engine thread, before the application
/// object runs its first scene.
void registerApplication();

/// Where the table form of the goods popup `popup` sends its confirmation: the table scene layer
/// it is shown under, with GameScene::doCharge; nothing when no table scene is above it.
[[nodiscard]] ChargeLayer::STableCharge findTableCharge(engine::Node* popup);
