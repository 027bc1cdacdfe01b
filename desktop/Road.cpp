// The built-in roads, the actions their kDo steps run, and the runner.
#include "desktop/Road.h"

#include <algorithm>
#include <utility>

#include "core/MainScene.h"
#include "desktop/AccountRoads.h"
#include "desktop/TablePartRoads.h"
#include "desktop/HostRecord.h"
#include "desktop/LogTap.h"
#include "desktop/LookRoads.h"
#include "desktop/SceneProbe.h"
#include "desktop/TableRoad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "table/BaseGameLayer.h"

namespace {

using EKind = SRoadStep::EKind;

using roadstep::act;
using roadstep::drive;
using roadstep::host;
using roadstep::join;
using roadstep::node;
using roadstep::screen;
using roadstep::tap;
using roadstep::type;

// Buttons and boxes the roads name.
constexpr const char* kGuestButton = "frame:btn_kuaijiedenglu.png";
constexpr const char* kAccountButton = "frame:btn_putongdenglu.png";
constexpr const char* kAccountBox = "name:account";
constexpr const char* kPasswordBox = "name:password";
constexpr const char* kFormOk = "frame:btn_ok.png";
constexpr const char* kErrorTip = "text:对不起，用户名或密码错误";
// Also the tap with which the settings road closes its popup; the road then waits for the hall
// again.
constexpr const char* kBack = "frame:btn_t_back.png";
constexpr const char* kSettings = "frame:btn_t_config.png";
constexpr const char* kLogout = "frame:btn_logout.png";
// One control, two pictures: a frame selector matches only the picture shown right now, so the
// settings road can tap kVibrationOff only after the first tap has changed the picture, and
// finding kVibrationOn again proves the second tap worked.
constexpr const char* kVibrationOn = "frame:btn_shake_on.png";
constexpr const char* kVibrationOff = "frame:btn_shake_off.png";
constexpr const char* kGiftOk = "frame:btn_lingqu.png";
constexpr const char* kClassic = "frame:btn_jingdian.png";
constexpr const char* kLaizi = "frame:btn_laizi.png";
// Both room lists show this picture, so the classic and the wildcard roads share the selector; the
// screen step before the tap decides which list it is tapped in.
constexpr const char* kFirstRoom = "frame:xinshou.png";
constexpr const char* kPhoneLogin = "frame:btn_phone_login_s.png";
constexpr const char* kConfirmLogout = "frame:btn_blogout.png";
constexpr const char* kDisconnectBox = "tag:10001";
constexpr const char* kTableStart = "frame:startgame.png";
constexpr const char* kVersionRefusedText = "text:对不起，游戏版本过低，请升级！";

// The login conversation as the host sees it, from the connect to the hall's requests.
std::vector<SRoadStep> loginConversation() {
  // The order matters: each host step searches only after the line the previous one matched. If
  // two entries were swapped here, the later search would start past its line and the road would
  // wait until the time runs out. Other lines in between do no harm.
  return {host("master connected"),      host("send master MVersionValid"),
          host("send master MLogin"),    host("send master MProduct"),
          host("send master MRoomList"), host("send master MUserPropsReq")};
}

// Needs a client that comes up on the entry screen. The connect may be recorded before the loading
// screen is seen as shown; its step still finds it, since the host search starts at the last
// matched line and not at the present moment.
std::vector<SRoadStep> guestToHall() {
  return join({{screen("StartLayer"), tap(kGuestButton), screen("LoadingLayer")},
               loginConversation(),
               {screen("HallLayer")}});
}

// guest-to-hall, today's gift, the classic room list, room 1 and its start sent.
std::vector<SRoadStep> classicTableStart() {
  // The first step repeats the wait that guestToHall() ended with; it holds at once and costs one
  // frame. The second hall wait, after the gift request, keeps the tap on the classic button from
  // being tried before the hall is the current screen again.
  return join({guestToHall(),
               {screen("HallLayer"), tap(kGiftOk), host("send master MGainGiftReq"),
                screen("HallLayer"), tap(kClassic), screen("GameJingdianLayer"), tap(kFirstRoom),
                host("room connected"), screen("NormalGameLayer"), tap(kTableStart),
                host("send room REnterRequest")}});
}

// The entry screen's account button, then the account form filled in and sent.
std::vector<SRoadStep> accountForm() {
  // Ends with the tap that sends the form, so that each road can add its own outcome: the hall for
  // an accepted login, the form with its tip for a refused one. The braces stay in the table and
  // are filled in by substitute() when the step runs, so the static tables hold no account data.
  return {screen("StartLayer"),
          tap(kAccountButton),
          screen("LoginUserPasswdLayer"),
          type(kAccountBox, "{account}"),
          type(kPasswordBox, "{password}"),
          tap(kFormOk)};
}

// Sets the message only on failure, so an action can return false right away and the runner has a
// reason to print.
MainScene* lobbyOrNull(std::string& message) {
  MainScene* lobby = findLobbyScene();
  if (lobby == nullptr) message = "no lobby scene on the stage";
  return lobby;
}

// Complements the node step before it in account-refused: that one sees the tip's text on the
// screen, this one the flag the lobby scene keeps. As a kDo step it gets one try, so the tip has
// to be waited for first.
bool loginErrorShown(const SRoadContext&, std::string& message) {
  MainScene* lobby = lobbyOrNull(message);
  if (lobby == nullptr) return false;
  if (!lobby->isLoginError()) {
    message = "the lobby scene's login error flag is not set";
    return false;
  }
  return true;
}

std::string substitute(std::string text, const SRoadContext& context) {
  const std::pair<const char*, const std::string*> fields[] = {{"{account}", &context.account},
                                                               {"{password}", &context.password}};
  for (const auto& [key, value] : fields) {
    // The search goes on behind the inserted value, so a value that contains its own field does
    // not loop for ever. With the account "x{account}" (10 characters) the text "{account}" is
    // replaced at 0 and the next search starts at 10, the end of the text.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value->size())) {
      text.replace(at, std::char_traits<char>::length(key), *value);
    }
  }
  return text;
}

// Returns a pointer into the list, so the list must outlive its use; the callers pass the static
// lists of roadActions() and roadDrivers(), which do not change once built. Of two entries with
// one name the first wins.
template <typename T>
const T* findNamed(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
  for (const auto& [entryName, entry] : list) {
    if (entryName == name) return &entry;
  }
  return nullptr;
}

const RoadAction* findAction(const std::string& name) {
  return findNamed(roadActions(), name);
}
const RoadDriver* findDriver(const std::string& name) {
  return findNamed(roadDrivers(), name);
}

// Asks in a fixed order: the lobby's current layer, then the table's layer, then the running
// scene. Just the first that exists is compared, so once a table layer is found the scene's own
// name is not tried any more. Without a lobby, a table layer or a scene the name compared is
// empty, and the wait goes on.
bool isScreenShown(const std::string& name) {
  if (MainScene* lobby = findLobbyScene())
    return !lobby->isSliding() && className(lobby->getCurrentLayer()) == name;
  // The table scene's layer counts once it has slid in: what a tap during the slide reaches is
  // not yet the current layer, and the table's answers would go to the loading screen.
  if (const BaseGameLayer* table = findTableLayer()) return className(table) == name;
  return sceneClass(engine::Director::getInstance()->getRunningScene()) == name;
}

}  // namespace

const std::vector<SRoad>& builtInRoads() {
  // The step lists are built once, on the first call. A road starting with the hall or the loading
  // screen does not bring the client there itself: it has to follow a road that ends there or a
  // start that leads there.
  static const std::vector<SRoad> roads{
      {"guest-to-hall", "entry screen, guest button, loading screen, hall", guestToHall()},
      {"stored-login", "a start with a stored account: loading screen, hall",
       join({{screen("LoadingLayer")}, loginConversation(), {screen("HallLayer")}})},
      {"account-login", "entry screen, account form (--account, --password), loading screen, hall",
       join({accountForm(), {screen("LoadingLayer")}, loginConversation(), {screen("HallLayer")}})},
      {"account-refused",
       "as account-login, but the login is refused: back to the form with its error tip",
       join({accountForm(),
             {screen("LoadingLayer"), host("send master MLogin"), host("recv master MLoginResult"),
              screen("LoginUserPasswdLayer"), node(kErrorTip), act("expect-login-error")}})},
      {"logout",
       "hall, settings, logout and its confirmation, entry screen",
       {screen("HallLayer"), tap(kSettings), tap(kLogout), tap(kConfirmLogout),
        screen("StartLayer")}},
      {"daily-gift",
       "hall with today's gift waiting: its OK takes it, the hall stays",
       {screen("HallLayer"), tap(kGiftOk), host("send master MGainGiftReq"), screen("HallLayer")}},
      {"room-lists",
       "hall, classic room list, back, wildcard room list, back",
       {screen("HallLayer"), tap(kClassic), screen("GameJingdianLayer"), tap(kBack),
        screen("HallLayer"), tap(kLaizi), screen("GameLaiziLayer"), tap(kBack),
        screen("HallLayer")}},
      {"classic-table",
       "hall, classic room list, the first room: its address looked up, the table scene",
       {screen("HallLayer"), tap(kClassic), screen("GameJingdianLayer"), tap(kFirstRoom),
        screen("GameScene")}},
      {"settings",
       "hall, settings, vibration off and on again, a tap outside closes it",
       {screen("HallLayer"), tap(kSettings), tap(kVibrationOn), tap(kVibrationOff),
        node(kVibrationOn), tap(kBack), screen("HallLayer")}},
      {"phone-form",
       "entry screen, account form, phone form, back to the entry screen",
       {screen("StartLayer"), tap(kAccountButton), screen("LoginUserPasswdLayer"), tap(kPhoneLogin),
        screen("LoginMobileLayer"), tap(kBack), screen("StartLayer")}},
      {"version-refused",
       "entry screen, guest button; the version is refused: entry screen with the message",
       {screen("StartLayer"), tap(kGuestButton), host("send master MVersionValid"),
        screen("StartLayer"), node(kVersionRefusedText)}},
      {"drop-in-login",
       "entry screen, guest button; the lobby drops: entry screen with the disconnect box",
       {screen("StartLayer"), tap(kGuestButton), screen("LoadingLayer"), host("master lost"),
        screen("StartLayer"), node(kDisconnectBox)}},
      {"drop-in-hall", "guest-to-hall, then the lobby drops: entry screen with the disconnect box",
       join({guestToHall(), {host("master lost"), screen("StartLayer"), node(kDisconnectBox)}})},
      {"classic-hand",
       "guest-to-hall, classic room list, room 1, start, the own turns by the hint button to the "
       "settlement; the shown coins must be the settled ones",
       join({classicTableStart(), {drive("play-classic-hand"), act("check-shown-coins")}})},
      {"wildcard-hand",
       "guest-to-hall, wildcard room list, room 5, start, the own turns by the hint button and any "
       "reading choice by its first reading to the settlement; the shown coins must be the "
       "settled ones",
       join({guestToHall(),
             {screen("HallLayer"), tap(kGiftOk), host("send master MGainGiftReq"),
              screen("HallLayer"), tap(kLaizi), screen("GameLaiziLayer"), tap(kFirstRoom),
              host("room connected"), screen("LaiziGameLayer"), tap(kTableStart),
              host("send room REnterRequest"), drive("play-wildcard-hand"),
              act("check-shown-coins")}})},
  };
  // Copies the roads above and appends the other tables, so the order here is the order of the
  // usage text, and findRoad() returns the earlier of two roads with the same name. The vector is
  // not touched after this, which keeps the pointers that findRoad() hands out and RoadRunner
  // stores valid.
  static const std::vector<SRoad> all = [] {
    std::vector<SRoad> joined = roads;
    for (SRoad& road : accountRoads()) joined.push_back(std::move(road));
    for (SRoad& road : tablePartRoads(classicTableStart())) joined.push_back(std::move(road));
    for (SRoad& road : lookRoads(classicTableStart())) joined.push_back(std::move(road));
    return joined;
  }();
  return all;
}

const SRoad* findRoad(const std::string& name) {
  for (const SRoad& road : builtInRoads()) {
    if (road.name == name) return &road;
  }
  return nullptr;
}

const std::vector<std::pair<std::string, RoadAction>>& roadActions() {
  static const std::vector<std::pair<std::string, RoadAction>> actions{
      {"expect-login-error", loginErrorShown},
      {"check-shown-coins", checkShownCoins},
  };
  // A kDo step's target must match a name in this joined list, or the RoadRunner constructor fails
  // the run before its first step.
  static const std::vector<std::pair<std::string, RoadAction>> all = [] {
    std::vector<std::pair<std::string, RoadAction>> joined = actions;
    for (auto& action : accountRoadActions()) joined.push_back(std::move(action));
    for (auto& action : tablePartRoadActions()) joined.push_back(std::move(action));
    for (auto& action : lookRoadActions()) joined.push_back(std::move(action));
    return joined;
  }();
  return all;
}

const std::vector<std::pair<std::string, RoadDriver>>& roadDrivers() {
  // These entries are prototypes and are not run themselves: the runner copies one when its step
  // begins, so a hand played earlier leaves no state behind for the next.
  static const std::vector<std::pair<std::string, RoadDriver>> drivers{
      {"play-classic-hand", classicHandDriver()},
      {"play-wildcard-hand", wildcardHandDriver()},
  };
  static const std::vector<std::pair<std::string, RoadDriver>> all = [] {
    std::vector<std::pair<std::string, RoadDriver>> joined = drivers;
    for (auto& driver : tablePartRoadDrivers()) joined.push_back(std::move(driver));
    return joined;
  }();
  return all;
}

std::vector<std::string> framesNamedBy(const std::vector<const SRoad*>& roads) {
  std::vector<std::string> frames;
  for (const SRoad* road : roads) {
    for (const SRoadStep& step : road->steps) {
      // Text fields are left out although kType has a selector too; pictures are wanted for what
      // is tapped or looked for.
      if (step.kind != EKind::kTap && step.kind != EKind::kExpectNode) continue;
      SNodeQuery query;
      std::string error;
      // A selector that does not parse is skipped without a word here; the RoadRunner constructor
      // is where it gets reported.
      if (!parseNodeQuery(step.target, query, error) || query.kind != SNodeQuery::EKind::kFrame)
        continue;
      // Keeps the order of first use. The settings road has five steps with a frame selector but
      // yields four names, because the picture for vibration on is both tapped and expected.
      if (std::find(frames.begin(), frames.end(), query.value) == frames.end())
        frames.push_back(query.value);
    }
  }
  return frames;
}

std::string describeStep(const SRoadStep& step) {
  switch (step.kind) {
    case EKind::kWaitScreen:
      return "screen " + step.target;
    case EKind::kTap:
      return "tap " + step.target;
    case EKind::kType:
      return "type into " + step.target;  // never what is typed: it may be a password
    case EKind::kExpectNode:
      return "expect " + step.target;
    case EKind::kExpectLog:
      return "expect log \"" + step.target + "\"";
    case EKind::kExpectHost:
      return "expect host \"" + step.target + "\"";
    case EKind::kDo:
      return "do " + step.target;
    case EKind::kDrive:
      return "drive " + step.target;
  }
  return "?";
}

// The roads are kept as pointers and must outlive the runner. The first fault found ends the check
// with kFailed, and onFrame() then returns that without playing a step.
RoadRunner::RoadRunner(std::vector<const SRoad*> roads, SRoadContext context)
    : roads_(std::move(roads)), context_(std::move(context)) {
  // Selectors and actions are checked up front, so a typo fails at once, not at its step.
  for (const SRoad* road : roads_) {
    for (const SRoadStep& step : road->steps) {
      std::string error;
      SNodeQuery query;
      const bool selects =
          step.kind == EKind::kTap || step.kind == EKind::kType || step.kind == EKind::kExpectNode;
      // attempt() relies on this check: it parses the same selectors again and ignores the result.
      if (selects && !parseNodeQuery(step.target, query, error)) {
        fail("road " + road->name + ": " + error);
        return;
      }
      // Found here, the action can be dereferenced without a null check when its step runs; the
      // same goes for the drivers below.
      if (step.kind == EKind::kDo && findAction(step.target) == nullptr) {
        fail("road " + road->name + ": no action \"" + step.target + "\"");
        return;
      }
      if (step.kind == EKind::kDrive && findDriver(step.target) == nullptr) {
        fail("road " + road->name + ": no driver \"" + step.target + "\"");
        return;
      }
    }
  }
  // With no roads there is no current step, and onFrame() would index an empty vector if the
  // status stayed kRunning.
  if (roads_.empty()) status_ = EStatus::kPassed;
}

RoadRunner::EStatus RoadRunner::onFrame() {
  if (status_ != EStatus::kRunning) return status_;
  const SRoad& road = *roads_[road_];
  if (step_ < road.steps.size()) {
    const SRoadStep& step = road.steps[step_];
    // False means either not yet or failed; attempt() has already set status_ in the second case,
    // so returning it covers both. A step not yet done is simply tried again on the next frame.
    if (!attempt(step)) return status_;
    // Printed before step_ moves on, so that the label names the step just done: the first of five
    // reads 1/5.
    context_.print(stepLabel() + " ok: " + describeStep(step));
    ++step_;
  }
  // Tested in the same frame as the last step, so a finished road needs no extra frame, and a road
  // without steps passes at once. The log and host cursors are not set back: the next road matches
  // only lines after those this road has used.
  if (step_ == road.steps.size()) {
    context_.print("road " + road.name + " passed");
    ++road_;
    step_ = 0;
    if (road_ == roads_.size()) status_ = EStatus::kPassed;
  }
  return status_;
}

// The runner keeps no clock; the caller decides when a step has taken too long. After the roads
// have ended the call does nothing, so a late one cannot turn a pass into a failure. The seconds
// are cut to whole ones in the message: 59.9 prints as 59.
void RoadRunner::timeOut(double seconds) {
  if (status_ != EStatus::kRunning) return;
  const SRoadStep& step = roads_[road_]->steps[step_];
  fail(stepLabel() + " (" + describeStep(step) + ") not done within " +
       std::to_string(static_cast<long>(seconds)) + " s; the screen is " + describeScreen());
}

// A false return with the status still kRunning asks for another try on the next frame, so
// whatever stands before a step's last check must be harmless to repeat. Only a step that cannot
// succeed by waiting calls fail().
bool RoadRunner::attempt(const SRoadStep& step) {
  SNodeQuery query;
  std::string error;
  switch (step.kind) {
    case EKind::kWaitScreen:
      return isScreenShown(step.target);
    case EKind::kTap: {
      (void)parseNodeQuery(step.target, query, error);  // checked in the constructor
      MainScene* lobby = findLobbyScene();
      // While screens slide, the button may still be moving or belong to the screen that is
      // leaving. Outside the lobby there is no such check.
      if (lobby != nullptr && lobby->isSliding()) return false;
      engine::Node* found = findNode(query);
      if (found == nullptr) return false;
      // A selector often finds the picture inside a button. Being enabled is a property of the
      // button, and isEnabled() answers true for a bare sprite, so the climb to the target has to
      // come first.
      engine::Node* target = tapTargetOf(found);
      if (!isEnabled(target)) return false;
      if (context_.tap) {
        context_.tap(target);
      } else {
        tapNode(target);
      }
      // Done means the tap was sent, not that it had an effect; the steps that follow in the road
      // find that out.
      return true;
    }
    case EKind::kType: {
      (void)parseNodeQuery(step.target, query, error);
      engine::Node* found = findNode(query);
      if (found == nullptr) return false;
      std::string text = substitute(step.text, context_);
      // The SMS code is typed once the server's log holds one.
      if (const std::size_t at = text.find(kSmsCodeField); at != std::string::npos) {
        std::string code;
        // No code yet is no failure: nothing has been typed so far, so the step can start over on
        // the next frame.
        if (!lastSmsCode(code)) return false;
        text.replace(at, std::char_traits<char>::length(kSmsCodeField), code);
      }
      if (!typeInto(found, text)) {
        fail(stepLabel() + ": " + step.target + " is a " + className(found) + ", not a text field");
      }
      // After fail() this is false, so onFrame() returns kFailed and prints no ok line for the
      // step.
      return status_ == EStatus::kRunning;
    }
    case EKind::kExpectNode:
      (void)parseNodeQuery(step.target, query, error);
      return findNode(query) != nullptr;
    case EKind::kExpectLog: {
      const long at = context_.log != nullptr ? context_.log->find(step.target, logCursor_) : -1;
      if (at < 0) return false;
      logCursor_ = static_cast<std::size_t>(at) + 1;
      return true;
    }
    case EKind::kExpectHost: {
      // Without a record the step never holds and ends by timeOut(), just like a line that does
      // not come.
      const long at =
          context_.record != nullptr ? context_.record->find(step.target, hostCursor_) : -1;
      if (at < 0) return false;
      hostCursor_ = static_cast<std::size_t>(at) + 1;
      return true;
    }
    case EKind::kDo: {
      std::string message;
      const bool done = (*findAction(step.target))(context_, message);
      // Unlike the waiting steps, an action that returns false is not tried again; the road needs
      // a step before it that waits until its condition can hold.
      if (!done) {
        fail(stepLabel() + " (" + describeStep(step) + "): " + message);
        return false;
      }
      if (!message.empty()) context_.print(stepLabel() + " note: " + message);
      return true;
    }
    case EKind::kDrive: {
      // driver_ is empty only when the step begins, so the copy is made once and the later frames
      // go on with the same state.
      if (!driver_) driver_ = *findDriver(step.target);  // a fresh copy: its own state
      std::string message;
      const EDrive state = driver_(context_, message);
      if (state == EDrive::kRunning) return false;
      // Cleared on success and failure alike; otherwise the next kDrive step would go on with this
      // finished driver and not look up its own.
      driver_ = nullptr;
      if (state == EDrive::kFailed) {
        fail(stepLabel() + " (" + describeStep(step) + "): " + message);
        return false;
      }
      return true;
    }
  }
  return false;
}

void RoadRunner::fail(const std::string& why) {
  // Does not stop the caller, which has to return by itself. Runs in the constructor too, where
  // the messages name the road directly instead of using stepLabel().
  status_ = EStatus::kFailed;
  failure_ = why;
  if (context_.print) context_.print("FAILED: " + why);
}

// Uses the current road, so it may be called only while road_ is a valid index, as it is during a
// step.
std::string RoadRunner::stepLabel() const {
  const SRoad& road = *roads_[road_];
  return "road " + road.name + " " + std::to_string(step_ + 1) + "/" +
         std::to_string(road.steps.size());
}
