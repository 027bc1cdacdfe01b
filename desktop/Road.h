// Scripted roads through the client: each road is a small table of steps (wait for a screen,
// tap a button, type text, expect a node, a log line or a host event, run a lobby action), and
// the runner plays the steps of one or more roads frame by frame. Engine thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class HostRecord;
class LogTap;
namespace engine {
class Node;
}

struct SRoadStep {
  enum class EKind {
    kWaitScreen,  ///< target: class of the current screen (or scene), shown with no slide running
    kTap,         ///< target: a selector (SceneProbe); waits until it is shown and enabled, taps it
    kType,        ///< target: a selector of a text field; text: what to type
    kExpectNode,  ///< target: a selector that must be shown
    kExpectLog,   ///< target: text of an engine log line, after the line the previous one matched
    kExpectHost,  ///< target: text of a host record line, after the line the previous one matched
    kDo,          ///< target: the name of a road action (roadActions()); runs once
    kDrive,  ///< target: the name of a road driver (roadDrivers()); runs every frame until done
  };
  EKind kind = EKind::kWaitScreen;
  std::string target;
  /// What kType types. "{account}" and "{password}" stand for the --account / --password values.
  std::string text;
};

struct SRoad {
  std::string name;
  std::string summary;  ///< one line for the usage text
  std::vector<SRoadStep> steps;
};

/// Step builders for road tables: one per kind.
namespace roadstep {
inline SRoadStep screen(std::string name) {
  return {SRoadStep::EKind::kWaitScreen, std::move(name), {}};
}
inline SRoadStep tap(std::string selector) {
  return {SRoadStep::EKind::kTap, std::move(selector), {}};
}
inline SRoadStep type(std::string selector, std::string text) {
  return {SRoadStep::EKind::kType, std::move(selector), std::move(text)};
}
inline SRoadStep node(std::string selector) {
  return {SRoadStep::EKind::kExpectNode, std::move(selector), {}};
}
inline SRoadStep log(std::string text) {
  return {SRoadStep::EKind::kExpectLog, std::move(text), {}};
}
inline SRoadStep host(std::string text) {
  return {SRoadStep::EKind::kExpectHost, std::move(text), {}};
}
inline SRoadStep act(std::string action) {
  return {SRoadStep::EKind::kDo, std::move(action), {}};
}
inline SRoadStep drive(std::string driver) {
  return {SRoadStep::EKind::kDrive, std::move(driver), {}};
}
/// The steps of `parts` one after the other.
inline std::vector<SRoadStep> join(std::initializer_list<std::vector<SRoadStep>> parts) {
  std::vector<SRoadStep> steps;
  for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}
}  // namespace roadstep

/// What the steps see and where the runner prints.
struct SRoadContext {
  std::string account;
  std::string password;
  HostRecord* record = nullptr;  ///< not owned; may be null (kExpectHost then fails)
  LogTap* log = nullptr;         ///< not owned; may be null (kExpectLog then fails)
  std::function<void(const std::string& line)> print;  ///< the runner's own lines
  /// How a tap step taps the node it found (the window host clicks through its window); null:
  /// tapNode, straight into the event dispatcher.
  std::function<void(engine::Node* target)> tap;
};

/// A named action a kDo step runs on the lobby scene. Returns false with `message` when it could
/// not run; `message` may also carry a note to print on success.
using RoadAction = std::function<bool(const SRoadContext& context, std::string& message)>;

/// A named driver a kDrive step runs once per frame, from a fresh copy each time the step begins
/// (so it may keep its own state). kRunning: call again next frame; kFailed with `message`.
enum class EDrive { kRunning, kDone, kFailed };
using RoadDriver = std::function<EDrive(const SRoadContext& context, std::string& message)>;

/// Every built-in road, in the order the usage text lists them.
[[nodiscard]] const std::vector<SRoad>& builtInRoads();
/// The road of that name, or null.
[[nodiscard]] const SRoad* findRoad(const std::string& name);
/// The actions kDo steps name.
[[nodiscard]] const std::vector<std::pair<std::string, RoadAction>>& roadActions();
/// The drivers kDrive steps name.
[[nodiscard]] const std::vector<std::pair<std::string, RoadDriver>>& roadDrivers();
/// The frame names the roads' frame selectors use (for placeholder frames), without repeats.
[[nodiscard]] std::vector<std::string> framesNamedBy(const std::vector<const SRoad*>& roads);

/// Plays roads one after the other, one step at most per frame.
class RoadRunner {
 public:
  enum class EStatus { kRunning, kPassed, kFailed };

  RoadRunner(std::vector<const SRoad*> roads, SRoadContext context);

  /// Looks at the scene after a frame: completes the current step when it holds (printing
  /// it), moves on, and reports where the roads stand. After kPassed or kFailed it does nothing.
  EStatus onFrame();
  /// Fails the current step because the time ran out (prints why).
  void timeOut(double seconds);
  [[nodiscard]] EStatus status() const { return status_; }
  /// Why the roads failed ("" while running or after passing).
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  // Tries the current step; true when it is done. May set status_ to kFailed.
  bool attempt(const SRoadStep& step);
  void fail(const std::string& why);
  [[nodiscard]] std::string stepLabel() const;

  std::vector<const SRoad*> roads_;
  SRoadContext context_;
  std::size_t road_ = 0;
  std::size_t step_ = 0;
  std::size_t logCursor_ = 0;   // kExpectLog searches from here
  std::size_t hostCursor_ = 0;  // kExpectHost searches from here
  RoadDriver driver_;           // the running kDrive step's own copy; empty between them
  EStatus status_ = EStatus::kRunning;
  std::string failure_;
};

/// Text of a step for the output ("tap frame:btn_kuaijiedenglu.png").
[[nodiscard]] std::string describeStep(const SRoadStep& step);
