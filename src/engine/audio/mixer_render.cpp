// The mixer's audio-thread side. Nothing here allocates, frees, locks or waits: it reads the
// command queue, mixes into buffers made once, and hands ended voices back through a queue.
#include "engine/audio/mixer.h"

#include "engine/audio/mixer_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Stopping fades over this many frames (about 2.7 ms), long enough not to click.
constexpr int kFadeFrames = 128;
constexpr float kFadeStep = 1.0f / kFadeFrames;
// The limiter keeps the sum below this and lets go over about 100 ms.
constexpr float kCeiling = 0.95f;
const float kRelease = 1.0f - std::exp(-1.0f / (0.1f * Mixer::kRate));

// The voice is handed back when it leaves the list of those in play (DropEndedVoices): until then
// this thread may still look at its slot, which the main thread fills anew once it has it back.
void EndVoice(MixerState& s, int index) {
  Voice& v = s.voices[static_cast<size_t>(index)];
  if (v.phase.load(std::memory_order_relaxed) == VoicePhase::Ended) return;
  v.phase.store(VoicePhase::Ended, std::memory_order_release);
  s.buses[static_cast<size_t>(v.bus)].voices--;
}

// Ended voices leave the list of those in play and go back to the main thread.
void DropEndedVoices(MixerState& s) {
  int kept = 0;
  for (int k = 0; k < s.activeCount; ++k) {
    int index = s.active[static_cast<size_t>(k)];
    if (s.voices[static_cast<size_t>(index)].phase.load(std::memory_order_relaxed) != VoicePhase::Ended) {
      s.active[static_cast<size_t>(kept++)] = index;
    } else {
      s.returns.Push({MixerReturn::VoiceEnded, index});  // sized so that it never fills
    }
  }
  s.activeCount = kept;
}

void ApplyCommands(MixerState& s) {
  MixerCommand c;
  while (s.commands.Pop(c)) {
    const bool forVoice = c.kind == MixerCommand::StopVoice || c.kind == MixerCommand::SeekVoice ||
                          c.kind == MixerCommand::SetLoop;
    // A command for a voice the slot no longer holds.
    if (forVoice &&
        s.voices[static_cast<size_t>(c.index)].generation.load(std::memory_order_acquire) != c.generation)
      continue;
    switch (c.kind) {
      case MixerCommand::StartVoice: {
        Voice& v = s.voices[static_cast<size_t>(c.index)];
        Bus& bus = s.buses[static_cast<size_t>(v.bus)];
        if (!bus.open) {
          v.phase.store(VoicePhase::Ended, std::memory_order_release);
          s.returns.Push({MixerReturn::VoiceEnded, c.index});
          break;
        }
        bus.voices++;
        s.active[static_cast<size_t>(s.activeCount++)] = c.index;
        break;
      }
      case MixerCommand::StopVoice: {
        Voice& v = s.voices[static_cast<size_t>(c.index)];
        // A voice that has not sounded yet ends at once; one that sounds fades out.
        if (v.phase.load(std::memory_order_relaxed) == VoicePhase::Scheduled)
          EndVoice(s, c.index);
        else
          v.stopping = true;
        break;
      }
      case MixerCommand::SeekVoice: {
        Voice& v = s.voices[static_cast<size_t>(c.index)];
        v.position = std::min(c.value, static_cast<double>(v.frames));
        break;
      }
      case MixerCommand::SetLoop: s.voices[static_cast<size_t>(c.index)].loop = c.value != 0; break;
      case MixerCommand::StopBus:
        for (int k = 0; k < s.activeCount; ++k) {
          int index = s.active[static_cast<size_t>(k)];
          Voice& v = s.voices[static_cast<size_t>(index)];
          if (v.bus != c.index) continue;
          if (v.phase.load(std::memory_order_relaxed) == VoicePhase::Scheduled)
            EndVoice(s, index);
          else
            v.stopping = true;
        }
        break;
      case MixerCommand::OpenBus: {
        Bus& bus = s.buses[static_cast<size_t>(c.index)];
        bus.open = true;
        bus.voices = 0;
        bus.lastGain = bus.mute.load() ? 0.0f : bus.volume.load();
        bus.lastOutGain = -1;  // taken from the first buffer
        s.openBuses[static_cast<size_t>(s.openCount++)] = c.index;
        break;
      }
      case MixerCommand::CloseBus: {
        for (int k = 0; k < s.activeCount; ++k) {
          int index = s.active[static_cast<size_t>(k)];
          if (s.voices[static_cast<size_t>(index)].bus == c.index) EndVoice(s, index);
        }
        s.buses[static_cast<size_t>(c.index)].open = false;
        for (int k = 0; k < s.openCount; ++k) {
          if (s.openBuses[static_cast<size_t>(k)] == c.index) {
            s.openBuses[static_cast<size_t>(k)] = s.openBuses[static_cast<size_t>(--s.openCount)];
            break;
          }
        }
        s.returns.Push({MixerReturn::BusClosed, c.index});
        break;
      }
    }
  }
  DropEndedVoices(s);
}

// Adds the voice's next `frames` into `out` (stereo). Gives false once the voice has ended.
bool MixVoice(Voice& v, float* out, int frames, int64_t blockStart, float pitch, bool paused) {
  if (paused) return true;
  int offset = 0;
  if (v.phase.load(std::memory_order_relaxed) == VoicePhase::Scheduled) {
    if (v.startSample >= blockStart + frames) return true;
    // A start in the past plays at once; one inside this buffer lands on its exact sample.
    offset = v.startSample > blockStart ? static_cast<int>(v.startSample - blockStart) : 0;
    v.phase.store(VoicePhase::Playing, std::memory_order_release);
  }
  if (v.frames <= 0) return false;
  const int16_t* samples = v.samples;
  constexpr float kFromPcm = 1.0f / AudioClip::kPcmScale;
  const auto length = static_cast<double>(v.frames);
  double pos = v.position;
  float fade = v.fade;
  bool ended = false;
  if (pitch == 1.0f && pos == std::floor(pos)) {
    // Whole samples at normal speed: copied exactly, with no interpolation.
    auto p = static_cast<int64_t>(pos);
    for (int i = offset; i < frames; ++i) {
      if (p >= v.frames) {
        if (!v.loop) {
          ended = true;
          break;
        }
        p = 0;  // the loop's first sample follows its last, seamlessly
      }
      float g = v.volume * fade * kFromPcm;
      if (v.stopping && (fade -= kFadeStep) <= 0) {
        ended = true;
        break;
      }
      out[2 * i] += samples[2 * p] * g;
      out[2 * i + 1] += samples[2 * p + 1] * g;
      ++p;
    }
    pos = static_cast<double>(p);
  } else {
    const double step = pitch;
    for (int i = offset; i < frames; ++i) {
      if (pos >= length) {
        if (!v.loop) {
          ended = true;
          break;
        }
        pos = std::fmod(pos, length);
      }
      auto k = static_cast<int64_t>(pos);
      auto t = static_cast<float>(pos - static_cast<double>(k));
      int64_t next = k + 1 < v.frames ? k + 1 : (v.loop ? 0 : -1);
      const float l = samples[2 * k], r = samples[2 * k + 1];
      const float nl = next >= 0 ? samples[2 * next] : 0.0f, nr = next >= 0 ? samples[2 * next + 1] : 0.0f;
      float g = v.volume * fade * kFromPcm;
      if (v.stopping && (fade -= kFadeStep) <= 0) {
        ended = true;
        break;
      }
      out[2 * i] += (l + (nl - l) * t) * g;
      out[2 * i + 1] += (r + (nr - r) * t) * g;
      pos += step;
    }
  }
  if (pos >= length && !v.loop) ended = true;
  v.position = pos;
  v.fade = fade;
  v.shownPosition.store(std::min(pos, length), std::memory_order_relaxed);
  return !ended;
}

// Scales `frames` stereo frames by a gain that moves from `from` to `to` across the buffer, so a
// volume change never steps.
void Ramp(float* samples, int frames, float from, float to) {
  if (from == to) {
    if (to == 1.0f) return;
    for (int i = 0; i < frames * 2; ++i) samples[i] *= to;
    return;
  }
  float step = (to - from) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    float g = from + step * static_cast<float>(i + 1);
    samples[2 * i] *= g;
    samples[2 * i + 1] *= g;
  }
}

void AddRamped(float* mix, const float* bus, int frames, float from, float to) {
  float step = (to - from) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    float g = from == to ? to : from + step * static_cast<float>(i + 1);
    mix[2 * i] += bus[2 * i] * g;
    mix[2 * i + 1] += bus[2 * i + 1] * g;
  }
}

// Keeps the sum under the ceiling: the gain drops at once to what the loudest frame needs and
// recovers slowly, so loud moments are turned down rather than clipped. Below the ceiling the
// samples pass unchanged.
void Limit(float* out, const float* mix, int frames, float& gain) {
  for (int i = 0; i < frames; ++i) {
    float l = mix[2 * i], r = mix[2 * i + 1];
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    float peak = std::max(std::fabs(l), std::fabs(r));
    if (gain < 1.0f) gain = std::min(1.0f, gain + (1.0f - gain) * kRelease + 1e-7f);
    if (peak * gain > kCeiling) gain = kCeiling / peak;
    // The gain's rounding may leave the loudest sample one step over the ceiling.
    out[2 * i] = std::clamp(l * gain, -kCeiling, kCeiling);
    out[2 * i + 1] = std::clamp(r * gain, -kCeiling, kCeiling);
  }
}

}  // namespace

void Mixer::Render(float* out, int frames) {
  MixerState& s = *state_;
  ApplyCommands(s);
  const float master = master_.load(std::memory_order_relaxed);
  while (frames > 0) {
    const int n = std::min(frames, kMaxBlock);
    const int64_t blockStart = clock_.load(std::memory_order_relaxed);
    float* mix = s.mix.data();
    std::fill(mix, mix + 2 * n, 0.0f);
    for (int b = 0; b < s.openCount; ++b) {
      const int index = s.openBuses[static_cast<size_t>(b)];
      Bus& bus = s.buses[static_cast<size_t>(index)];
      const float gain =
          bus.mute.load(std::memory_order_relaxed) ? 0.0f : bus.volume.load(std::memory_order_relaxed);
      const float outGain =
          master * s.groupVolumes[static_cast<size_t>(bus.group.load(std::memory_order_relaxed))].load(
                       std::memory_order_relaxed);
      if (bus.voices == 0 && !bus.filterOn.load(std::memory_order_relaxed)) {
        bus.lastGain = gain;
        bus.lastOutGain = outGain;
        continue;
      }
      float* scratch = s.scratch.data();
      std::fill(scratch, scratch + 2 * n, 0.0f);
      const float pitch = bus.pitch.load(std::memory_order_relaxed);
      const bool paused = bus.paused.load(std::memory_order_relaxed);
      for (int k = 0; k < s.activeCount; ++k) {
        const int v = s.active[static_cast<size_t>(k)];
        Voice& voice = s.voices[static_cast<size_t>(v)];
        if (voice.bus != index || voice.phase.load(std::memory_order_relaxed) == VoicePhase::Ended) continue;
        if (!MixVoice(voice, scratch, n, blockStart, pitch, paused)) EndVoice(s, v);
      }
      Ramp(scratch, n, bus.lastGain, gain);
      bus.lastGain = gain;

      // The filter sees this buffer with the clock at its first sample.
      s.filterBusy.store(index, std::memory_order_seq_cst);
      if (bus.filterOn.load(std::memory_order_seq_cst)) {
        AudioBuffer buffer{scratch, n, kChannels, blockStart, static_cast<double>(blockStart) / kRate};
        bus.filter(buffer);
      }
      s.filterBusy.store(-1, std::memory_order_seq_cst);

      AddRamped(mix, scratch, n, bus.lastOutGain < 0 ? outGain : bus.lastOutGain, outGain);
      bus.lastOutGain = outGain;
    }
    if (out) {
      Limit(out, mix, n, s.limiterGain);
      out += 2 * n;
    }
    frames -= n;
    clock_.store(blockStart + n, std::memory_order_release);
  }
  // Voices that ended in these buffers leave the list.
  DropEndedVoices(s);
}

}  // namespace engine
