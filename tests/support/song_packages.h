// The baked songs as the game finds them: the ids of the pricing table, and a song's own package,
// the first song's among the game's packages and every other one's as the single file of the zip
// the downloads serve.
#pragma once

#include "engine/assets/asset_package.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The content folder of the source tree.
std::filesystem::path ContentFolder();
// The first column of the song-pricing table, in table order.
std::vector<std::string> SongIds();
// The song's package as it is after download; null when it was not baked or the zip is not the one
// file of the package.
std::shared_ptr<engine::AssetPackage> SongPackage(const std::string& id);

inline constexpr const char* kPreinstalledSong = "Tobiq01";

}  // namespace testing_support
