/*
 * Parses a chart text and writes the parsed chart as a stream, throwing BakeError with the
 * parser's line, or 0 when the writing fails.
 */
#include "bake_chart.h"

#include "bake_problem.h"
#include "rhythm/chart_text.h"

namespace bake {

std::string BakeChart(const std::filesystem::path& file, const std::string& text) {
  int line = 0;
  auto chart = Tavrin::Rhythm::ParseChartText(text, &line);
  if (!chart) throw BakeError(file.string(), line, chart.Error());
  auto stream = chart.Value()->Write();
  if (!stream) throw BakeError(file.string(), 0, stream.Error());
  return {stream.Value().begin(), stream.Value().end()};
}

}  // namespace bake
