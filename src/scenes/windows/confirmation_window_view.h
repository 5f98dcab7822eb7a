// The shared yes/no dialog as it looks: a paper panel over the dimmed island with a title, an
// optional picture, the question, a quiet "no" and a teal "yes" on the right, and a round close
// button on the panel's corner.
#pragma once

#include "scenes/kit/builder.h"

class ConfirmationWindow;

namespace scenes {

ConfirmationWindow& BuildConfirmationWindow(const Node& canvas);

}  // namespace scenes
