// The table's entry in the composition root.
#pragma once

class ScreenRegistry;

/// Registers what the table offers to the other layers. Called once at start-up.
void registerTable(ScreenRegistry& registry);
