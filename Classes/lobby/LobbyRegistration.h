// The lobby's entry in the composition root: its screens, popups and the answers it takes.
#pragma once

class ScreenRegistry;

/// Registers the lobby screens (by screen id), the lobby popups the table opens (by popup id)
/// and the handlers of answers meant for a lobby screen. Called once at start-up.
void registerLobby(ScreenRegistry& registry);
