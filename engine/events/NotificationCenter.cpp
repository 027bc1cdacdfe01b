// Named notifications. Observers live in registration order; removal during a post marks the
// entry and the list is compacted when the outermost post ends.
#include "engine/events/NotificationCenter.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

// Delivers named notifications synchronously by walking a vector of observers. State holds the
// entries, the nesting depth of running posts and a flag that marked entries await erasure.
// Removing an observer only marks its entry; compactUnlessPosting does the erasing and is called
// at the end of removals and posts. Counting, posting and the duplicate check skip marked entries,
// so a removal takes effect at once.
struct NotificationCenter::State {
  struct Observer {
    const void* target = nullptr;
    std::string name;
    Callback callback;
    bool removed = false;
  };
  std::vector<Observer> observers;
  int postDepth = 0;
  bool needsCompact = false;

  void compactUnlessPosting() {
    // Erasing under a running post would shift its indices: with A, B, C and A erased at index 0,
    // B moves to 0 and the walk goes on to C at 1, skipping B.
    if (postDepth > 0 || !needsCompact) return;
    observers.erase(std::remove_if(observers.begin(), observers.end(),
                                   [](const Observer& o) { return o.removed; }),
                    observers.end());
    needsCompact = false;
  }
};

NotificationCenter::NotificationCenter() : state_(std::make_unique<State>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter* instance = new NotificationCenter();  // never destroyed
  return instance;
}

void NotificationCenter::reset() {
  NotificationCenter* center = getInstance();
  // postNotification holds a reference to the current State while callbacks run, so replacing it
  // here would leave that reference dangling; the entries are marked instead.
  if (center->state_->postDepth > 0) {
    for (auto& observer : center->state_->observers) observer.removed = true;
    center->state_->needsCompact = true;
    return;
  }
  center->state_ = std::make_unique<State>();
}

void NotificationCenter::addObserver(const void* target, const Callback& callback,
                                     const std::string& name) {
  if (target == nullptr || name.empty() || !callback) {
    log("NotificationCenter::addObserver: give a target, a callback and a name (\"%s\")",
        name.c_str());
    return;
  }
  for (const auto& observer : state_->observers) {
    // A removed entry does not count as a duplicate, so a callback can remove and re-add its
    // target; the new entry goes to the end and waits for the next post.
    if (!observer.removed && observer.target == target && observer.name == name) return;
  }
  state_->observers.push_back({target, name, callback, false});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
  for (auto& observer : state_->observers) {
    if (!observer.removed && observer.target == target && observer.name == name) {
      observer.removed = true;
      state_->needsCompact = true;
      // addObserver admits one live entry per target and name, so the first match is the only one.
      break;
    }
  }
  state_->compactUnlessPosting();
}

int NotificationCenter::removeAllObservers(const void* target) {
  int removed = 0;
  for (auto& observer : state_->observers) {
    if (!observer.removed && observer.target == target) {
      observer.removed = true;
      ++removed;
    }
  }
  if (removed > 0) state_->needsCompact = true;
  state_->compactUnlessPosting();
  return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  State& s = *state_;
  ++s.postDepth;
  // Index walk over the count at the start: observers added now hear the next post, and the
  // vector may grow (and move) while a callback runs, so copy the callback before calling it.
  const std::size_t count = s.observers.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (s.observers[i].removed || s.observers[i].name != name) continue;
    Callback callback = s.observers[i].callback;
    callback(object);
  }
  --s.postDepth;
  s.compactUnlessPosting();
}

int NotificationCenter::getObserverCount(const std::string& name) const {
  return static_cast<int>(
      std::count_if(state_->observers.begin(), state_->observers.end(),
                    [&name](const State::Observer& o) { return !o.removed && o.name == name; }));
}

}  // namespace engine
