// The bake manifest, content/packages.toml: which packages to make and what goes into each.
// The format is described at the top of that file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

enum class PictureFormat { Png, Jpeg };

// The folder, under the bake's output, where the content composer writes the pictures it builds
// from recipes (the memory photos); an include reaches it with `composed = "..."`.
inline std::filesystem::path ComposedFolder(const std::filesystem::path& out) {
  return out / ".bake" / "composed";
}

// One folder or file of a package, with its options.
struct Include {
  std::filesystem::path path;  // absolute
  bool folder = false;
  std::string into;   // path prefix inside the package; empty for the root
  std::string atlas;  // pack the folder's sprites into pages of this name
  std::string name;   // a file's name in the package, in place of its own (and its sprite's)
  int page = 2048;
  double scale = 1;
  PictureFormat format = PictureFormat::Png;
  int quality = 90;
  int line = 0;  // in the manifest
};

struct FontFile {
  std::filesystem::path path;
  int line = 0;
};

// A language the package gets from another: every file copied as it is whose name ends in "_"
// + from (as TEXT_SC.csv) also goes in under "_" + language (TEXT_TC.csv), through the OpenCC
// conversion when one is named.
struct DerivedLanguage {
  std::string language;
  std::string from;
  std::string opencc;  // a conversion of the system's OpenCC ("s2twp"); empty to copy
  int line = 0;
};

struct PackagePlan {
  std::string name;
  std::vector<Include> includes;
  std::vector<FontFile> fonts;
  std::vector<DerivedLanguage> derived;
  // Where an optional download goes instead, below <out>/downloads: a zip that holds the package
  // as one file named after it, as the game unpacks it. Empty for a package that ships.
  std::string download;
  // The name of the package's file inside the download; empty for the package's own name. Two
  // downloads the game unpacks into folders of their own may so hold files of one name.
  std::string downloadAs;
  int line = 0;
};

struct Manifest {
  std::filesystem::path file;
  std::filesystem::path content;
  std::vector<PackagePlan> packages;
};

// Reads `<content>/packages.toml`; throws BakeError naming the line of a fault, also of a folder,
// file or font that does not exist. Composed includes lie in `composed`.
Manifest LoadManifest(const std::filesystem::path& content, const std::filesystem::path& composed = {});

}  // namespace bake
