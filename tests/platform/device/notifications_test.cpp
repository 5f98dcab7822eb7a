// Local notifications on the desktop: a schedule that outlives the game, notifications shown
// when they fall due, and those missed while the game was closed reported once.
#include "device_fixture.h"
#include "platform/desktop/desktop_notifications.h"

namespace {

using namespace device_test;
using platform::LocalNotification;
using platform::LocalNotifications;
using platform::ScheduledNotification;

class NotificationsTest : public testing_support::WorldFixture {
 protected:
  NotificationsTest() : folder(FreshFolder("notifications")) {
    settings.file = (folder / "data" / "notifications.json").string();
    settings.notifier = (folder / "absent-notifier").string();
    Start();
    service().RegisterChannel(Channel());
  }
  static platform::NotificationChannel Channel() {
    platform::NotificationChannel channel;
    channel.id = "aerivale";
    channel.name = "Aerivale";
    channel.description = "Travel notifications";
    return channel;
  }
  ~NotificationsTest() override {
    LocalNotifications::Install(nullptr);
    fs::remove_all(folder);
  }

  // A start of the game: the service is made again from what is on the disk.
  void Start() {
    LocalNotifications::Install(nullptr);
    LocalNotifications::Install(std::make_unique<platform::desktop::DesktopNotifications>(settings));
    service().delivered.Add(owner, [this](const ScheduledNotification& n, bool whileClosed) {
      delivered.push_back(n);
      closed.push_back(whileClosed);
    });
  }
  LocalNotifications& service() { return LocalNotifications::Instance(); }

  LocalNotification InHours(double hours, std::string text) {
    LocalNotification n;
    n.channel = "aerivale";
    n.text = std::move(text);
    n.smallIcon = "icon";
    n.largeIcon = "icon_big";
    n.userData = "journey";
    n.category = "com.aerivale.notificationchannel";
    n.fireTime = engine::DateTime::Now().AddHours(hours);  // local time, as the game gives it
    return n;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& n : delivered) texts.push_back(n.notification.text);
    return texts;
  }

  fs::path folder;
  platform::desktop::DesktopNotificationSettings settings;
  engine::Owner owner;
  std::vector<ScheduledNotification> delivered;
  std::vector<bool> closed;
};

TEST_F(NotificationsTest, TheScheduleAndItsCancellationsSurviveARestart) {
  wallClock.SetOffset(2 * engine::TimeSpan::kTicksPerHour);  // local time runs two hours ahead
  int journey = service().Schedule(InHours(1, "Push_1"));
  int reminder = service().Schedule(InHours(24, "Push_3"));
  int early = service().Schedule(InHours(0.5, "early"));
  ASSERT_GT(journey, 0);
  EXPECT_TRUE(service().Cancel(journey));
  EXPECT_FALSE(service().Cancel(journey));

  Start();
  auto kept = service().Scheduled();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].id, early);  // soonest first
  EXPECT_EQ(kept[1].id, reminder);
  const auto& n = kept[1].notification;
  EXPECT_EQ(n.text, "Push_3");
  EXPECT_EQ(n.channel, "aerivale");
  EXPECT_EQ(n.smallIcon, "icon");
  EXPECT_EQ(n.largeIcon, "icon_big");
  EXPECT_EQ(n.userData, "journey");
  EXPECT_EQ(n.category, "com.aerivale.notificationchannel");
  // The local fire time became UTC through the zone: 24 hours from now, not 26 or 22.
  EXPECT_EQ(kept[1].fireUtcTicks - engine::DateTime::UtcNow().Ticks(), 24 * engine::TimeSpan::kTicksPerHour);
  // The channel came back too, and ids never repeat.
  EXPECT_GT(service().Schedule(InHours(2, "after")), reminder);

  service().CancelAll();
  Start();
  EXPECT_TRUE(service().Scheduled().empty());
  RunFor(0.1);
  EXPECT_TRUE(delivered.empty());
}

TEST_F(NotificationsTest, ADueNotificationIsShownByTheNotifierWithItsTextAsOneArgument) {
  auto record = folder / "arguments";
  settings.notifier = RecordingProgram(folder, "notify", record).string();
  Start();
  // A text that a shell or the notifier's option parser would misread.
  std::string text = "--help $(touch " + (folder / "pwned").string() + "); `id`";
  service().Schedule(InHours(0.25, text));
  service().Schedule(InHours(2, "later"));

  RunFor(0.5);
  EXPECT_TRUE(delivered.empty());
  wallClock.AdvanceSeconds(15 * 60);
  Step();
  ASSERT_EQ(Texts(), std::vector<std::string>{text});
  EXPECT_FALSE(closed[0]);
  EXPECT_EQ(delivered[0].notification.userData, "journey");
  EXPECT_EQ(WaitForLines(record), (std::vector<std::string>{"--app-name=Aerivale", "--urgency=normal",
                                                            "--category=com.aerivale.notificationchannel",
                                                            "--", "Aerivale", text}));
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  RunFor(0.5);
  EXPECT_EQ(delivered.size(), 1u);  // shown once

  // Shown while the game ran, it is not reported again at the next start.
  Start();
  RunFor(0.1);
  EXPECT_EQ(delivered.size(), 1u);
  ASSERT_EQ(service().Scheduled().size(), 1u);
  EXPECT_EQ(service().Scheduled()[0].notification.text, "later");
}

TEST_F(NotificationsTest, WithoutANotifierTheNotificationIsLogged) {
  service().Schedule(InHours(0, "The journey is over"));
  Step();
  ASSERT_EQ(Texts(), std::vector<std::string>{"The journey is over"});
  EXPECT_TRUE(log.Contains("The journey is over", engine::LogLevel::Info));
}

TEST_F(NotificationsTest, WhatFellDueWhileTheGameWasClosedIsReportedOnceAtTheNextStart) {
  service().Schedule(InHours(1, "Push_1"));
  service().Schedule(InHours(3, "Push_3"));
  LocalNotifications::Install(nullptr);  // the game ends
  wallClock.AdvanceSeconds(2 * 3600);

  Start();
  EXPECT_TRUE(delivered.empty());  // reported in the first frame, to listeners added at the start
  Step();
  ASSERT_EQ(Texts(), std::vector<std::string>{"Push_1"});
  EXPECT_TRUE(closed[0]);
  ASSERT_EQ(service().Scheduled().size(), 1u);

  Start();
  RunFor(0.1);
  EXPECT_EQ(delivered.size(), 1u);
  EXPECT_EQ(service().Scheduled().size(), 1u);
}

TEST_F(NotificationsTest, AnUnregisteredChannelIsRefused) {
  auto n = InHours(1, "lost");
  n.channel = "elsewhere";
  EXPECT_EQ(service().Schedule(n), 0);
  EXPECT_TRUE(service().Scheduled().empty());
  EXPECT_TRUE(log.Contains("elsewhere", engine::LogLevel::Warning));
}

TEST_F(NotificationsTest, AScheduleThatCannotBeWrittenIsReportedAndStillRunsThisSession) {
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  settings.file = (folder / "blocker" / "notifications.json").string();
  Start();
  service().RegisterChannel(Channel());
  log.Clear();
  service().Schedule(InHours(0.5, "Push_1"));
  EXPECT_TRUE(log.Contains("was not kept", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("/blocker/", engine::LogLevel::Warning));
  wallClock.AdvanceSeconds(3600);
  Step();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Push_1"});
}

TEST_F(NotificationsTest, ADamagedScheduleStartsEmpty) {
  service().Schedule(InHours(1, "Push_1"));
  std::ofstream(settings.file) << "{\"format\": 1, \"scheduled\": [";
  Start();
  EXPECT_TRUE(service().Scheduled().empty());
  EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Warning));
  EXPECT_EQ(service().Schedule(InHours(1, "again")), 0);  // its channels went with it
}

}  // namespace
