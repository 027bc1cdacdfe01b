// The accounts logged in at the lobby right now. The table connection carries nothing but a
// user id, so the table server seats a user only while that user has a live lobby login: a
// client cannot play (and lose coins) for an account it never logged in as. Network thread only.
#pragma once

#include <cstdint>
#include <map>

namespace devserver {

class OnlineUsers {
 public:
  /// One more lobby session logged in as `userId` (a user may log in on several at once).
  void add(int64_t userId);
  /// One session of `userId` logged out or closed; unknown ids are ignored.
  void remove(int64_t userId);
  /// True while at least one lobby session is logged in as `userId`.
  [[nodiscard]] bool contains(int64_t userId) const { return sessions_.count(userId) != 0; }

 private:
  std::map<int64_t, int> sessions_;  // user id -> logged-in lobby sessions, never 0
};

}  // namespace devserver
