// The settings window's switches on a scene that lacks parts of the home scene.
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "home/accelerometer_control.h"
#include "home/settings_window.h"
#include "platform/settings/settings_store.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

class SettingsLogicTest : public testing_support::WorldFixture {
 protected:
  SettingsLogicTest() {
    auto& root = scene().AddRoot("Interface");
    tilt = &root.Add<AccelerometerUIControl>();
    window = &scene().AddRoot("Settings").Add<SettingsWindow>();
  }
  ~SettingsLogicTest() override { platform::SettingsStore::Instance().Reset(); }

  AccelerometerUIControl* tilt = nullptr;
  SettingsWindow* window = nullptr;
};

// Only the interface's tilt stands here: the switch pauses it alone and stores the choice.
TEST_F(SettingsLogicTest, TheTiltSwitchMovesTheControlsThatArePresent) {
  ASSERT_TRUE(RunUntil([&] { return tilt->ready; }, 3));
  ASSERT_EQ(AccelerometerControl::Instance(), nullptr);
  window->ChangeAccelorometerState("OFF");
  EXPECT_TRUE(tilt->paused);
  EXPECT_TRUE(tilt->disabled);
  EXPECT_EQ(platform::SettingsStore::Instance().GetString("ACCEC"), "OFF");

  window->ChangeAccelorometerState("ON");
  EXPECT_FALSE(tilt->paused);
  EXPECT_FALSE(tilt->disabled);
  EXPECT_EQ(platform::SettingsStore::Instance().GetString("ACCEC"), "ON");
}

// Anything but "ON" switches the notifications off, as the stored value then says.
TEST_F(SettingsLogicTest, NotificationsAreOnOnlyForOn) {
  for (const char* value : {"ON", "OFF", "on", "", "yes"}) {
    SettingsWindow::ChangePushNotification(value);
    EXPECT_EQ(platform::SettingsStore::Instance().GetString("NOTIFICATION"),
              std::string(value) == "ON" ? "ON" : "OFF")
        << value;
  }
}

}  // namespace
