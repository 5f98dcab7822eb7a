// The guidance as it looks: a canvas over every window and the dialogue box, under the shell's
// cover, holding the gold ring that frames a lesson's target and the finger that points at it.
// Neither takes a touch: the lesson reads the touches itself.
#pragma once

#include "scenes/kit/builder.h"

class TutorialTrigger;

namespace scenes {

TutorialTrigger& BuildTutorialTrigger(engine::Object& root);

}  // namespace scenes
