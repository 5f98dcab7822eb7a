// Sounds for the audio tests, made in the test: encoded to WAV or Ogg Vorbis in memory, and a
// fixture whose mixer is pulled by hand.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "support/world_fixture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace audio_test {

// Encodes interleaved samples with the sound-file library, writing in small chunks. `format` is
// a libsndfile format such as SF_FORMAT_WAV | SF_FORMAT_FLOAT.
std::vector<uint8_t> Encode(int format, std::span<const float> samples, int channels, int rate);

// Stereo frames whose every sample differs, so that an output sample tells which input frame it
// came from: left rises from 0.001 by 1e-5 a frame, right is its negative.
std::vector<float> Ramp(int frames);
std::vector<float> Sine(int frames, int channels, double hertz, int rate, float amplitude = 0.5f);

class MixerTest : public testing_support::WorldFixture {
 protected:
  MixerTest() { engine::Mixer::Instance().OpenManual(); }

  engine::Mixer& mixer() { return engine::Mixer::Instance(); }
  // Pulls `frames` stereo frames from the mixer by hand.
  std::vector<float> Pull(int frames);
  std::shared_ptr<engine::AudioClip> RampClip(int frames, const char* name = "ramp");
};

}  // namespace audio_test
