// The panel that offers a new player the voice packs during the start-up: a paper panel with a
// row for each voice language (its name and a button that downloads or chooses the pack) and
// the teal button that goes on to the island. It lies above the cover and the input blockers,
// and so does the shell's download window that its rows open.
#pragma once

#include "scenes/kit/builder.h"

class GlobalManager;

namespace scenes {

void BuildVoicePackPanel(GlobalManager& manager, const Node& canvas);

}  // namespace scenes
