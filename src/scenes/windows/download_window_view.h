// The shared download window as it looks: a paper panel over the dimmed island that shows either
// the progress (a line of text over a golden bar in its track) or the question with a quiet
// "back" and a teal button on the right.
#pragma once

#include "scenes/kit/builder.h"

class DownloadWindow;

namespace scenes {

DownloadWindow& BuildDownloadWindow(const Node& canvas);

}  // namespace scenes
