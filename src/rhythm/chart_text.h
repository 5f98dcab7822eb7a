// Charts as text: the form our charts are written in beside their songs, baked into the chart
// stream the game reads. It holds everything the stream does, so a chart goes from stream to text
// and back unchanged. The form is described in content/songs/CHARTS.md.
#pragma once

#include "platform/object_stream/stream_document.h"
#include "rhythm/chart.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tavrin::Rhythm {

// Reads a chart text; an error names the line and what was wrong with it, and gives that line
// (from 1; 0 for the text as a whole) to `errorLine`.
platform::StreamResult<std::shared_ptr<Project>> ParseChartText(std::string_view text,
                                                                int* errorLine = nullptr);
// Writes a chart as text, leaving out every value that is its default.
std::string WriteChartText(const Project& project);

}  // namespace Tavrin::Rhythm
