/*
 * Finds baked songs on disk: ids come from the pricing table, and SongPackage opens a song's
 * package directly or out of its download zip. Package names are the lower-case ids.
 */
#include "support/song_packages.h"

#include "engine/assets/assets.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;
using engine::AssetPackage;

namespace {

std::string Lower(std::string text) {
  // The unsigned char matters: tolower is undefined for negative values, which a plain char may
  // hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

fs::path ContentFolder() { return fs::path(AERIVALE_SOURCE_DIR) / "content"; }

std::vector<std::string> SongIds() {
  std::ifstream in(ContentFolder() / "tables" / "song_prices.csv");
  std::vector<std::string> ids;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    // A row without a comma gives its whole line as the id.
    if (!line.empty()) ids.push_back(line.substr(0, line.find(',')));
  }
  return ids;
}

std::shared_ptr<AssetPackage> SongPackage(const std::string& id) {
  auto& assets = engine::Assets::Instance();
  if (id == kPreinstalledSong) return AssetPackage::Open(assets.PackagePath(Lower(id)));
  fs::path served = fs::path(assets.PackageFolder()) / "downloads" / "buckets" / "mvrq" /
                    "official_sheets_v2" / "Android" / (id + ".zip");
  auto zip = AssetPackage::Open(served.string());
  // The download must hold one entry named by the lower-case id; anything else gives null.
  if (!zip || zip->Entries().size() != 1 || zip->Entries()[0].path != Lower(id)) return nullptr;
  auto inner = zip->LoadEntry(zip->Entries()[0]);
  if (!inner) return nullptr;
  return AssetPackage::OpenBytes(Lower(id), inner->bytes);
}

}  // namespace testing_support
