// Internal to engine/nodes: running work once, after the current frame has been drawn.
#pragma once

#include <functional>

namespace engine {

/// Runs `work` once, after the current (or next) frame is drawn (the Director's after-draw
/// event). Work still pending when the Director is reset is dropped.
void runAfterDraw(std::function<void()> work);

}  // namespace engine
