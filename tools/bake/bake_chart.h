// Charts: a chart text (.rhythm) becomes the chart stream the game reads (.chart).
#pragma once

#include <filesystem>
#include <string>

namespace bake {

// Part of the cache key of a chart: raise it when the same text would bake differently.
constexpr const char* kChartStepVersion = "chart 1";

// The stream of the chart text `text` read from `file`; a fault names the file and its line.
std::string BakeChart(const std::filesystem::path& file, const std::string& text);

}  // namespace bake
