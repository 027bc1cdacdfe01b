// The table server's choices: the seed of its deals, how long it waits before seating bots,
// how fast bots and auto-played seats act, and how long a player has for a turn.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace devserver {

struct TableSettings {
  using Milliseconds = std::chrono::milliseconds;

  /// --seed: the deals of table t are the same for the same seed. Unset: a random seed, logged.
  std::optional<uint64_t> seed;
  /// --bot-wait: how long a ready player waits for others before bots take the empty seats.
  Milliseconds botWait{1000};
  /// --bot-delay: how long a bot (or a seat the server plays for) takes for each action, so the
  /// clients can follow the table.
  Milliseconds botDelay{1000};
  /// --deal-wait: before the first answer after a deal a bot waits this much more: the clients
  /// show the deal (17 steps of 0.23 s) before they ask seat 0.
  Milliseconds dealWait{4000};
  /// --turn-timeout: a player who has not called, played or passed by then is played for and
  /// put into auto-play. The clients' clocks show 30 s.
  Milliseconds turnTimeout{30000};
  /// The doubling choice's limit (the clients show a 3-second clock); at most turnTimeout.
  Milliseconds doubleTimeout{5000};
  /// Tables a room opens at most; a player beyond them gets ROOMFULL.
  int maxTablesPerRoom = 200;
};

}  // namespace devserver
