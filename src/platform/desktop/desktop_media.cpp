/*
 * Saves pictures into album folders, opens shared files in a desktop program and grants each
 * permission asked for. SavePng and ShareFile do their work inside the call; SavePng and Request
 * then deliver their answers through PostLater. The Pictures folder is worked out on first need
 * and kept for the life of the gallery object.
 */
#include "platform/desktop/desktop_media.h"

#include "engine/core/log.h"
#include "platform/desktop/open_address.h"
#include "platform/desktop/post_later.h"
#include "platform/desktop/programs.h"
#include "platform/desktop/service_slot.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

Gallery& Gallery::Instance() {
  return desktop::ServiceSlot<Gallery>::Get([] { return std::make_unique<desktop::DesktopGallery>(); });
}
void Gallery::Install(std::unique_ptr<Gallery> gallery) {
  desktop::ServiceSlot<Gallery>::Install(std::move(gallery));
}

ShareSheet& ShareSheet::Instance() {
  return desktop::ServiceSlot<ShareSheet>::Get([] { return std::make_unique<desktop::DesktopShareSheet>(); });
}
void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) {
  desktop::ServiceSlot<ShareSheet>::Install(std::move(sheet));
}

Permissions& Permissions::Instance() {
  return desktop::ServiceSlot<Permissions>::Get(
      [] { return std::make_unique<desktop::DesktopPermissions>(); });
}
void Permissions::Install(std::unique_ptr<Permissions> permissions) {
  desktop::ServiceSlot<Permissions>::Install(std::move(permissions));
}

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Album and file name each become one path component below the Pictures folder, so neither may
// hold a slash or start with a dot.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.front() != '.' &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string HomePictures() {
  const char* home = std::getenv("HOME");
  return Paths::Join({home && *home ? home : ".", "Pictures"});
}

}  // namespace

// A folder from the settings fills pictures_ at once, so the user-folder program is then never
// asked.
DesktopGallery::DesktopGallery(DesktopGallerySettings settings) : settings_(std::move(settings)) {
  if (!settings_.picturesFolder.empty()) pictures_ = settings_.picturesFolder;
}

const std::string& DesktopGallery::PicturesFolder() {
  if (pictures_) return *pictures_;
  // The desktop may name the folder in the player's language ("Bilder"); the program knows it.
  std::string found;
  if (auto program = FindProgram(settings_.userFolderProgram)) {
    // The answer ends in a line break, which has to go before the path is compared or used. With
    // HOME at /home/me, "/home/me/Bilder" is taken, while "/home/me" falls through to
    // HomePictures.
    if (auto out = RunAndRead({*program, "PICTURES"})) {
      while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
      const char* home = std::getenv("HOME");
      // The program answers with the home folder itself when no Pictures folder is set.
      if (!out->empty() && out->front() == '/' && !(home && fs::path(*out) == fs::path(home))) found = *out;
    }
  }
  // The fallback is kept as well, so a program that failed once is not run again by this object.
  pictures_ = found.empty() ? HomePictures() : found;
  return *pictures_;
}

// The names and the picture are checked before any folder is made, so a refused call leaves
// nothing behind on disk.
GalleryResult DesktopGallery::SaveNow(std::string_view png, const std::string& album,
                                      const std::string& fileName) {
  if (!IsPlainName(album) || !IsPlainName(fileName))
    return {false, {}, "\"" + album + "/" + fileName + "\" is no album and picture name"};
  // Compares the opening bytes only; a picture cut short further on still passes.
  if (!png.starts_with(kPngSignature)) return {false, {}, "The picture " + fileName + " is no PNG"};
  std::string folder = Paths::Join({PicturesFolder(), album});
  if (!MakeFolders(folder)) return {false, {}, "Cannot make the album folder " + folder};
  std::string path = Paths::Join({folder, fileName});
  auto written = ReplaceFile(path, png);
  if (!written) return {false, {}, written.error};
  return {true, path, {}};
}

// png is a view of bytes the caller may release after the call, so the file is written now and
// only the result is copied into the posted task.
void DesktopGallery::SavePng(std::string_view png, const std::string& album, const std::string& fileName,
                             engine::Callback<void(const GalleryResult&)> done) {
  GalleryResult result = SaveNow(png, album, fileName);
  if (result.ok)
    engine::Log::Infof("Saved the picture {}", result.path);
  else
    engine::Log::Warningf("The picture was not saved: {}", result.error);
  PostLater(owner_, [done, result] { done(result); });
}

// The return value says whether RunOpener reported success, not what the player then did with the
// file. The MIME type goes into the log only; it does not affect which program opens.
bool DesktopShareSheet::ShareFile(const std::string& path, const std::string& mimeType) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error || !fs::is_regular_file(absolute, error)) {
    engine::Log::Warningf("Not shared: {} is no file.", path);
    return false;
  }
  // An absolute path starts with '/', so the opener never reads it as an option.
  if (!RunOpener(opener_, absolute.string())) return false;
  engine::Log::Infof("Shared {} ({})", absolute.string(), mimeType);
  return true;
}

// The answer goes through PostLater like the other results here, so callers need no special case
// for a desktop that has nothing to ask.
void DesktopPermissions::Request(Permission, engine::Callback<void(PermissionAnswer)> answered) {
  PostLater(owner_, [answered] { answered(PermissionAnswer::Granted); });
}

}  // namespace desktop
}  // namespace platform
