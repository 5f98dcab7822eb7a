/*
 * Keeps saved games as files in one folder, each a JSON header line followed by the raw bytes.
 * Open, Read and Write do their disk work inside the call and hand only the finished result to
 * PostLater; each looks first at the sign-in flag, then at the faults set by SetFault, and only
 * then at the disk. Open is the one that looks at copies beside the main file and folds the newest
 * into it, while Read and Write touch the main file alone. Encode and Decode define the file
 * layout and must change together.
 */
#include "platform/desktop/desktop_game_services.h"

#include "engine/core/log.h"
#include "platform/desktop/post_later.h"
#include "platform/desktop/service_slot.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace platform {

GameServices& GameServices::Instance() {
  return desktop::ServiceSlot<GameServices>::Get(
      [] { return std::make_unique<desktop::DesktopGameServices>(); });
}

void GameServices::Install(std::unique_ptr<GameServices> services) {
  desktop::ServiceSlot<GameServices>::Install(std::move(services));
}

const char* SavedGameStatusName(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success: return "success";
    case SavedGameStatus::NotSignedIn: return "not signed in";
    case SavedGameStatus::Damaged: return "damaged";
    case SavedGameStatus::Failed: return "failed";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "failed";
}

namespace desktop {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Encode writes this into each header and Decode demands it, so a changed value makes every stored
// game unreadable.
constexpr std::string_view kMagic = "aerivale-saved-game";

// getenv returns null for an unset variable, which must not reach a std::string; an empty value
// counts as unset too.
std::string DefaultPlayerName() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "Player";
}

// The name becomes a single path component below the folder. A slash would lead elsewhere, the
// leading-dot test also covers "." and "..", and a NUL would cut the path short in the system
// call.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

SavedGameResult Ok() { return {SavedGameStatus::Success, {}}; }
SavedGameResult Fail(SavedGameStatus status, std::string error) { return {status, std::move(error)}; }

// The newer version wins; between versions of the same moment, the one written more often, then
// the one played longer.
bool Newer(const SavedGame& a, const SavedGame& b) {
  // Tuples compare field by field: at equal modified ticks, revision 7 beats revision 6 whatever
  // the played time. Two equal versions are not newer than each other, which std::max_element
  // needs of its ordering.
  return std::tuple(a.metadata.modified.Ticks(), a.revision, a.metadata.playedTime.Ticks()) >
         std::tuple(b.metadata.modified.Ticks(), b.revision, b.metadata.playedTime.Ticks());
}

}  // namespace

DesktopGameServices::DesktopGameServices(DesktopGameServicesSettings settings)
    : folder_(settings.folder.empty() ? Paths::Join({Paths::PersistentData(), "SavedGames"})
                                      : settings.folder),
      playerName_(settings.playerName.empty() ? DefaultPlayerName() : settings.playerName) {}

void DesktopGameServices::SetFault(Operation operation, std::string error) {
  if (error.empty())
    faults_.erase(operation);
  else
    faults_[operation] = std::move(error);
}

// signedIn_ changes inside the posted task, just before the event, so an Open made before that
// task has run still reports NotSignedIn. The fault is looked up at the time of the call, and a
// failed sign-in leaves the flag as it was.
void DesktopGameServices::SignIn() {
  if (faults_.contains(Operation::SignIn)) {
    PostLater(owner_, [this] { signInFailed.Invoke(); });
    return;
  }
  PostLater(owner_, [this] {
    signedIn_ = true;
    signInSucceeded.Invoke();
  });
}

std::string DesktopGameServices::PathOf(const std::string& name) const {
  return Paths::Join({folder_, name});
}

std::string DesktopGameServices::Encode(const SavedGame& game, std::string_view bytes) {
  json header = {{"format", kMagic},
                 {"name", game.name},
                 {"revision", game.revision},
                 {"modifiedUtcTicks", game.metadata.modified.Ticks()},
                 {"playedTicks", game.metadata.playedTime.Ticks()},
                 {"description", game.metadata.description}};
  std::string out = header.dump();  // one line: dump escapes every line break
  // This first line break is the separator Decode looks for. The bytes after it are stored raw and
  // may hold line breaks of their own.
  out += '\n';
  out.append(bytes);
  return out;
}

// Gives nullopt for a file without a line break, broken JSON, another format, or a field that is
// missing or of the wrong type; at() and get() throw for the last two and the catch below turns
// that into the same answer.
std::optional<DesktopGameServices::Version> DesktopGameServices::Decode(const std::string& file,
                                                                        const std::string& contents) {
  size_t end = contents.find('\n');
  if (end == std::string::npos) return std::nullopt;
  try {
    json header = json::parse(contents.substr(0, end));
    if (header.at("format").get<std::string>() != kMagic) return std::nullopt;
    Version v;
    v.file = file;
    v.game.name = header.at("name").get<std::string>();
    v.game.revision = header.at("revision").get<int64_t>();
    // Ticks from the file are brought into DateTime's range before it is built: -5 becomes 0.
    v.game.metadata.modified = engine::DateTime(
        std::clamp<int64_t>(header.at("modifiedUtcTicks").get<int64_t>(), 0, engine::DateTime::kMaxTicks),
        engine::DateTimeKind::Utc);
    v.game.metadata.playedTime = engine::TimeSpan(header.at("playedTicks").get<int64_t>());
    v.game.metadata.description = header.at("description").get<std::string>();
    // When the file ends right at the separator, end + 1 equals its size and substr gives an empty
    // string instead of throwing.
    v.bytes = contents.substr(end + 1);
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Reads every version of the saved game, picks the newest, makes sure the main file holds it and
// removes the other readable ones. With no version at all it succeeds with revision 0 and writes
// nothing.
SavedGameResult DesktopGameServices::OpenNow(const std::string& name, SavedGame& opened) {
  opened = SavedGame{name, {}, 0};
  if (!IsPlainName(name)) return Fail(SavedGameStatus::Failed, "\"" + name + "\" is no saved-game name");
  if (!MakeFolders(folder_)) return Fail(SavedGameStatus::Failed, "Cannot make the folder " + folder_);

  // The saved game itself, and every copy beside it whose name starts with its name and a dot.
  std::vector<Version> versions;
  int damaged = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    std::string file = entry.path().filename().string();
    // For "game.sav" this takes "game.sav" and "game.sav.laptop" but not "game.sav2".
    if (file != name && !file.starts_with(name + ".")) continue;
    if (!entry.is_regular_file(error)) continue;
    auto contents = ReadWholeFile(entry.path().string());
    auto version = contents ? Decode(entry.path().string(), *contents) : std::nullopt;
    if (!version) {
      engine::Log::Warningf("The saved-game copy {} cannot be read; it is left as it is.",
                            entry.path().string());
      // Counts the main file only, so an unreadable copy alone does not make the result Damaged.
      damaged += file == name;
      continue;
    }
    versions.push_back(std::move(*version));
  }
  // A folder that cannot be opened yields an end iterator and the loop never runs. Testing the
  // error before the empty list keeps that from passing for a new saved game.
  if (error) return Fail(SavedGameStatus::Failed, "Cannot list " + folder_ + ": " + error.message());
  if (versions.empty()) {
    if (damaged) return Fail(SavedGameStatus::Damaged, "The saved game " + PathOf(name) + " cannot be read");
    return Ok();  // a new saved game, never written
  }

  // max_element wants "a is less than b", hence the swapped arguments: a is less when b is newer.
  auto newest = std::max_element(versions.begin(), versions.end(),
                                 [](const Version& a, const Version& b) { return Newer(b.game, a.game); });
  std::string main = PathOf(name);
  // A single version also comes through here when it is a copy: if only "game.sav.laptop" exists,
  // it is written to "game.sav" and then removed.
  if (versions.size() > 1 || newest->file != main) {
    engine::Log::Infof("The saved game {} had {} versions; the newest, of {}, is kept.", name,
                       versions.size(), newest->game.metadata.modified.ToIso8601());
    if (newest->file != main) {
      SavedGame kept = newest->game;
      kept.name = name;
      // The winner must be in the main file before any copy is deleted; when this write fails, the
      // early return leaves every version on disk.
      auto written = ReplaceFile(main, Encode(kept, newest->bytes));
      if (!written) return Fail(SavedGameStatus::Failed, written.error);
    }
    // The main file holds the winner now; the losing copies go.
    for (const auto& v : versions)
      if (v.file != main) fs::remove(v.file, error);
  }
  opened = newest->game;
  opened.name = name;
  return Ok();
}

void DesktopGameServices::Open(const std::string& name,
                               engine::Callback<void(const SavedGameResult&, const SavedGame&)> done) {
  SavedGame opened;
  auto fault = faults_.find(Operation::Open);
  SavedGameResult result = !signedIn_ ? Fail(SavedGameStatus::NotSignedIn, "Nobody is signed in")
                           : fault != faults_.end() ? Fail(SavedGameStatus::Failed, fault->second)
                                                    : OpenNow(name, opened);
  // OpenNow does not run when nobody is signed in or a fault is set, so the name is filled in here
  // for the callback in those cases.
  opened.name = name;
  PostLater(owner_, [done, result, opened] { done(result, opened); });
}

// The first case that matches decides. Only the main file is read, so a newer copy beside it is
// seen only once Open has moved it into place.
void DesktopGameServices::Read(const SavedGame& game,
                               engine::Callback<void(const SavedGameResult&, const std::string&)> done) {
  SavedGameResult result = Ok();
  std::string bytes;
  if (!signedIn_) {
    result = Fail(SavedGameStatus::NotSignedIn, "Nobody is signed in");
  } else if (auto fault = faults_.find(Operation::Read); fault != faults_.end()) {
    result = Fail(SavedGameStatus::Failed, fault->second);
  } else if (!IsPlainName(game.name)) {
    result = Fail(SavedGameStatus::Failed, "\"" + game.name + "\" is no saved-game name");
  } else if (auto contents = ReadWholeFile(PathOf(game.name))) {
    auto version = Decode(PathOf(game.name), *contents);
    if (version)
      bytes = std::move(version->bytes);
    else
      result = Fail(SavedGameStatus::Damaged, "The saved game " + PathOf(game.name) + " cannot be read");
  } else if (fs::exists(PathOf(game.name))) {
    // ReadWholeFile gave nothing although the file exists, which is a failure; if it does not
    // exist, the result stays Success.
    result = Fail(SavedGameStatus::Failed, "Cannot read " + PathOf(game.name));
  }
  // A saved game never written reads as no bytes.
  PostLater(owner_, [done, result, bytes = std::move(bytes)] { done(result, bytes); });
}

void DesktopGameServices::Write(const SavedGame& game, std::string bytes, const SavedGameMetadata& metadata,
                                engine::Callback<void(const SavedGameResult&, const SavedGame&)> done) {
  SavedGameResult result = Ok();
  SavedGame written = game;
  if (!signedIn_) {
    result = Fail(SavedGameStatus::NotSignedIn, "Nobody is signed in");
  } else if (auto fault = faults_.find(Operation::Write); fault != faults_.end()) {
    result = Fail(SavedGameStatus::Failed, fault->second);
  } else if (!IsPlainName(game.name)) {
    result = Fail(SavedGameStatus::Failed, "\"" + game.name + "\" is no saved-game name");
  } else if (!MakeFolders(folder_)) {
    result = Fail(SavedGameStatus::Failed, "Cannot make the folder " + folder_);
  } else {
    // Revisions count on from whatever is stored now, so a write never ranks below the version it replaces.
    int64_t revision = game.revision;
    if (auto contents = ReadWholeFile(PathOf(game.name)))
      if (auto stored = Decode(PathOf(game.name), *contents))
        revision = std::max(revision, stored->game.revision);
    // If the caller holds revision 3 and the disk holds 7, this writes 8. A stored file that
    // cannot be decoded leaves the caller's own revision as the base.
    written.revision = revision + 1;
    written.metadata = metadata;
    // The time of writing replaces whatever modified time the caller passed, since Newer ranks
    // versions by it first.
    written.metadata.modified = engine::DateTime::UtcNow();
    auto replaced = ReplaceFile(PathOf(game.name), Encode(written, bytes));
    if (!replaced) {
      result = Fail(SavedGameStatus::Failed, replaced.error);
      // After a failed write the callback gets the caller's game back, with its old revision and
      // metadata.
      written = game;
    }
  }
  PostLater(owner_, [done, result, written] { done(result, written); });
}

}  // namespace desktop
}  // namespace platform
