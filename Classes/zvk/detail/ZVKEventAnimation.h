// Internal to the layout runtime: what the event handlers need of the keyframe animations, kept
// in one place so that the handler code does not depend on how animations are stored.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Ref;
}

namespace zvk {

class ZVKAnimationManager;

namespace eventanimation {

/// Plays every animation of `manager` named `name`, in list order. Null manager: nothing.
void play(ZVKAnimationManager* manager, const std::string& name);
/// Stops every playing animation of `manager` named `*name`, or every playing one when `name`
/// is null.
void stop(ZVKAnimationManager* manager, const std::string* name);
/// The manager's callback `name` called with (object, name) when it has one; otherwise its
/// instant action `name` performed at once. Nothing when it has neither.
void callback(ZVKAnimationManager* manager, engine::Ref* object, const std::string& name);
/// Adds to the animation `target` a listener that calls `run` when the animation reports
/// `animationEvent` ("Start", "End" or "Stop"). Returns false, adding nothing, when `target` is
/// not an animation.
bool listen(engine::Ref* target, const std::string& animationEvent, std::function<void()> run);

}  // namespace eventanimation
}  // namespace zvk
