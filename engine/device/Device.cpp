// The headless device: records each request.
#include "engine/device/Device.h"

#include "engine/base/Log.h"

namespace engine {

// The methods share this one function-local State, built on first use, so code running during the
// start-up of other globals already finds it constructed.
Device::State& Device::state() {
  static State s;
  return s;
}

void Device::reset() {
  // The whole State is replaced, so the DPI returns to 160 too, and a reference from getRecord now
  // shows the emptied record.
  state() = State{};
}

void Device::vibrate(float seconds) {
  // Written as a negated comparison because NaN compares false with everything.
  if (!(seconds >= 0.f)) {
    log("Device: vibrate refused: duration %f is not 0 or more seconds",
        static_cast<double>(seconds));
    return;
  }
  state().record.vibrations.push_back(seconds);
}

void Device::setAccelerometerEnabled(bool enabled) {
  state().record.accelerometerEnabled = enabled;
  state().record.accelerometerSwitches.push_back(enabled);
}

void Device::setAccelerometerInterval(float seconds) {
  state().record.accelerometerInterval = seconds;
}

bool Device::openURL(const std::string& url) {
  if (url.empty()) {
    log("Device: openURL refused: empty URL");
    return false;
  }
  state().record.openedUrls.push_back(url);
  return true;
}

std::string Device::getAppVersion() {
  return state().appVersion;
}

void Device::setAppVersion(const std::string& version) {
  state().appVersion = version;
}

int Device::getDPI() {
  return state().dpi;
}

void Device::setDPI(int dpi) {
  state().dpi = dpi;
}

const Device::Record& Device::getRecord() {
  return state().record;
}

}  // namespace engine
