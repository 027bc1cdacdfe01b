// The table's entry in the composition root.
#pragma once

class ScreenRegistry;

/// Registers what the table offers to the other layers: the table scene the room lists open,
/// the top bar's layout controller, and the parts around the cards (bar, figures, players).
/// Called once at start-up.
void registerTable(ScreenRegistry& registry);

/// Installs the bar, the figures and the players' displays every table layer uses, and
/// registers the bar's controller class with the layout runtime (once).
void installDefaultTableParts();
