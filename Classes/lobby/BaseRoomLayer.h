// The base of the four room-list screens: the classic and wildcard room lists (107, 108), which
// frame the room choice of "zone.zvk", and the two match lists (109, 110), which show only a
// picture. Each carries the lobby toolbars. Engine thread only.
#pragma once

#include "core/RoomListScreen.h"
#include "lobby/BaseHallLayer.h"

class BaseRoomLayer : public BaseHallLayer, public RoomListScreen {
 public:
  /// The hall's entering (the toolbars), then the screen's content the first time.
  void onEnter() override;
  /// Nothing to turn back: the rooms stand in a list.
  void doRatateBack() override {}

 protected:
  BaseRoomLayer() = default;
  /// Tags and orders the screen as screen `id`.
  bool initWithId(int id);
  /// Adds what the screen shows under its toolbars; called once.
  virtual void buildContent() = 0;

 private:
  bool m_bBuilt = false;
};

/// The room list of one game kind: loads "zone.zvk" with the kind as the layout root's user data.
class ZoneRoomLayer : public BaseRoomLayer {
 public:
  static constexpr const char* kZoneLayout = "zone.zvk";
  /// The game kind handed to the layout.
  [[nodiscard]] int getGameKind() const { return m_iGameKind; }

 protected:
  ZoneRoomLayer() = default;
  bool initWithKind(int id, int gameKind);
  void buildContent() override;

 private:
  int m_iGameKind = 1;
};

/// The classic room list, screen 107.
class GameJingdianLayer : public ZoneRoomLayer {
 public:
  static GameJingdianLayer* create();

 protected:
  GameJingdianLayer() = default;
};

/// The wildcard room list, screen 108.
class GameLaiziLayer : public ZoneRoomLayer {
 public:
  static GameLaiziLayer* create();

 protected:
  GameLaiziLayer() = default;
};

/// A match list: the picture "notmatch.png" at the centre.
class MatchRoomLayer : public BaseRoomLayer {
 protected:
  MatchRoomLayer() = default;
  void buildContent() override;
};

/// The classic match list, screen 109; no control opens it.
class MatchJingdianLayer : public MatchRoomLayer {
 public:
  static MatchJingdianLayer* create();

 protected:
  MatchJingdianLayer() = default;
};

/// The wildcard match list, screen 110; no control opens it.
class MatchLaiziLayer : public MatchRoomLayer {
 public:
  static MatchLaiziLayer* create();

 protected:
  MatchLaiziLayer() = default;
};
