// Notifications the game leaves for the player while it is away: a journey's return, a reminder
// to come back. The game registers a channel once, schedules notifications when it goes to the
// background and cancels them when it returns. The schedule outlives the game; notifications
// that fell due while it was closed are reported once, at the next start.
#pragma once

#include "engine/core/date_time.h"
#include "engine/core/event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The kind of notifications a game posts, as the player sees it in the system's settings.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // 1 (least) to 5; 3 is the system's default
  bool canBypassDoNotDisturb = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  int lockScreenVisibility = 0;
  std::vector<int64_t> vibrationPattern;  // milliseconds, off and on in turn
};

struct LocalNotification {
  std::string channel;  // the id of a registered channel
  std::string title;    // may be empty: the system then shows the game's name
  std::string text;
  std::string smallIcon, largeIcon;
  std::string userData;  // handed back when the notification is reported
  std::string category;  // the kind of notification, for the system to group and treat alike
  // When it falls due. A local or unspecified time is read in the wall clock's zone; a time
  // in the past falls due at once.
  engine::DateTime fireTime;
};

struct ScheduledNotification {
  int id = 0;
  LocalNotification notification;
  int64_t fireUtcTicks = 0;
};

class LocalNotifications {
 public:
  // The service of the running game: the desktop's unless another was installed. A shutdown
  // drops it; the next call makes it again from the schedule kept on disk.
  static LocalNotifications& Instance();
  // Puts `service` in place of the current one (none: the desktop's again at the next call).
  static void Install(std::unique_ptr<LocalNotifications> service);

  virtual ~LocalNotifications() = default;

  // Registering a channel again replaces its settings.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The id of the scheduled notification (above 0), or 0 when its channel is not registered.
  virtual int Schedule(const LocalNotification& notification) = 0;
  // False when no scheduled notification has that id (it fell due, or was cancelled).
  virtual bool Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // What is waiting, the soonest first.
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;

  // A notification fell due: while the game ran (false), or while it was closed (true, raised
  // once in the first frame after the start). Always on the main thread.
  engine::Event<const ScheduledNotification&, bool> delivered;
};

}  // namespace platform
