// Every setting of the dev server, with its default; the command line changes only what it names.
#pragma once

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/table/TableSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace devserver {

struct DevServerConfig {
  /// Ports on 127.0.0.1; 0 lets the OS pick. The lobby default is the client's lobby port; the
  /// HTTP default stays clear of the privileged range. Room N's table port is tablePort + N - 1
  /// (3412 to 3419 by default); with 0 the OS picks one for each room.
  uint16_t lobbyPort = 3411;
  uint16_t tablePort = 3412;
  uint16_t httpPort = 8081;
  /// The folder of the SQLite file; created when missing.
  std::string dataDir = "./devserver-data";
  PasswordLimits passwordLimits;  ///< libsodium's interactive limits unless lowered
  unsigned hashThreads = 2;       ///< worker threads for credential hashing (at least 1)
  LobbySettings lobby;
  std::size_t maxTableFrameBytes = 64 * 1024;  ///< largest table envelope read
  TableSettings tables;
  ServerLog::Sink logSink;                     ///< empty: log lines go to stderr
};

}  // namespace devserver
