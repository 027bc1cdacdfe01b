// The one place that names every layer: fills the core's registries with the screens, popups
// and answer handlers of the core, the lobby and the table.
#pragma once

/// Registers everything, once; later calls do nothing. Engine thread, before the application
/// object runs its first scene.
void registerApplication();
