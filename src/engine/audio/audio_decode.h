// The clip's decoder, shared by the clip (audio_clip.cpp) and its worker thread
// (audio_clip_loading.cpp). Not for use outside the clip.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
  std::vector<int16_t> stereo;  // interleaved, at the mixer's rate
  int sourceChannels = 0;
  int sourceRate = 0;
};

// Decodes Ogg Vorbis or WAV from memory into 16-bit stereo at the mixer's rate, a chunk at a time
// into room made once for the whole result; damaged or empty data logs an error naming the clip.
std::optional<DecodedSound> DecodeSound(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace engine
