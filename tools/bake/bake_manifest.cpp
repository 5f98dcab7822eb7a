/*
 * Reads packages.toml from the content folder into a Manifest, where each top-level table becomes
 * one PackagePlan with its includes, fonts, derived languages and download settings. Parsing is
 * strict: an unknown key, a wrong type or a missing file ends the load with a BakeError that
 * carries the line. Reader checks types and raises those faults, and Resolve turns the paths of
 * includes into existing ones. Rules that tie several options together are checked after their
 * table has been walked, when all its keys have been seen.
 */
#include "bake_manifest.h"

#include "bake_problem.h"
#include "bake_text.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <regex>
#include <set>

namespace bake {

namespace fs = std::filesystem;

namespace {

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Typed access to the nodes of one manifest. Each getter returns the value or goes through Fail,
// which never returns, so callers need no type checks of their own. The key passed in serves just
// the message.
struct Reader {
  std::string file;

  [[noreturn]] void Fail(const toml::node& node, const std::string& message) const {
    throw BakeError(file, LineOf(node), message);
  }

  std::string String(const toml::node& node, std::string_view key) const {
    if (!node.is_string()) Fail(node, fmt::format("{} must be a text", key));
    return node.as_string()->get();
  }
  long long Integer(const toml::node& node, std::string_view key) const {
    if (!node.is_integer()) Fail(node, fmt::format("{} must be a whole number", key));
    return node.as_integer()->get();
  }
  double Number(const toml::node& node, std::string_view key) const {
    // Whole numbers are accepted too, so that scale = 2 works like scale = 2.0.
    if (node.is_integer()) return static_cast<double>(node.as_integer()->get());
    if (!node.is_floating_point()) Fail(node, fmt::format("{} must be a number", key));
    return node.as_floating_point()->get();
  }
};

// A folder or file of content, which must exist.
fs::path Resolve(const Reader& reader, const fs::path& content, const toml::node& node,
                 const std::string& text, bool allowAbsolute) {
  fs::path path(text);
  if (path.is_absolute() && !allowAbsolute)
    reader.Fail(node, fmt::format("'{}' must lie inside content/", text));
  fs::path full = path.is_absolute() ? path : (content / path).lexically_normal();
  std::error_code ec;
  // With `ec`, exists returns false in place of throwing, so a path that cannot be queried is
  // reported with its line, like a missing one.
  if (!fs::exists(full, ec)) reader.Fail(node, fmt::format("'{}' does not exist", full.string()));
  return full;
}

}  // namespace

// Fills the manifest package by package and stops at the first fault, so a caller never gets a
// partial one. `composed` is the folder that composed includes are resolved against; it may be
// empty as long as no include asks for it.
Manifest LoadManifest(const fs::path& content, const fs::path& composed) {
  Manifest manifest;
  manifest.content = content;
  manifest.file = content / "packages.toml";
  Reader reader{manifest.file.string()};
  std::error_code ec;
  if (!fs::is_regular_file(manifest.file, ec)) throw BakeError(reader.file, 0, "does not exist");
  toml::table root;
  try {
    root = toml::parse_file(manifest.file.string());
  } catch (const toml::parse_error& e) {
    throw BakeError(reader.file, static_cast<int>(e.source().begin.line), std::string(e.description()));
  }
  // regex_match must cover the whole string, so the pattern needs no anchors, and the + makes an
  // empty name fail.
  static const std::regex kName("[A-Za-z0-9_-]+");
  // toml++ keeps a table sorted by key, so packages are loaded in the order of their names, not as
  // written.
  for (auto&& [key, value] : root) {
    PackagePlan plan;
    plan.name = std::string(key.str());
    plan.line = LineOf(value);
    if (!std::regex_match(plan.name, kName))
      reader.Fail(value, fmt::format("package name '{}' may hold only letters, digits, - and _", plan.name));
    const toml::table* table = value.as_table();
    if (!table) reader.Fail(value, fmt::format("package '{}' must be a table", plan.name));
    for (auto&& [option, node] : *table) {
      if (option == "include") {
        const toml::array* list = node.as_array();
        if (!list) reader.Fail(node, "include must be a list of folders, files or tables");
        for (const toml::node& item : *list) {
          Include include;
          include.line = LineOf(item);
          if (item.is_string()) {
            include.path = Resolve(reader, content, item, reader.String(item, "include"), false);
          } else if (const toml::table* options = item.as_table()) {
            bool hasPath = false;
            for (auto&& [name, setting] : *options) {
              if (name == "path" || name == "composed") {
                if (hasPath) reader.Fail(setting, "an include takes one of path and composed");
                // Composed pictures are made anew by every bake, so they are never content.
                const fs::path& base = name == "path" ? content : composed;
                // Stops before Resolve, which would otherwise join the text to an empty base and
                // look in the working directory.
                if (base.empty()) reader.Fail(setting, "this bake composes nothing");
                include.path = Resolve(reader, base, setting, reader.String(setting, name.str()), false);
                hasPath = true;
              } else if (name == "into") {
                // Trailing slashes are dropped below: "ui/" and "ui//" both become "ui", and "/"
                // becomes empty.
                include.into = reader.String(setting, "into");
                while (!include.into.empty() && include.into.back() == '/') include.into.pop_back();
              } else if (name == "atlas") {
                include.atlas = reader.String(setting, "atlas");
                if (!std::regex_match(include.atlas, kName))
                  reader.Fail(setting, "an atlas name may hold only letters, digits, - and _");
              } else if (name == "name") {
                include.name = reader.String(setting, "name");
                if (!std::regex_match(include.name, kName))
                  reader.Fail(setting, "a name may hold only letters, digits, - and _");
              } else if (name == "page") {
                include.page = static_cast<int>(reader.Integer(setting, "page"));
                if (include.page != 2048 && include.page != 4096)
                  reader.Fail(setting, "page must be 2048 or 4096");
              } else if (name == "scale") {
                include.scale = reader.Number(setting, "scale");
                // Written as a negated test so that NaN, which TOML allows, fails as well, since
                // it compares false with both limits. Zero is refused and 16 is accepted.
                if (!(include.scale > 0 && include.scale <= 16))
                  reader.Fail(setting, "scale must lie between 0 and 16");
              } else if (name == "format") {
                std::string format = reader.String(setting, "format");
                if (format == "png") {
                  include.format = PictureFormat::Png;
                } else if (format == "jpeg") {
                  include.format = PictureFormat::Jpeg;
                } else {
                  reader.Fail(setting, "format must be \"png\" or \"jpeg\"");
                }
              } else if (name == "quality") {
                include.quality = static_cast<int>(reader.Integer(setting, "quality"));
                if (include.quality < 1 || include.quality > 100)
                  reader.Fail(setting, "quality must lie in 1..100");
              } else {
                reader.Fail(setting, fmt::format("unknown option '{}'", name.str()));
              }
            }
            if (!hasPath) reader.Fail(item, "an include table needs a path (or composed)");
          } else {
            reader.Fail(item, "include takes folders, files or tables");
          }
          // This has to wait for the path to be settled. Keys arrive sorted, so atlas and name are
          // read before path, and whether they suit a folder or a file can be told only here.
          include.folder = fs::is_directory(include.path, ec);
          if (!include.atlas.empty() && !include.folder) reader.Fail(item, "only a folder can be an atlas");
          if (!include.name.empty() && include.folder) reader.Fail(item, "only a file can take a name");
          plan.includes.push_back(std::move(include));
        }
      } else if (option == "fonts") {
        const toml::array* list = node.as_array();
        if (!list) reader.Fail(node, "fonts must be a list of font files");
        for (const toml::node& item : *list) {
          std::string path = reader.String(item, "a font");
          // Unlike an include, a font may lie outside the content folder, so an absolute path is
          // taken as it stands.
          fs::path full = fs::path(path).is_absolute() ? fs::path(path) : content / path;
          if (!fs::is_regular_file(full, ec))
            reader.Fail(item, fmt::format("font file '{}' does not exist", path));
          plan.fonts.push_back({full, LineOf(item)});
        }
      } else if (option == "derive") {
        const toml::array* list = node.as_array();
        if (!list) reader.Fail(node, "derive must be a list of tables");
        // Stricter than kName, as - and _ are refused too: "zhTW" passes and "zh-TW" fails.
        static const std::regex kCode("[A-Za-z0-9]+");
        for (const toml::node& item : *list) {
          const toml::table* options = item.as_table();
          if (!options) reader.Fail(item, "derive takes tables of language, from and opencc");
          DerivedLanguage derived;
          derived.line = LineOf(item);
          for (auto&& [name, setting] : *options) {
            if (name == "language" || name == "from") {
              std::string code = reader.String(setting, name.str());
              if (!std::regex_match(code, kCode))
                reader.Fail(setting, fmt::format("{} may hold only letters and digits", name.str()));
              (name == "language" ? derived.language : derived.from) = code;
            } else if (name == "opencc") {
              derived.opencc = reader.String(setting, "opencc");
              // The pattern is tested first, so OpenccConfig is asked only about names that match
              // it; the file it answers with must then exist.
              if (!std::regex_match(derived.opencc, kName) ||
                  !fs::is_regular_file(OpenccConfig(derived.opencc), ec))
                reader.Fail(setting, fmt::format("OpenCC has no conversion '{}'", derived.opencc));
            } else {
              reader.Fail(setting, fmt::format("unknown option '{}'", name.str()));
            }
          }
          // Either key may have been left out, which shows only after the loop. opencc is optional
          // and is not asked for.
          if (derived.language.empty() || derived.from.empty())
            reader.Fail(item, "a derived language needs a language and the one it comes from");
          if (derived.language == derived.from) reader.Fail(item, "a language cannot come from itself");
          plan.derived.push_back(std::move(derived));
        }
      } else if (option == "download") {
        plan.download = reader.String(node, "download");
        fs::path download(plan.download);
        // No .. step is accepted anywhere: "demo/a.zip" passes, while "../a.zip" fails and so does
        // "x/../a.zip", although it would end up inside.
        bool inside =
            !download.empty() && download.is_relative() &&
            std::none_of(download.begin(), download.end(), [](const fs::path& p) { return p == ".."; });
        // The comparison is exact, so "a.ZIP" fails; a file named just ".zip" fails too, because
        // std::filesystem sees no extension in it.
        if (!inside || download.extension() != ".zip")
          reader.Fail(node, "download must be a path to a .zip inside the downloads folder");
      } else if (option == "download_as") {
        plan.downloadAs = reader.String(node, "download_as");
        if (!std::regex_match(plan.downloadAs, kName))
          reader.Fail(node, "download_as may hold only letters, digits, - and _");
      } else {
        reader.Fail(node, fmt::format("unknown key '{}' in package '{}'", option.str(), plan.name));
      }
    }
    // Tested once both keys have had their turn. The reverse, a download without download_as, is
    // accepted.
    if (!plan.downloadAs.empty() && plan.download.empty())
      reader.Fail(value, fmt::format("package '{}' names download_as but is no download", plan.name));
    manifest.packages.push_back(std::move(plan));
  }
  return manifest;
}

}  // namespace bake
