// A player as a table shows it to the others (RPlayerJoin): a logged-in account or a bot.
#pragma once

#include <cstdint>
#include <string>

namespace devserver {

struct TablePlayer {
  int64_t userId = 0;
  std::string nickname;  ///< UTF-8
  int64_t coins = 0;
  int sex = 0;  ///< 0 male, 1 female
  int64_t winCount = 0;
  int64_t runCount = 0;  ///< hands abandoned
  int64_t totalCount = 0;
};

}  // namespace devserver
