/*
 * Lists the files an OpenCC conversion depends on, and runs texts through a conversion while
 * checking that their ASCII survives.
 */
#include "bake_text.h"

#include "bake_hash.h"
#include "bake_problem.h"

#include <fmt/format.h>
#include <opencc/opencc.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace bake {

namespace fs = std::filesystem;

namespace {

// Searches the whole tree, since a dictionary entry may sit inside nested groups. A dictionary
// named twice is listed twice.
void CollectDictionaries(const nlohmann::json& node, std::vector<fs::path>& files) {
  if (node.is_object()) {
    auto file = node.find("file");
    if (file != node.end() && file->is_string())
      files.push_back(fs::path(kOpenccData) / file->get<std::string>());
    for (const auto& [key, child] : node.items()) CollectDictionaries(child, files);
  } else if (node.is_array()) {
    for (const auto& child : node) CollectDictionaries(child, files);
  }
}

// In UTF-8 each byte of a character beyond ASCII is 0x80 or higher, so dropping those bytes leaves
// exactly the ASCII ones in order.
std::string AsciiOf(std::string_view text) {
  std::string ascii;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) ascii += c;
  }
  return ascii;
}

}  // namespace

fs::path OpenccConfig(std::string_view conversion) {
  return fs::path(kOpenccData) / (std::string(conversion) + ".json");
}

std::vector<fs::path> OpenccFiles(std::string_view conversion) {
  fs::path config = OpenccConfig(conversion);
  // Parsing without exceptions gives a discarded value on bad JSON, which becomes a BakeError.
  nlohmann::json json = nlohmann::json::parse(ReadFile(config), nullptr, false);
  if (json.is_discarded()) throw BakeError(config.string(), 0, "is not an OpenCC configuration");
  std::vector<fs::path> files{config};
  CollectDictionaries(json, files);
  return files;
}

std::string ConvertText(std::string_view conversion, const std::string& text, const std::string& file) {
  std::string config = OpenccConfig(conversion).string();
  opencc_t converter = opencc_open(config.c_str());
  // opencc_open reports failure as -1, not null.
  if (converter == reinterpret_cast<opencc_t>(-1))
    throw BakeError(file, 0,
                    fmt::format("OpenCC cannot open the conversion '{}': {}", conversion, opencc_error()));
  // Closes the converter on the throwing paths too.
  std::unique_ptr<void, int (*)(opencc_t)> closer(converter, opencc_close);
  char* converted = opencc_convert_utf8(converter, text.data(), text.size());
  if (!converted) throw BakeError(file, 0, fmt::format("OpenCC '{}' failed: {}", conversion, opencc_error()));
  std::string result(converted);
  // Freed before the check below, which may throw.
  opencc_convert_utf8_free(converted);
  // "key,汉字" and "key,漢字" both reduce to "key,"; a lost comma would differ and throw.
  if (AsciiOf(result) != AsciiOf(text))
    throw BakeError(file, 0, fmt::format("OpenCC '{}' changed more than the Chinese characters", conversion));
  return result;
}

}  // namespace bake
