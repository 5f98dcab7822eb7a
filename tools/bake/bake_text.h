// Texts made from other texts when baking: a language derived from a written one, either as it
// stands or converted by OpenCC (simplified to traditional Chinese, for one). Conversion runs only
// here, never in the game.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

// Changing how texts are converted changes this, which converts every text again.
constexpr const char* kTextStepVersion = "text 1";
// Where the system's OpenCC keeps its configurations and dictionaries.
constexpr const char* kOpenccData = "/usr/share/opencc";

// The configuration file of an OpenCC conversion by name ("s2twp").
std::filesystem::path OpenccConfig(std::string_view conversion);
// The configuration and every dictionary it names: what a conversion's result depends on.
// Throws BakeError when the configuration cannot be read.
std::vector<std::filesystem::path> OpenccFiles(std::string_view conversion);

// The text through the conversion. Throws BakeError, naming `file`, when OpenCC cannot open the
// conversion or fails, and when the result changes a character of ASCII: the conversion must leave
// the table's structure (separators, quotes, line ends, keys) exactly as it was.
std::string ConvertText(std::string_view conversion, const std::string& text, const std::string& file);

}  // namespace bake
