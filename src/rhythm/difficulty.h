// The two charts of every song. The song menu chooses one and the player opens its chart.
#pragma once

namespace Tavrin::Rhythm {

enum class Difficulty { Easy = 0, Hard = 1 };

}  // namespace Tavrin::Rhythm
