// Shows a chart, a stream or a text, as the canonical JSON of its stream, and can write it again
// in either form: the chart side of the aerivale-inspect program.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace Tavrin::Rhythm {

// True for the files InspectChart reads: chart streams (.chart) and chart texts (.rhythm).
bool IsChartFile(const std::string& file);

// Prints FILE's JSON to `out`; with `rewrite`, also writes the chart there, as text when that
// path ends in .rhythm and as a stream otherwise. A failure gives one line on `err` and 1.
int InspectChart(const std::string& file, const std::optional<std::string>& rewrite, std::ostream& out,
                 std::ostream& err);

}  // namespace Tavrin::Rhythm
