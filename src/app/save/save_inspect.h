// Shows a save file as the canonical JSON of its stream, read through the game's own classes and
// before the repair step, and can write it again as the game writes saves: the core of the
// aerivale-inspect program.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace Aerivale {

// Prints FILE's JSON to `out`; with `rewrite`, also writes the save to that path. A file that
// cannot be read or written gives one line on `err` and 1; success gives 0.
int InspectSave(const std::string& file, const std::optional<std::string>& rewrite, std::ostream& out,
                std::ostream& err);

}  // namespace Aerivale
