/*
 * Loads one chart in either of its two forms, prints it as JSON and, when asked, writes it again
 * in the form the target's name calls for, so it also converts between them. Each failing step
 * reports to the error stream and returns 1; success returns 0.
 */
#include "rhythm/chart_inspect.h"

#include "platform/files/durable_file.h"
#include "rhythm/chart.h"
#include "rhythm/chart_text.h"

#include <span>

namespace Tavrin::Rhythm {

namespace {

bool EndsWith(const std::string& text, std::string_view end) { return text.ends_with(end); }

}  // namespace

bool IsChartFile(const std::string& file) { return EndsWith(file, ".chart") || EndsWith(file, ".rhythm"); }

int InspectChart(const std::string& file, const std::optional<std::string>& rewrite, std::ostream& out,
                 std::ostream& err) {
  std::optional<std::string> bytes = platform::ReadWholeFile(file);
  if (!bytes) {
    err << file << ": cannot be opened\n";
    return 1;
  }
  // Any name that does not end in .rhythm is read as the binary stream, and the match is
  // case-sensitive. The span only views the bytes, which outlive the call.
  auto project = EndsWith(file, ".rhythm")
                     ? ParseChartText(*bytes)
                     : Project::LoadProject(std::span<const uint8_t>(
                           reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!project) {
    err << file << ": not a readable chart: " << project.Error() << "\n";
    return 1;
  }
  auto json = platform::DumpObject(*project.Value(), true);
  if (!json) {
    err << file << ": cannot be shown: " << json.Error() << "\n";
    return 1;
  }
  out << json.Value() << "\n";
  if (!rewrite) return 0;

  // The data is complete before ReplaceFile runs, so a chart that cannot be encoded leaves the
  // target as it was.
  std::string data;
  if (EndsWith(*rewrite, ".rhythm")) {
    data = WriteChartText(*project.Value());
  } else {
    auto stream = project.Value()->Write();
    if (!stream) {
      err << *rewrite << ": cannot be written: " << stream.Error() << "\n";
      return 1;
    }
    data.assign(stream.Value().begin(), stream.Value().end());
  }
  platform::WriteResult written = platform::ReplaceFile(*rewrite, data);
  if (!written) {
    err << written.error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace Tavrin::Rhythm
