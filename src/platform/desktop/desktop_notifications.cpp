/*
 * Keeps a schedule of notifications in memory, mirrors it to a JSON file and shows each one when
 * its time comes. The constructor loads the file and reports what fell due meanwhile; from then on
 * a frame hook calls DeliverDue. scheduled_ stays sorted by fire time, because both of these look
 * only at its front. Each change to the channels or the schedule is followed by Keep, which
 * rewrites the whole file.
 */
#include "platform/desktop/desktop_notifications.h"

#include "engine/core/log.h"
#include "platform/desktop/post_later.h"
#include "platform/desktop/programs.h"
#include "platform/desktop/service_slot.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace platform {

LocalNotifications& LocalNotifications::Instance() {
  return desktop::ServiceSlot<LocalNotifications>::Get(
      [] { return std::make_unique<desktop::DesktopNotifications>(); });
}

void LocalNotifications::Install(std::unique_ptr<LocalNotifications> service) {
  desktop::ServiceSlot<LocalNotifications>::Install(std::move(service));
}

namespace desktop {
namespace {

using nlohmann::json;

// Load refuses any other number and starts empty, so raising it drops the schedules already on
// disk.
constexpr int kFormat = 1;

json ChannelJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", c.importance},
          {"bypassDoNotDisturb", c.canBypassDoNotDisturb},
          {"badge", c.canShowBadge},
          {"lights", c.enableLights},
          {"vibration", c.enableVibration},
          {"lockScreenVisibility", c.lockScreenVisibility},
          {"vibrationPattern", c.vibrationPattern}};
}

// Only the id is required; any other field may be absent and takes its default. A field of the
// wrong type throws, and Load then discards the whole file.
NotificationChannel ChannelFrom(const json& j) {
  NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.value("name", "");
  c.description = j.value("description", "");
  c.importance = j.value("importance", 3);
  c.canBypassDoNotDisturb = j.value("bypassDoNotDisturb", false);
  c.canShowBadge = j.value("badge", false);
  c.enableLights = j.value("lights", false);
  c.enableVibration = j.value("vibration", false);
  c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
  c.vibrationPattern = j.value("vibrationPattern", std::vector<int64_t>{});
  return c;
}

json NotificationJson(const ScheduledNotification& s) {
  const auto& n = s.notification;
  return {{"id", s.id},
          {"channel", n.channel},
          {"title", n.title},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"userData", n.userData},
          {"category", n.category},
          {"fireUtcTicks", s.fireUtcTicks}};
}

// The fire time is stored once, as UTC ticks, and notification.fireTime is rebuilt from them so
// that the two agree.
ScheduledNotification NotificationFrom(const json& j) {
  ScheduledNotification s;
  s.id = j.at("id").get<int>();
  s.fireUtcTicks = j.at("fireUtcTicks").get<int64_t>();
  auto& n = s.notification;
  n.channel = j.value("channel", "");
  n.title = j.value("title", "");
  n.text = j.value("text", "");
  n.smallIcon = j.value("smallIcon", "");
  n.largeIcon = j.value("largeIcon", "");
  n.userData = j.value("userData", "");
  n.category = j.value("category", "");
  n.fireTime = engine::DateTime(s.fireUtcTicks, engine::DateTimeKind::Utc);
  return s;
}

int64_t NowTicks() { return engine::DateTime::UtcNow().Ticks(); }

// Importance 2 and below is low, 3 and 4 are normal, 5 and above is critical; these are the level
// names desktop notifiers know.
const char* Urgency(int importance) {
  if (importance <= 2) return "low";
  if (importance >= 5) return "critical";
  return "normal";
}

}  // namespace

DesktopNotifications::DesktopNotifications(DesktopNotificationSettings settings)
    : settings_(std::move(settings)) {
  if (settings_.file.empty()) settings_.file = Paths::Join({Paths::PersistentData(), "notifications.json"});
  Load();

  // Whatever fell due while the game was closed is reported once and leaves the schedule.
  int64_t now = NowTicks();
  std::vector<ScheduledNotification> missed;
  while (!scheduled_.empty() && scheduled_.front().fireUtcTicks <= now) {
    missed.push_back(std::move(scheduled_.front()));
    scheduled_.erase(scheduled_.begin());
  }
  if (!missed.empty()) {
    // Written before anything is reported, so the next start does not find the same notifications
    // due again.
    Keep();
    for (const auto& m : missed)
      engine::Log::Infof("A notification fell due while the game was closed: {}", m.notification.text);
    // Nobody can have subscribed to delivered while the constructor is still running, so the
    // report is posted. The list is captured by copy because the local one is gone by then.
    PostLater(owner_, [this, missed] {
      for (const auto& m : missed) delivered.Invoke(m, true);
    });
  }
  // The hook captures this, so the destructor has to remove it.
  hook_ = engine::World::Instance().AddHook(engine::FrameStage::Events, [this] { DeliverDue(); });
}

DesktopNotifications::~DesktopNotifications() { engine::World::Instance().RemoveHook(hook_); }

void DesktopNotifications::Load() {
  auto bytes = ReadWholeFile(settings_.file);
  if (!bytes) return;  // no schedule yet
  try {
    json j = json::parse(*bytes);
    if (j.value("format", 0) != kFormat) throw std::runtime_error("unknown format");
    // Ids start at 1 because Schedule returns 0 for failure.
    nextId_ = std::max(1, j.value("nextId", 1));
    for (const auto& c : j.at("channels")) {
      auto channel = ChannelFrom(c);
      channels_[channel.id] = channel;
    }
    for (const auto& n : j.at("scheduled")) {
      scheduled_.push_back(NotificationFrom(n));
      // Keeps new ids clear of loaded ones even if the stored counter lags: nextId 4 with a
      // scheduled id 9 continues at 10.
      nextId_ = std::max(nextId_, scheduled_.back().id + 1);
    }
  } catch (const std::exception& e) {
    // A damaged schedule costs the player a reminder, nothing more: start afresh.
    engine::Log::Warningf("The notification schedule {} cannot be read ({}); it starts empty.",
                          settings_.file, e.what());
    // The exception may come halfway through, with some channels and notifications already taken
    // in, so everything is reset.
    channels_.clear();
    scheduled_.clear();
    nextId_ = 1;
  }
  // The order in the file is not relied on. Equal times go by id, which is the order in which they
  // were scheduled.
  std::sort(scheduled_.begin(), scheduled_.end(), [](const auto& a, const auto& b) {
    return a.fireUtcTicks != b.fireUtcTicks ? a.fireUtcTicks < b.fireUtcTicks : a.id < b.id;
  });
}

// A failed write is only logged; the schedule in memory stays in force.
void DesktopNotifications::Keep() {
  json channels = json::array(), scheduled = json::array();
  for (const auto& [id, channel] : channels_) channels.push_back(ChannelJson(channel));
  for (const auto& s : scheduled_) scheduled.push_back(NotificationJson(s));
  json j = {{"format", kFormat}, {"nextId", nextId_}, {"channels", channels}, {"scheduled", scheduled}};
  auto folder = std::filesystem::path(settings_.file).parent_path();
  // A bare file name has no parent path, and then there is no folder to make.
  if (!folder.empty()) MakeFolders(folder.string());
  auto written = ReplaceFile(settings_.file, j.dump(1));
  if (!written)
    engine::Log::Warningf("The notification schedule was not kept, so it ends with the game: {}",
                          written.error);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    engine::Log::Warning("A notification channel needs an id.");
    return;
  }
  // Registering an id again replaces the earlier settings, also for notifications already
  // scheduled, since the channel is looked up when one is shown.
  channels_[channel.id] = channel;
  Keep();
}

// Returns the new id, or 0 if the channel is unknown. A fire time in the past is accepted: it goes
// to the front and is delivered the next time DeliverDue runs.
int DesktopNotifications::Schedule(const LocalNotification& notification) {
  if (!channels_.count(notification.channel)) {
    engine::Log::Warningf("Not scheduled: the notification channel \"{}\" is not registered.",
                          notification.channel);
    return 0;
  }
  ScheduledNotification s;
  s.id = nextId_++;
  s.notification = notification;
  auto utc = notification.fireTime.Kind() == engine::DateTimeKind::Utc ? notification.fireTime
                                                                       : notification.fireTime.ToUniversal();
  s.fireUtcTicks = utc.Ticks();
  s.notification.fireTime = utc;
  // upper_bound places the new entry after those with the same time: 20 added to 10, 20, 30 lands
  // just before 30. That matches the order Load sorts into.
  auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), s.fireUtcTicks,
                             [](int64_t t, const auto& other) { return t < other.fireUtcTicks; });
  scheduled_.insert(at, s);
  Keep();
  return s.id;
}

// The file is rewritten only if the id was found; an unknown id returns false.
bool DesktopNotifications::Cancel(int id) {
  auto erased = std::erase_if(scheduled_, [id](const auto& s) { return s.id == id; });
  if (erased) Keep();
  return erased > 0;
}

// Channels and the id counter stay, so ids of cancelled notifications are not handed out again.
void DesktopNotifications::CancelAll() {
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Keep();
}

std::vector<ScheduledNotification> DesktopNotifications::Scheduled() const { return scheduled_; }

void DesktopNotifications::DeliverDue() {
  // The hook calls this again and again, and the sorted order lets one look at the front settle
  // the usual case.
  if (scheduled_.empty() || scheduled_.front().fireUtcTicks > NowTicks()) return;
  int64_t now = NowTicks();
  std::vector<ScheduledNotification> due;
  // Due entries move to a local list and the file is rewritten before any handler runs. A handler
  // may call Schedule or Cancel, which change scheduled_ and would upset a loop over it.
  while (!scheduled_.empty() && scheduled_.front().fireUtcTicks <= now) {
    due.push_back(std::move(scheduled_.front()));
    scheduled_.erase(scheduled_.begin());
  }
  Keep();
  for (const auto& d : due) {
    Show(d.notification);
    delivered.Invoke(d, false);
  }
}

std::vector<std::string> DesktopNotifications::NotifierArguments(const std::string& program,
                                                                 const LocalNotification& n) const {
  auto channel = channels_.find(n.channel);
  // A loaded notification may name a channel the file does not hold; it is then shown with
  // importance 3, which gives normal urgency.
  int importance = channel == channels_.end() ? 3 : channel->second.importance;
  std::vector<std::string> arguments{program, "--app-name=" + settings_.appName,
                                     std::string("--urgency=") + Urgency(importance)};
  // Icons are names of the game's pictures on a phone; the desktop shows one only when it is a file.
  for (const auto* icon : {&n.largeIcon, &n.smallIcon}) {
    // The large icon is tried first, and the first one that is an absolute path to a real file
    // ends the search.
    if (!icon->empty() && icon->front() == '/' && std::filesystem::is_regular_file(*icon)) {
      arguments.push_back("--icon=" + *icon);
      break;
    }
  }
  if (!n.category.empty()) arguments.push_back("--category=" + n.category);
  // After "--" a text that starts with a dash is still a text, not an option.
  arguments.push_back("--");
  // The title comes first and the text second, so an empty title is replaced by the application's
  // name to keep the text in its place.
  arguments.push_back(n.title.empty() ? settings_.appName : n.title);
  arguments.push_back(n.text);
  return arguments;
}

// Without a notifier program, or when it cannot be started, the notification goes to the log
// instead; delivered is raised by DeliverDue either way.
void DesktopNotifications::Show(const LocalNotification& notification) {
  auto program = FindProgram(settings_.notifier);
  if (program && RunDetached(NotifierArguments(*program, notification))) return;
  engine::Log::Infof("Notification: {}{}{}", notification.title, notification.title.empty() ? "" : ": ",
                     notification.text);
}

}  // namespace desktop
}  // namespace platform
