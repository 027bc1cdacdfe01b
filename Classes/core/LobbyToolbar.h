// What the lobby scene asks of the bottom toolbar of the current screen (the child tagged 105):
// the toolbar lives in the lobby layer and implements this, so the core reaches it without
// including the lobby. Engine thread only.
#pragma once

class LobbyToolbar {
 public:
  /// Tag of the bottom toolbar under a lobby screen.
  static constexpr int kTag = 105;

  virtual ~LobbyToolbar() = default;
  /// Shows the player's coins as the client state holds them now.
  virtual void refreshCoins() = 0;
  /// Takes the buttons back after a charge (or its failure) ended the wait.
  virtual void enableButtons() = 0;
  /// Refuses taps while a charge order is under way.
  virtual void disableButtons() = 0;
};
