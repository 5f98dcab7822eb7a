// The dialogue box as it looks: a paper strip along the bottom of the screen with the speaker's
// portrait in a ring on its left (and a second ring on its right), a coral name tag over its top
// edge, two lines of text written as the player watches, the coral continue mark, the focus
// pictures above it, the full-screen picture behind it and the skip button of a replayed tutorial.
#pragma once

#include "scenes/kit/builder.h"

class DialogControl;
class MainUI;

namespace scenes {

// Builds the box on its own canvas over the home scene's windows, under the shell's notices.
DialogControl& BuildDialogBox(engine::Object& root, MainUI& hub);
// The same box in a scene without the hub.
DialogControl& BuildDialogBox(engine::Object& root);

}  // namespace scenes
