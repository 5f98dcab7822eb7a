// "Rhythm Game Player", the play of one song: the sky with its tree that blossoms with the combo,
// four lanes over it with the perfect line, the notes, holds and swipes that run down them, the
// judgement texts, the combo, the score and the progress along the top, the pause overlay, the
// ending with the result, the lesson's prompt and Veyla's dialogue box.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildRhythmScene(engine::Scene& scene);

}  // namespace scenes
