// The tutorial review: a paper panel of six lesson pictures, each with its number (or the lock),
// the page arrows and dots under them, and a close that fades the screen as the window goes.
#pragma once

#include "scenes/kit/builder.h"

class TutorialReviewWindow;

namespace scenes {

TutorialReviewWindow& BuildTutorialReviewWindow(const Node& canvas);

}  // namespace scenes
