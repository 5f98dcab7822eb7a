// The device's picture gallery: the game saves a photo into an album of its own, where the
// player finds it among their pictures. The result arrives on the main thread, in a later frame.
#pragma once

#include "engine/core/callback.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct GalleryResult {
  bool ok = false;
  std::string path;   // where the picture went, on success
  std::string error;  // what failed, on failure
};

class Gallery {
 public:
  // The gallery of the running game: the desktop's unless another was installed.
  static Gallery& Instance();
  static void Install(std::unique_ptr<Gallery> gallery);

  virtual ~Gallery() = default;

  // Saves PNG bytes as `fileName` in `album`; a picture of that name in the album is replaced.
  // Names holding a path ("a/b", "..") and bytes that are no PNG are refused.
  virtual void SavePng(std::string_view png, const std::string& album, const std::string& fileName,
                       engine::Callback<void(const GalleryResult&)> done) = 0;
};

}  // namespace platform
