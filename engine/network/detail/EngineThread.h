// The one way the network workers reach the engine (internal to engine/network): a function
// queued with Director::performFunctionInEngineThread that runs only while its client lives.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/Director.h"

namespace engine::network::detail {

/// Queues `fn(state)` for the start of the next frame. Runs nothing when `state` has been
/// destroyed by then, so a client destroyed with results in flight is never called back.
/// Safe from any thread; `fn` runs on the engine thread.
template <typename State, typename Fn>
void postToEngine(std::weak_ptr<State> state, Fn fn) {
  engine::Director::getInstance()->performFunctionInEngineThread(
      [state = std::move(state), fn = std::move(fn)]() mutable {
        if (std::shared_ptr<State> alive = state.lock()) fn(*alive);
      });
}

}  // namespace engine::network::detail
