// A player for the table server's loopback tests: logs in as a new guest at the lobby (and
// stays logged in, as the real client does), connects to a room's table port, enters, and plays
// the hand with the rule library's hints, recording every envelope it receives. One thread per
// player; nothing is shared between players.
#pragma once

#include "devserver/client/LobbyClient.h"
#include "devserver/client/TableClient.h"

#include "table/model/OwnHand.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devserver_test {

class ScriptedPlayer {
 public:
  using W = protocol::RMessageWrapper;
  /// Decides a call (robbing: somebody has called) for the player at `seat`.
  using CallPolicy = std::function<bool(int seat, bool robbing)>;
  /// Runs instead of the hint play on the player's turn; returns false to play by the hints.
  using TurnHook = std::function<bool(ScriptedPlayer& player, bool leads)>;

  /// A guest login at `lobbyPort`; false (with a test failure) when it fails.
  bool login(uint16_t lobbyPort);
  /// Connects to a table port and sends REnterRequest for `roomId`.
  bool enter(uint16_t tablePort, int roomId, int dubo = 1);
  /// Handles envelopes until RCardEndResult (true) or until none comes within `quiet` (false).
  bool playHand(devserver::Milliseconds quiet = devserver::Milliseconds(5000));
  /// Handles one envelope: follows the hand and answers when it is this seat's turn.
  void handle(const W& envelope);
  /// Handles envelopes up to and including the next one of `kind`, which it returns; nullopt
  /// when none comes within `quiet`.
  std::optional<W> handleUntil(W::RMessageType kind,
                               devserver::Milliseconds quiet = devserver::Milliseconds(5000));

  /// Plays by the hints: the lowest card when leading, else the first candidate that beats the
  /// trick, else a pass.
  void playByHints(bool leads);
  /// The cards the hints would play (empty: a pass).
  [[nodiscard]] std::vector<int> hintPlay(bool leads) const;
  /// The coins the lobby reports in a fresh login with this guest's credential.
  [[nodiscard]] int64_t coinsAtLobby(uint16_t lobbyPort, int64_t* runCount = nullptr) const;
  /// Names of the kinds received, in order.
  [[nodiscard]] std::vector<std::string> kinds() const;
  /// The last envelope of `kind` received (a default one when none came).
  [[nodiscard]] const W& last(W::RMessageType kind) const;
  /// Cards the hand holds, in slot order.
  [[nodiscard]] std::vector<int> cards() const;

  devserver::LobbyClient lobby;
  devserver::TableClient table;
  int64_t userId = 0;
  std::string credential;
  int seat = -1;
  int tableId = 0;
  OwnHand hand;
  std::vector<int> trick;  ///< the play to beat; empty when the next turn leads
  int trickSeat = -1;
  std::array<int, 3> counts{};  ///< cards each seat holds, as the counters show them
  bool somebodyCalled = false;
  /// The server plays for this seat (asked for, or its own RRobotNotify came): the player
  /// follows the hand and answers nothing.
  bool autoPlay = false;
  bool ended = false;
  std::vector<W> received;
  CallPolicy callPolicy = [](int seat, bool) { return seat == 0; };
  TurnHook onTurn;

 private:
  void resume(const protocol::RReconnectResult& state);
  void answerCall();
  void takeTurn(bool leads);
};

}  // namespace devserver_test
