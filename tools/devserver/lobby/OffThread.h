// Slow work for a lobby request (credential hashing) on the worker pool, its result handed back
// on the network thread to a session that may have gone meanwhile.
#pragma once

#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"

#include <boost/asio/post.hpp>

#include <memory>
#include <utility>

namespace devserver {

/// Runs `work()` on the workers, then `done(session, result)` on the network thread when the
/// session is still open. `work` must touch neither the session nor the store.
template <typename Work, typename Done>
void runOffThread(LobbySession& session, LobbyServices& services, Work work, Done done) {
  boost::asio::post(services.workers, [weak = session.weak(), &services, work = std::move(work),
                                       done = std::move(done)]() mutable {
    auto result = work();
    boost::asio::post(services.io,
                      [weak, result = std::move(result), done = std::move(done)]() mutable {
                        const std::shared_ptr<LobbySession> alive = weak.lock();
                        if (!alive || !alive->isOpen())
                          return;  // the client left; nothing to answer
                        done(*alive, std::move(result));
                      });
  });
}

}  // namespace devserver
