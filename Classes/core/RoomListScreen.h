// What the lobby scene asks of a room-list screen (the classic and wildcard room lists): the
// lobby's room-list base implements it, so the core reaches it without including the lobby.
// Engine thread only.
#pragma once

class RoomListScreen {
 public:
  virtual ~RoomListScreen() = default;
  /// Turns the screen's rooms back to their resting place (as spelled: the name is the lobby's).
  virtual void doRatateBack() = 0;
};
