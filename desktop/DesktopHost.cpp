// Engine set-up, the devices (renderer, window, sound), the bridge, launch, the frame loop with
// its monitor, screenshots and roads, and teardown.
#include "desktop/DesktopHost.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "core/GameConfig.h"
#include "core/HostBridge.h"
#include "desktop/AccountRoads.h"
#include "desktop/AsioHostBridge.h"
#include "desktop/DesktopDevices.h"
#include "desktop/DesktopWindow.h"
#include "desktop/HostRecord.h"
#include "desktop/LogTap.h"
#include "desktop/PlaceholderFrames.h"
#include "desktop/Road.h"
#include "desktop/SceneProbe.h"
#include "desktop/Screenshots.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// In stepped mode each frame advances the game by this much however long it really took: 60 frames
// are one second of game time.
constexpr float kSteppedFrameSeconds = 1.f / 60.f;
constexpr double kDefaultScriptTimeout = 60.;
// How long a sandbox payment takes before the host confirms it.
constexpr double kSandboxPayDelaySeconds = 0.5;
constexpr const char* kViewTitle = "VYX";

std::atomic<bool> g_interrupted{false};

// Only sets an atomic flag, as little else is allowed in a signal handler; the frame loop reads it
// before its next frame.
void onSignal(int) {
  g_interrupted.store(true);
}

// The build's generated art, when the art generator has run in this build tree.
std::string defaultAssetsDir() {
#ifdef DDZ_GENERATED_ASSETS_DIR
  // The overload with an error_code does not throw, so a folder that cannot be examined counts as
  // absent.
  std::error_code error;
  if (fs::is_directory(DDZ_GENERATED_ASSETS_DIR, error)) return DDZ_GENERATED_ASSETS_DIR;
#endif
  return "";
}

class Printer {
 public:
  // Takes a steady clock, so a change of the system time cannot disturb the printed times or the
  // road timeout measured with elapsed().
  explicit Printer(std::FILE* out) : out_(out), start_(std::chrono::steady_clock::now()) {}

  void line(unsigned long frame, const std::string& text) const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // 1.5 seconds at frame 90 print as "[   1.500s f90] " before the text.
    std::fprintf(out_, "[%8.3fs f%lu] %s\n", seconds, frame, text.c_str());
    std::fflush(out_);  // line by line: a test or a pipe reads progress as it happens
  }
  void plain(const std::string& text) const {
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
  }
  [[nodiscard]] double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_;
};

// Prints the screen when it changes and every new host record line, once per frame.
class Monitor {
 public:
  // Both are kept as references and must outlive the monitor.
  Monitor(const Printer& printer, HostRecord& record) : printer_(printer), record_(record) {}

  void onFrame(unsigned long frame) {
    const std::string screen = describeScreen();
    // lastScreen_ starts empty, so the first screen with a description is printed as a change.
    if (screen != lastScreen_) {
      printer_.line(frame, "screen " + screen);
      lastScreen_ = screen;
    }
    for (const std::string& line : record_.takeNew()) printer_.line(frame, "host: " + line);
  }
  [[nodiscard]] const std::string& lastScreen() const { return lastScreen_; }

 private:
  const Printer& printer_;
  HostRecord& record_;
  std::string lastScreen_;
};

// Returns false after printing the reason, and the caller then ends with the usage exit code.
// `assets` receives the folder chosen, empty for none, which the start line prints.
bool prepareFolders(const SDesktopOptions& options, std::string& assets, const Printer& printer) {
  std::error_code error;
  // A folder that already exists is not an error here.
  fs::create_directories(options.dataDir, error);
  if (error) {
    printer.plain("cannot create the data folder " + options.dataDir + ": " + error.message());
    return false;
  }
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setWritablePath(fs::absolute(options.dataDir).string());
  // A folder given by option wins; the generated art is only the fallback.
  assets = options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir;
  std::vector<std::string> roots;
  if (!assets.empty()) {
    if (!fs::is_directory(assets, error)) {
      printer.plain("the assets folder " + assets + " does not exist");
      return false;
    }
    roots.push_back(fs::absolute(assets).string());
  }
#ifdef DDZ_SOURCE_ASSETS_DIR
  // The layouts we write live in the source tree; an assets folder without them still runs the
  // screens that load them.
  if (fs::is_directory(DDZ_SOURCE_ASSETS_DIR, error)) roots.push_back(DDZ_SOURCE_ASSETS_DIR);
#endif
  // With no folder found the engine keeps the resource roots it has, instead of being given an
  // empty list.
  if (!roots.empty()) files->setResourceRoots(roots);
  if (!options.screenshotDir.empty()) {
    fs::create_directories(options.screenshotDir, error);
    if (error) {
      printer.plain("cannot create the screenshot folder " + options.screenshotDir + ": " +
                    error.message());
      return false;
    }
  }
  return true;
}

}  // namespace

// Returns the exit code: usage for bad names or folders, its own code for a missing display,
// failed when the renderer, the launch or a road fails, passed otherwise.
int runDesktopHost(const SDesktopOptions& options, std::FILE* out) {
  Printer printer(out);

  std::vector<const SRoad*> roads;
  for (const std::string& name : options.roads) {
    // Names are resolved before anything is installed, so an unknown road can return without any
    // teardown.
    const SRoad* road = findRoad(name);
    if (road == nullptr) {
      printer.plain("unknown road \"" + name + "\"; the roads are:");
      for (const SRoad& known : builtInRoads())
        printer.plain("  " + known.name + ": " + known.summary);
      return kExitUsage;
    }
    roads.push_back(road);
  }

  LogTap log(!options.quiet);
  // From here on each return has to uninstall the tap first.
  log.install();
  std::string assets;
  if (!prepareFolders(options, assets, printer)) {
    LogTap::uninstall();
    return kExitUsage;
  }
  if (!options.lobbyHost.empty() || !options.lookupHost.empty()) {
    // Starts from the current settings so that only the hosts given by option change.
    GameConfig::Settings settings = GameConfig::getSettings();
    if (!options.lobbyHost.empty()) settings.masterServerIp = options.lobbyHost;
    if (!options.lookupHost.empty())
      settings.roomLookupBase =
          "http://" + options.lookupHost + ":" + std::to_string(options.lookupPort);
    if (!GameConfig::applySettings(settings)) {
      printer.plain("the lobby host \"" + options.lobbyHost + "\" or the lookup host \"" +
                    options.lookupHost + "\" is not a usable host name");
      LogTap::uninstall();
      return kExitUsage;
    }
  }

  // The view exists before launch, so the application keeps this frame size instead of making
  // its own desktop view.
  engine::Director* director = engine::Director::getInstance();
  director->setOpenGLView(engine::GLView::createWithRect(
      kViewTitle, engine::Rect(0.f, 0.f, options.frameWidth, options.frameHeight)));
  // Declared at function level so that its destructor runs at the return, after the application
  // has been deleted; the early returns below rely on it as well to undo a partial set-up.
  DesktopDevices devices;
  switch (devices.open(options, kViewTitle,
                       [&printer](const std::string& line) { printer.plain(line); })) {
    case DesktopDevices::EOpened::kReady:
      break;
    case DesktopDevices::EOpened::kNoRenderer:
      LogTap::uninstall();
      return kExitFailed;
    case DesktopDevices::EOpened::kNoWindow:
      LogTap::uninstall();
      return kExitNoWindow;
  }

  // Shared by the bridge, which writes to it, and the monitor, which prints what is new once a
  // frame.
  auto record = std::make_shared<HostRecord>();
  auto bridge = std::make_shared<AsioHostBridge>(
      SAsioHostSettings{options.lobbyHost, options.lobbyPort,
                        options.sandboxPay ? kSandboxPayDelaySeconds : -1.},
      record);
  bridge->start();
  setHostBridge(bridge);

  printer.plain(
      "ddz-desktop: lobby " +
      (options.lobbyHost.empty() ? std::string("as the client asks")
                                 : options.lobbyHost + ":" + std::to_string(options.lobbyPort)) +
      ", data " + options.dataDir + ", assets " + (assets.empty() ? std::string("none") : assets) +
      (options.stepped ? ", stepped" : ", real time") + devices.describe(options));
  const std::vector<std::string> placeholders = addPlaceholderFrames(framesNamedBy(roads));
  for (const std::string& name : placeholders) printer.plain("placeholder frame for " + name);

  AppDelegate* application = startApplication();
  application->initGLContextAttrs();
  int exitCode = kExitPassed;
  // A failed launch skips the loop but still goes through the full teardown at the end.
  if (!application->applicationDidFinishLaunching()) {
    printer.plain("the application did not launch");
    exitCode = kExitFailed;
  } else {
    // With these handlers an interrupt leaves the loop and goes through the teardown instead of
    // killing the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    Monitor monitor(printer, *record);
    setSmsLogFile(options.smsLog);
    // Asks for the frame number at each call, so lines from the roads and screenshots carry the
    // frame they were printed on.
    const auto print = [&printer, director](const std::string& line) {
      printer.line(director->getTotalFrames(), line);
    };
    RoadRunner runner(roads, SRoadContext{options.account, options.password, record.get(), &log,
                                          print, devices.tapper()});
    std::unique_ptr<ScreenshotTaker> shots;
    if (!options.screenshotDir.empty()) {
      // Absolute: the engine takes a relative file name as one under the data folder.
      shots = std::make_unique<ScreenshotTaker>(
          fs::absolute(options.screenshotDir).string(),
          [&devices](const std::string& path) { return devices.capture(path); }, print);
    }
    DesktopWindow* window = devices.window();
    // A positive limit from the options wins. With none given, a run with roads gets 60 seconds
    // and a run without gets 0, meaning no limit.
    const double timeout = options.timeoutSeconds > 0. ? options.timeoutSeconds
                           : roads.empty()             ? 0.
                                                       : kDefaultScriptTimeout;
    bool closed = false;
    auto next = std::chrono::steady_clock::now();
    while (!g_interrupted.load() && !director->isEnded()) {
      if (window != nullptr) {
        // Events come before the frame so that a click or key can take effect in it; a close
        // request leaves without running another frame.
        window->pollEvents();
        if (window->isCloseRequested()) {
          closed = true;
          break;
        }
      }
      if (options.stepped) {
        director->mainLoop(kSteppedFrameSeconds);
      } else {
        director->mainLoop();
      }
      // Presented before the screenshot step, because a capture in a window reads the window's
      // pixels and would otherwise show the previous frame.
      if (window != nullptr) window->present();
      const unsigned long frame = director->getTotalFrames();
      // Must precede the screenshots, which are given the screen text this call updates.
      monitor.onFrame(frame);
      if (shots) shots->onFrame(frame, monitor.lastScreen(), isScreenSliding());
      if (!roads.empty()) {
        // Runs after the screenshot step, so the frame on which a road ends has still been offered
        // to it.
        if (runner.onFrame() != RoadRunner::EStatus::kRunning) break;
        // Tested after the runner, so a road that passes on this very frame counts as passed. The
        // time is real time since the printer was made, set-up and launch included, even in
        // stepped mode.
        if (timeout > 0. && printer.elapsed() > timeout) {
          runner.timeOut(timeout);
          break;
        }
      }
      if (options.stepped) {
        std::this_thread::yield();  // the network thread gets its turn between frames
      } else {
        // The deadline moves on by one interval rather than starting from now, so the work inside
        // a frame does not slow the rate: at 1/60 s, 5 ms of work leaves about 11.7 ms of sleep. A
        // 50 ms frame misses its deadline and the next one starts at once.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // late frames are not made up for in a burst
        std::this_thread::sleep_until(next);
      }
    }
    if (shots) shots->onEnd(director->getTotalFrames(), monitor.lastScreen());
    // Judged by the runner's status, so a run interrupted or closed with a road unfinished fails,
    // while one without roads still passes.
    if (!roads.empty() && runner.status() != RoadRunner::EStatus::kPassed) exitCode = kExitFailed;
    if (g_interrupted.load()) printer.plain("interrupted");
    if (closed) printer.plain("window closed");
    const char* verdict = roads.empty() ? "" : exitCode == kExitPassed ? " (passed)" : " (failed)";
    printer.plain("ended at " + monitor.lastScreen() + verdict);
  }

  // The network thread stops first, so no report reaches a core that is being torn down.
  bridge->stop();
  // Taken away only after the stop; a call made in between reaches a stopped bridge, which
  // discards its network work.
  setHostBridge(nullptr);
  director->end();
  director->mainLoop(kSteppedFrameSeconds);  // purges the scenes
  // Deleted while `devices` still exists, so its players can stop before their sound output goes.
  delete application;
  // Left until here so that log lines written during the teardown above still pass through the
  // tap.
  LogTap::uninstall();
  return exitCode;
}
