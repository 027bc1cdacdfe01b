// The parts of the table that sit around the cards: the top bar, the players' figures and the
// players' displays (avatars, names, coins, ready signs, chat). The hand flow of the table layer
// drives them only through the three interfaces below, so they can be built and replaced on
// their own. Their implementations are installed once at registration (installTableParts);
// tests install recorders. With nothing installed the table plays without them. Engine thread.
#pragma once

#include <functional>
#include <memory>

#include "core/DataRecords.h"
#include "table/model/TableSeats.h"

class BaseGameLayer;

namespace engine {
class Node;
class Ref;
}  // namespace engine
namespace protocol {
class RGameMessage;
}

/// The mood of an avatar animation.
enum EAvatarType {
  kAvatarNormal = 0,
  kAvatarSmile = 1,
  kAvatarCry = 2,
};

/// The strip along the top of the table, in the phase the table is in. Implemented by the bar
/// node that the table layer adds with tag 406.
class TableBar {
 public:
  virtual ~TableBar() = default;
  /// Right after the bar was added, and when the player is seated.
  virtual void doEnterRoom() = 0;
  /// The player started a game and waits to be matched.
  virtual void doPlayerFinding() = 0;
  /// The player is seated, or the table was reset for the next hand.
  virtual void doPlayerWait() = 0;
  /// Cards were dealt, or a running hand was restored.
  virtual void doPlaying() = 0;
  /// Shows or hides the auto-play button.
  virtual void setRobotEnable(bool enable) = 0;
};

/// The players' figures: the own figure and the short animations over any figure. Each call
/// returns an autoreleased node for the caller to add, or null when its picture is missing.
class TableAvatars {
 public:
  virtual ~TableAvatars() = default;
  /// The own figure before the landlord is known ("boy.png" / "girl.png").
  virtual engine::Node* createSelfSprite(bool male) = 0;
  /// The own figure as landlord or farmer.
  virtual engine::Node* createSelfSprite(bool male, bool landlord) = 0;
  /// A mood animation over the figure of the seat at `position`; it removes itself.
  virtual engine::Node* createAvatarAnimate(bool male, bool landlord, EAvatarType mood,
                                            EPosition position) = 0;
  /// The puff of cloud that covers a figure while it is replaced; it removes itself.
  virtual engine::Node* createAnimateCloud() = 0;
};

/// The players at one table layer: the own figure, name and ready sign, the opponents' avatar
/// items (414 left, 415 right, in the layer's avatar menu) and their names, coins and ready
/// signs (in the layer's player node), the idle animations and the chat display.
class TablePlayers {
 public:
  virtual ~TablePlayers() = default;
  /// When the layer enters the stage: the own figure (tag 408), name (409), ready sign (413).
  virtual void createSelf() = 0;
  /// Starts the idle avatar animations for the layer's life on the stage.
  virtual void initTime() = 0;
  /// Shows / hides the own name and ready sign.
  virtual void updateSelfBeforeStart() = 0;
  virtual void updateSelfBeforeRob() = 0;
  /// An opponent's display for server seat `seat` (0..2, checked by the layer); takes `info`.
  virtual void createOtherPlayer(int seat, std::unique_ptr<SPlayerinfo> info) = 0;
  /// Removes the opponents' displays (seat 0..2).
  virtual void deleteOtherPlayer(int seat) = 0;
  /// The deal: the seat's ready sign goes, its name and coins are hidden.
  virtual void updateOtherPlayerBeforeRob(int seat) = 0;
  /// A chat message the table server relayed.
  virtual void onGameMessage(const protocol::RGameMessage& message) = 0;
  /// The player-info popup: for the player of the tapped avatar item `sender`, or for the own
  /// player when `sender` is null (the own figure was tapped).
  virtual void avatarCallback(engine::Ref* sender) { (void)sender; }
};

/// What is installed. Any member may be empty.
struct TableParts {
  /// Makes the bar node (which must implement TableBar), autoreleased.
  std::function<engine::Node*()> createGameBar;
  /// Makes the players' displays of `layer`, which owns the result for its life.
  std::function<std::unique_ptr<TablePlayers>(BaseGameLayer& layer)> createPlayers;
  /// The figures, shared by every table layer.
  std::shared_ptr<TableAvatars> avatars;
};

/// Replaces what is installed. Layers already built keep their bar and players.
void installTableParts(TableParts parts);
/// What is installed (empty until installTableParts).
[[nodiscard]] const TableParts& getTableParts();
