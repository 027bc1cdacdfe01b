// The frame scheduler. Entries live in scheduling order (vectors of stable heap records) with a
// per-target index for lookups; removal during a frame marks entries and compacts afterwards, so
// no container changes under the walk.
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

// Steps callbacks once per frame: the system update, then per-frame updates, then keyed timers.
// The timers and updates vectors own the entries, while a target's record holds plain pointers to
// them and the pause flag they share. Removal unlinks an entry from its record at once, so lookups
// stop finding it, but the entry is freed only by compactUnlessUpdating, which does nothing while
// update is walking. Targets are raw pointers used as identity, so entries do not end by
// themselves when a target is destroyed.
struct Scheduler::State {
  struct Timer;
  struct UpdateEntry;

  // Exists only while the target has a live entry, so the pause flag goes with the last one: a
  // paused target that loses all its entries takes the paused argument of its next scheduling.
  struct TargetRecord {
    bool paused = false;
    std::vector<Timer*> timers;     // live (not removed) keyed entries of the target
    UpdateEntry* update = nullptr;  // live per-frame entry, or null
  };

  struct Timer {
    void* target = nullptr;
    std::string key;
    SchedulerFunc callback;
    float interval = 0.f;
    unsigned int repeat = REPEAT_FOREVER;
    float delay = 0.f;
    double sinceLast = 0.0;  // seconds since scheduling or since the previous call
    unsigned int calls = 0;
    bool removed = false;
    TargetRecord* record = nullptr;  // valid while not removed
  };

  struct UpdateEntry {
    void* target = nullptr;
    SchedulerFunc callback;
    bool removed = false;
    TargetRecord* record = nullptr;  // valid while not removed
  };

  std::unordered_map<const void*, TargetRecord> targets;  // node-based: references stay valid
  std::vector<std::unique_ptr<Timer>> timers;             // scheduling order
  std::vector<std::unique_ptr<UpdateEntry>> updates;      // scheduling order
  void* systemTarget = nullptr;
  SchedulerFunc systemUpdate;
  bool systemPaused = false;
  bool updating = false;
  bool needsCompact = false;

  TargetRecord* findRecord(const void* target) {
    auto it = targets.find(target);
    return it == targets.end() ? nullptr : &it->second;
  }
  const TargetRecord* findRecord(const void* target) const {
    auto it = targets.find(target);
    return it == targets.end() ? nullptr : &it->second;
  }
  TargetRecord& recordFor(void* target, bool paused) {
    auto [it, inserted] = targets.try_emplace(target);
    if (inserted) it->second.paused = paused;  // an existing target keeps its pause state
    return it->second;
  }
  Timer* findTimer(const void* target, const std::string& key) const {
    const TargetRecord* record = findRecord(target);
    if (record == nullptr) return nullptr;
    for (Timer* timer : record->timers) {
      if (timer->key == key) return timer;
    }
    return nullptr;
  }
  void dropRecordIfEmpty(const void* target) {
    auto it = targets.find(target);
    if (it != targets.end() && it->second.timers.empty() && it->second.update == nullptr) {
      targets.erase(it);
    }
  }
  // The find cannot miss, because schedule puts a new timer in both the record and the vector. The
  // record pointer is cleared before dropRecordIfEmpty, which may free the record it points to.
  void removeTimer(Timer* timer) {
    if (timer->removed) return;
    timer->removed = true;
    auto& list = timer->record->timers;
    list.erase(std::find(list.begin(), list.end(), timer));
    timer->record = nullptr;
    dropRecordIfEmpty(timer->target);
    needsCompact = true;
  }
  void removeUpdate(UpdateEntry* entry) {
    if (entry->removed) return;
    entry->removed = true;
    entry->record->update = nullptr;
    entry->record = nullptr;
    dropRecordIfEmpty(entry->target);
    needsCompact = true;
  }
  // Does nothing during a walk, since update still holds raw pointers to the entries; needsCompact
  // then stays set for the call at the end of update.
  void compactUnlessUpdating() {
    if (updating || !needsCompact) return;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                 timers.end());
    updates.erase(std::remove_if(updates.begin(), updates.end(),
                                 [](const std::unique_ptr<UpdateEntry>& u) { return u->removed; }),
                  updates.end());
    needsCompact = false;
  }
};

Scheduler::Scheduler() : state_(std::make_unique<State>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::update(float dt) {
  State& s = *state_;
  // With a time scale of 0 the walk still happens: per-frame updates receive 0, and timers with
  // interval 0 and no delay are still called.
  dt *= timeScale_;
  s.updating = true;

  if (s.systemUpdate && !s.systemPaused) s.systemUpdate(dt);

  // The count is taken before the walk, so entries appended by callbacks wait for the next frame.
  // Access is by index because an append may reallocate the vector; the entries themselves do not
  // move.
  const std::size_t updateCount = s.updates.size();
  for (std::size_t i = 0; i < updateCount; ++i) {
    State::UpdateEntry* entry = s.updates[i].get();
    // The removed test must come first, because a removed entry has a null record. Pausing is read
    // per entry, so a target paused by an earlier callback is skipped in this same frame.
    if (entry->removed || entry->record->paused) continue;
    entry->callback(dt);
  }

  const std::size_t timerCount = s.timers.size();
  for (std::size_t i = 0; i < timerCount; ++i) {
    State::Timer* timer = s.timers[i].get();
    if (timer->removed || timer->record->paused) continue;
    timer->sinceLast += dt;
    const bool first = timer->calls == 0;
    // The delay replaces the first interval instead of adding to it: with delay 2 and interval
    // 0.5, the first call is due at 2 seconds and the next 0.5 seconds after it.
    const double due = (first && timer->delay > 0.f) ? timer->delay : timer->interval;
    if (timer->sinceLast < due) continue;
    const float sincePrevious = static_cast<float>(timer->sinceLast);
    // Time past the due point is passed to the callback, not carried over: with interval 0.1 and a
    // frame of 0.25, there is one call with 0.25 and counting restarts from 0.
    timer->sinceLast = 0.0;
    // Counted before the test below, so repeat 2 gives three calls: the third makes calls 3, which
    // is greater than 2, and the timer is removed.
    ++timer->calls;
    // Removed before the call when this is the last one, so the callback may schedule the same
    // key afresh. The Timer object itself lives until compaction, after this walk.
    if (timer->repeat != REPEAT_FOREVER && timer->calls > timer->repeat) s.removeTimer(timer);
    timer->callback(sincePrevious);
  }

  s.updating = false;
  s.compactUnlessUpdating();
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
  if (!callback || target == nullptr || key.empty()) {
    log("Scheduler::schedule: refused \"%s\"; give a callback, a target and a non-empty key",
        key.c_str());
    return;
  }
  State& s = *state_;
  State::Timer* timer = s.findTimer(target, key);
  if (timer == nullptr) {
    auto owned = std::make_unique<State::Timer>();
    timer = owned.get();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->record = &s.recordFor(target, paused);
    timer->record->timers.push_back(timer);
    s.timers.push_back(std::move(owned));
  }
  // Reached by new and existing timers alike. An existing one keeps its place in the calling order
  // and its target's pause state; negative times become 0.
  timer->interval = interval < 0.f ? 0.f : interval;
  timer->repeat = repeat;
  timer->delay = delay < 0.f ? 0.f : delay;
  timer->sinceLast = 0.0;
  timer->calls = 0;
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
  schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  State::Timer* timer = state_->findTimer(target, key);
  if (timer == nullptr) return;
  state_->removeTimer(timer);
  state_->compactUnlessUpdating();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return state_->findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, const SchedulerFunc& update, bool paused) {
  if (target == nullptr || !update) {
    log("Scheduler::scheduleUpdate: refused; give a target and an update function");
    return;
  }
  State& s = *state_;
  State::TargetRecord& record = s.recordFor(target, paused);
  // A record just made by recordFor has no update yet, so this return never leaves an empty record
  // behind.
  if (record.update != nullptr) return;
  auto entry = std::make_unique<State::UpdateEntry>();
  entry->target = target;
  entry->callback = update;
  entry->record = &record;
  record.update = entry.get();
  s.updates.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
  State::TargetRecord* record = state_->findRecord(target);
  if (record == nullptr || record->update == nullptr) return;
  state_->removeUpdate(record->update);
  state_->compactUnlessUpdating();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
  const State::TargetRecord* record = state_->findRecord(target);
  return record != nullptr && record->update != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
  State& s = *state_;
  State::TargetRecord* record = s.findRecord(target);
  if (record == nullptr) return;
  // Each removal may erase the record; take what is needed first.
  std::vector<State::Timer*> timers = record->timers;
  State::UpdateEntry* update = record->update;
  // This may erase the record only when the target has no timers; otherwise the record lasts until
  // the last timer below is removed.
  if (update != nullptr) s.removeUpdate(update);
  for (State::Timer* timer : timers) s.removeTimer(timer);
  s.compactUnlessUpdating();
}

void Scheduler::unscheduleAll() {
  State& s = *state_;
  // Removal only marks entries and leaves the vector alone, so this loop is valid even when a
  // callback calls it during update.
  for (auto& timer : s.timers) s.removeTimer(timer.get());
  for (auto& entry : s.updates) s.removeUpdate(entry.get());
  s.compactUnlessUpdating();
}

// The system target is matched first, so if it also has ordinary entries, their record is not
// touched here.
void Scheduler::pauseTarget(void* target) {
  if (target != nullptr && target == state_->systemTarget) {
    state_->systemPaused = true;
    return;
  }
  if (State::TargetRecord* record = state_->findRecord(target)) record->paused = true;
}

void Scheduler::resumeTarget(void* target) {
  if (target != nullptr && target == state_->systemTarget) {
    state_->systemPaused = false;
    return;
  }
  if (State::TargetRecord* record = state_->findRecord(target)) record->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  if (target != nullptr && target == state_->systemTarget) return state_->systemPaused;
  const State::TargetRecord* record = state_->findRecord(target);
  return record != nullptr && record->paused;
}

std::set<void*> Scheduler::pauseAllTargets() {
  std::set<void*> paused;
  State& s = *state_;
  if (s.systemTarget != nullptr) {
    s.systemPaused = true;
    paused.insert(s.systemTarget);
  }
  for (auto& [target, record] : s.targets) {
    // Targets that were already paused are returned too, so passing the set to resumeTargets
    // resumes them as well.
    record.paused = true;
    paused.insert(const_cast<void*>(target));
  }
  return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targets) {
  for (void* target : targets) resumeTarget(target);
}

void Scheduler::setSystemUpdate(void* target, const SchedulerFunc& update) {
  state_->systemTarget = target;
  state_->systemUpdate = update;
  state_->systemPaused = false;
}

void Scheduler::reset() {
  if (state_->updating) {
    // Reset from inside a callback: the walk still holds entries, so mark them instead.
    unscheduleAll();
    return;
  }
  state_ = std::make_unique<State>();
  timeScale_ = 1.f;
}

}  // namespace engine
