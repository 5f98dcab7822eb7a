// The gallery, the share sheet and the permissions on a desktop. The gallery is a folder of the
// player's pictures (the desktop's Pictures folder, "Aerivale" the album below it); sharing opens
// the file in the program the desktop chooses for it; every permission is granted.
#pragma once

#include "engine/core/weak.h"
#include "platform/device/gallery.h"
#include "platform/device/permissions.h"
#include "platform/device/share_sheet.h"

#include <optional>
#include <string>

namespace platform::desktop {

struct DesktopGallerySettings {
  // The folder that holds the albums; empty: what the user-folder program says of PICTURES,
  // else ~/Pictures.
  std::string picturesFolder;
  std::string userFolderProgram = "xdg-user-dir";
};

class DesktopGallery final : public Gallery {
 public:
  explicit DesktopGallery(DesktopGallerySettings settings = {});

  void SavePng(std::string_view png, const std::string& album, const std::string& fileName,
               engine::Callback<void(const GalleryResult&)> done) override;

  // The folder that holds the albums, asked of the desktop once.
  const std::string& PicturesFolder();

 private:
  GalleryResult SaveNow(std::string_view png, const std::string& album, const std::string& fileName);

  DesktopGallerySettings settings_;
  std::optional<std::string> pictures_;
  engine::Owner owner_;
};

class DesktopShareSheet final : public ShareSheet {
 public:
  // `opener` is run with the file's absolute path as its one argument.
  explicit DesktopShareSheet(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  bool ShareFile(const std::string& path, const std::string& mimeType) override;

 private:
  std::string opener_;
};

class DesktopPermissions final : public Permissions {
 public:
  bool Granted(Permission) const override { return true; }
  void Request(Permission permission, engine::Callback<void(PermissionAnswer)> answered) override;

 private:
  engine::Owner owner_;
};

}  // namespace platform::desktop
