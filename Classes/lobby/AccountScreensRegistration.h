// The registration of the lobby's account and offer screens: activities, the user-info tabs,
// rankings, the inbox, and the goods and sell-coins popups, with the answers they take.
#pragma once

class ScreenRegistry;

/// Registers screens 111, 115, 120, 123 and 126, popups 231 and 232, and the handlers of the
/// lobby answers and host results meant for those screens. Called by registerLobby.
void registerAccountScreens(ScreenRegistry& registry);
