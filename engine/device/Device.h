// Device services the client asks for: vibration, the accelerometer switch, the application
// version and opening a URL. Headless, each call is recorded for tests. Engine thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Device {
 public:
  /// Everything the device was asked to do since the last reset.
  struct Record {
    std::vector<float> vibrations;  // seconds, one entry per vibrate call
    std::vector<std::string> openedUrls;
    bool accelerometerEnabled = false;
    float accelerometerInterval = 1.f / 60.f;  // seconds between samples
    std::vector<bool> accelerometerSwitches;   // every setAccelerometerEnabled argument
  };

  /// Clears the record and restores the default version text ("1.0").
  static void reset();

  /// Vibrates for `seconds` (0 or more; a negative or NaN duration is refused with a log line).
  static void vibrate(float seconds);
  static void setAccelerometerEnabled(bool enabled);
  static void setAccelerometerInterval(float seconds);
  /// Opens the URL in the host's browser. False (with a log line) for an empty URL.
  static bool openURL(const std::string& url);

  /// The application version text, as the package declares it (a setting; default "1.0").
  [[nodiscard]] static std::string getAppVersion();
  static void setAppVersion(const std::string& version);
  /// Dots per inch of the screen (a setting; default 160).
  [[nodiscard]] static int getDPI();
  static void setDPI(int dpi);

  [[nodiscard]] static const Record& getRecord();

 private:
  struct State {
    Record record;
    std::string appVersion = "1.0";
    int dpi = 160;
  };
  static State& state();
};

}  // namespace engine
