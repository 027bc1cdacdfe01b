// The screens the core itself owns: the entry screen (100) and the loading screen (101).
#pragma once

class ScreenRegistry;

/// Registers the entry and loading screens. Called once by the composition root at start-up.
void registerCoreScreens(ScreenRegistry& registry);
