// Local notifications on a desktop. The schedule is kept in a durable file, so it survives the
// game; while the game runs, each notification that falls due is shown through the desktop's
// notification service (the freedesktop notifier program, or the log where there is none).
#pragma once

#include "engine/core/weak.h"
#include "platform/device/local_notifications.h"

#include <map>
#include <string>

namespace platform::desktop {

struct DesktopNotificationSettings {
  // The schedule's file; empty: "notifications.json" in the persistent data folder.
  std::string file;
  // The freedesktop notifier, run with the notification as arguments.
  std::string notifier = "notify-send";
  std::string appName = "Aerivale";
};

class DesktopNotifications final : public LocalNotifications {
 public:
  // Reads the schedule; what fell due while the game was closed is reported in the next frame.
  explicit DesktopNotifications(DesktopNotificationSettings settings = {});
  ~DesktopNotifications() override;

  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  bool Cancel(int id) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> Scheduled() const override;

  const std::string& File() const { return settings_.file; }
  // The notifier's arguments for a notification, as they are run.
  std::vector<std::string> NotifierArguments(const std::string& program, const LocalNotification& n) const;

 private:
  void Load();
  void Keep();  // writes the schedule; a failure is logged
  void DeliverDue();
  void Show(const LocalNotification& notification);

  DesktopNotificationSettings settings_;
  std::map<std::string, NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;  // soonest first
  int nextId_ = 1;
  int hook_ = 0;
  engine::Owner owner_;
};

}  // namespace platform::desktop
