// Turns a parsed score into sound: MIDI events played on FluidSynth with the General MIDI sound
// font, plus the baker's own noise voices, as interleaved stereo floats. A looping score comes out
// as exactly one pass of its loop, with the ringing of the pass before mixed into its head, so
// that playing the clip over and over gives one unbroken piece.
#pragma once

#include "bake_score.h"

#include <filesystem>
#include <vector>

namespace bake {

constexpr int kSoundRate = 48000;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Interleaved left, right at kSoundRate. Throws BakeError when the sound font cannot be loaded.
std::vector<float> RenderScore(const Score& score, const std::filesystem::path& soundFont);

// The frame at which a score time starts, rounded to the nearest sample.
int64_t FrameOf(const Score& score, int64_t ticks);

}  // namespace bake
