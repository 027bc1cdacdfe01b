// Device: vibrations, URLs and accelerometer switches are recorded; bad requests refused.
#include "engine/device/Device.h"

#include <cmath>

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Calls the static Device functions and then reads deviceRecord() or the getters to see what they
// left behind. Accepted requests are kept in call order, while refused ones leave only a log line.
// Settings and records are shared static state, and reset() returns both to their starting values.
class DeviceTest : public EngineTest {};

TEST_F(DeviceTest, RequestsAreRecordedInOrder) {
  Device::vibrate(0.5f);
  // Zero is a valid duration and is recorded; the refused values are the negative one and NAN.
  Device::vibrate(0.f);
  Device::setAccelerometerEnabled(true);
  Device::setAccelerometerEnabled(false);
  Device::setAccelerometerInterval(0.1f);
  EXPECT_TRUE(Device::openURL("http://example.com/pay"));
  const Device::Record& record = deviceRecord();
  EXPECT_EQ(record.vibrations, (std::vector<float>{0.5f, 0.f}));
  EXPECT_EQ(record.accelerometerSwitches, (std::vector<bool>{true, false}));
  EXPECT_FALSE(record.accelerometerEnabled);
  EXPECT_EQ(record.accelerometerInterval, 0.1f);
  EXPECT_EQ(record.openedUrls, std::vector<std::string>{"http://example.com/pay"});
}

TEST_F(DeviceTest, BadRequestsAreRefusedAndNotRecorded) {
  Device::vibrate(-1.f);
  Device::vibrate(NAN);
  EXPECT_FALSE(Device::openURL(""));
  // Two refusals come from vibrate and one from openURL. NAN compares false with everything, so a
  // bare "less than zero" test would let it through.
  EXPECT_EQ(logCount("refused"), 3u);
  EXPECT_TRUE(deviceRecord().vibrations.empty());
  EXPECT_TRUE(deviceRecord().openedUrls.empty());
  Device::vibrate(1.f);
  EXPECT_EQ(deviceRecord().vibrations.size(), 1u);
}

TEST_F(DeviceTest, SettingsHaveDefaultsAndResetRestoresThem) {
  EXPECT_EQ(Device::getAppVersion(), "1.0");
  EXPECT_EQ(Device::getDPI(), 160);
  Device::setAppVersion("8.0.1");
  Device::setDPI(320);
  // Puts an entry in the record, so the empty check after reset() proves that records are cleared
  // along with settings.
  Device::vibrate(1.f);
  EXPECT_EQ(Device::getAppVersion(), "8.0.1");
  Device::reset();
  EXPECT_EQ(Device::getAppVersion(), "1.0");
  EXPECT_EQ(Device::getDPI(), 160);
  EXPECT_TRUE(deviceRecord().vibrations.empty());
}

}  // namespace
}  // namespace engine::testing
