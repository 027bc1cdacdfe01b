// Counting logins per user.
#include "devserver/OnlineUsers.h"

namespace devserver {

// Keeps a session count per user; remove erases an entry reaching zero, so presence alone means
// logged in.
void OnlineUsers::add(int64_t userId) {
  ++sessions_[userId];
}

void OnlineUsers::remove(int64_t userId) {
  const auto found = sessions_.find(userId);
  if (found == sessions_.end()) return;
  if (--found->second == 0) sessions_.erase(found);
}

}  // namespace devserver
