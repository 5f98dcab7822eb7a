#include "bake_render.h"

#include "bake_problem.h"

#include <fluidsynth.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <tuple>

namespace bake {

namespace {

constexpr int kChunk = 4096;            // frames rendered per synthesiser call
constexpr double kDcCutoff = 5;         // Hz; the synthesiser's output should have no DC, this makes sure
constexpr double kNoiseQ = 2.0;         // the noise voices' band width
constexpr double kFadeOut = 0.03;       // seconds at the trimmed end of a sound that does not loop
constexpr double kLoopCrossfade = 0.5;  // seconds at a loop's head that blend into the true continuation

struct MidiEvent {
  int64_t frame = 0;
  bool on = false;
  int channel = 0;
  int key = 0;
  int velocity = 0;
};

// The synthesiser's own messages would interleave with the bake's progress; its failures
// reach us as return codes instead.
void QuietSynthesiserLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

struct SynthDeleter {
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct SettingsDeleter {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};

// The channel of each instrument track; the drum channel (10th) is left out.
std::vector<int> Channels(const Score& score) {
  std::vector<int> channels;
  int next = 0;
  for (const ScoreTrack& track : score.tracks) {
    if (track.noise) {
      channels.push_back(-1);
      continue;
    }
    if (next == 9) ++next;
    channels.push_back(next++);
  }
  return channels;
}

double KeyHertz(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

// A small deterministic noise source, so that a bake gives the same sound each time.
struct Noise {
  uint64_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<float>(static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0);  // [-1, 1)
  }
};

// One noise voice: white noise through a band-pass that swells in and out over the note and
// glides from the note's key to its target.
void AddNoise(std::vector<float>& out, int64_t startFrame, int64_t frames, const ScoreNote& note,
              const ScoreTrack& track, uint64_t seed) {
  double amplitude = 0.9 * std::pow(note.velocity / 127.0, 2) * std::pow(track.volume / 127.0, 2);
  double angle = (track.pan + 64) / 127.0 * std::numbers::pi / 2;
  double gains[2] = {std::cos(angle) * std::sqrt(2.0) * amplitude,
                     std::sin(angle) * std::sqrt(2.0) * amplitude};
  double from = note.key, to = note.glideTo >= 0 ? note.glideTo : note.key;
  Noise noise[2] = {{seed * 2654435761u + 1}, {seed * 2246822519u + 7}};
  double ic1[2] = {0, 0}, ic2[2] = {0, 0};  // the filters' two integrators
  double k = 1 / kNoiseQ;
  int64_t total = static_cast<int64_t>(out.size() / 2);
  for (int64_t f = 0; f < frames && startFrame + f < total; ++f) {
    double x = (f + 0.5) / static_cast<double>(frames);
    double envelope = std::pow(std::sin(std::numbers::pi * x), 2);
    double hertz = std::min(KeyHertz(from + (to - from) * x), 0.45 * kSoundRate);
    double g = std::tan(std::numbers::pi * hertz / kSoundRate);
    double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    for (int c = 0; c < 2; ++c) {
      double v0 = noise[c].Next();
      double v3 = v0 - ic2[c];
      double v1 = a1 * ic1[c] + a2 * v3;
      double v2 = ic2[c] + a2 * ic1[c] + a3 * v3;
      ic1[c] = 2 * v1 - ic1[c];
      ic2[c] = 2 * v2 - ic2[c];
      out[static_cast<size_t>((startFrame + f) * 2 + c)] += static_cast<float>(k * v1 * envelope * gains[c]);
    }
  }
}

void RemoveDc(std::vector<float>& samples) {
  double r = 1 - 2 * std::numbers::pi * kDcCutoff / kSoundRate;
  double x1[2] = {0, 0}, y1[2] = {0, 0};
  for (size_t i = 0; i < samples.size(); ++i) {
    size_t c = i % 2;
    double x = samples[i];
    double y = x - x1[c] + r * y1[c];
    x1[c] = x;
    y1[c] = y;
    samples[i] = static_cast<float>(y);
  }
}

}  // namespace

int64_t FrameOf(const Score& score, int64_t ticks) {
  return static_cast<int64_t>(std::llround(score.Seconds(ticks) * kSoundRate));
}

std::vector<float> RenderScore(const Score& score, const std::filesystem::path& soundFont) {
  QuietSynthesiserLog();
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kSoundRate);
  fluid_settings_setnum(settings.get(), "synth.gain", 0.4);
  fluid_settings_setint(settings.get(), "synth.polyphony", 256);
  fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
  fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
  // Only the samples of the programs in use are read from the large sound font.
  fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
  // The chorus runs a free oscillator that would not line up across a loop's seam.
  fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
  fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
  fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.7);
  fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.35);
  fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.9);
  fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.75);
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth) throw BakeError(score.file, 0, "the synthesiser could not be started");
  if (fluid_synth_sfload(synth.get(), soundFont.string().c_str(), 1) == FLUID_FAILED)
    throw BakeError(soundFont.string(), 0, "the sound font cannot be loaded");

  std::vector<int> channels = Channels(score);
  for (size_t t = 0; t < score.tracks.size(); ++t) {
    const ScoreTrack& track = score.tracks[t];
    int channel = channels[t];
    if (channel < 0) continue;
    fluid_synth_program_change(synth.get(), channel, track.program);
    fluid_synth_cc(synth.get(), channel, 7, track.volume);
    fluid_synth_cc(synth.get(), channel, 10, track.pan + 64);
    fluid_synth_cc(synth.get(), channel, 91, track.reverb);
    fluid_synth_cc(synth.get(), channel, 93, 0);
  }

  // A loop is played twice and the second pass kept: its head then holds the ringing of the
  // first pass's end, just as it will when the clip wraps around. The synthesiser's reverb
  // drifts a little from pass to pass, so the start of a third pass, which truly follows the
  // second, is rendered too and faded into the head: the seam is then exact.
  int64_t scoreFrames = FrameOf(score, score.length);
  int64_t crossfade = std::min<int64_t>(scoreFrames / 2, static_cast<int64_t>(kLoopCrossfade * kSoundRate));
  int passes = score.loop ? 3 : 1;
  int64_t total =
      score.loop ? 2 * scoreFrames + crossfade : scoreFrames + static_cast<int64_t>(score.tail * kSoundRate);
  std::vector<MidiEvent> events;
  std::vector<float> out(static_cast<size_t>(total) * 2, 0.0f);
  for (int pass = 0; pass < passes; ++pass) {
    int64_t offset = pass * scoreFrames;
    for (size_t n = 0; n < score.notes.size(); ++n) {
      const ScoreNote& note = score.notes[n];
      int64_t on = offset + FrameOf(score, note.start);
      int64_t off = offset + FrameOf(score, note.start + note.length);
      const ScoreTrack& track = score.tracks[static_cast<size_t>(note.track)];
      if (on >= total) continue;
      if (track.noise) {
        AddNoise(out, on, off - on, note, track, n + 1);
        continue;
      }
      int channel = channels[static_cast<size_t>(note.track)];
      events.push_back({on, true, channel, note.key, note.velocity});
      events.push_back({off, false, channel, note.key, 0});
    }
  }
  // At one instant a note ends before the next begins, so that repeated keys sound again.
  std::sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    return std::tie(a.frame, a.on, a.channel, a.key) < std::tie(b.frame, b.on, b.channel, b.key);
  });

  std::vector<float> block(kChunk * 2);
  int64_t frame = 0;
  size_t next = 0;
  while (frame < total) {
    while (next < events.size() && events[next].frame <= frame) {
      const MidiEvent& e = events[next++];
      if (e.on) {
        fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
      } else {
        fluid_synth_noteoff(synth.get(), e.channel, e.key);
      }
    }
    int64_t until = next < events.size() ? std::min(events[next].frame, total) : total;
    int count = static_cast<int>(std::min<int64_t>(until - frame, kChunk));
    if (fluid_synth_write_float(synth.get(), count, block.data(), 0, 2, block.data(), 1, 2) != FLUID_OK)
      throw BakeError(score.file, 0, "the synthesiser failed while rendering");
    float* target = out.data() + frame * 2;
    for (int i = 0; i < count * 2; ++i) target[i] += block[static_cast<size_t>(i)];
    frame += count;
  }
  RemoveDc(out);

  if (score.loop) {
    std::vector<float> loop(out.begin() + scoreFrames * 2, out.begin() + scoreFrames * 4);
    for (int64_t f = 0; f < crossfade; ++f) {
      float w = static_cast<float>(f) / static_cast<float>(crossfade);
      for (int c = 0; c < 2; ++c) {
        size_t i = static_cast<size_t>(f * 2 + c);
        loop[i] = (1 - w) * out[static_cast<size_t>((2 * scoreFrames + f) * 2 + c)] + w * loop[i];
      }
    }
    return loop;
  }

  // Cut the silence after the last sound (60 dB under the peak), with a short fade so the cut
  // itself makes no click.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  float floor = peak * 0.001f;
  int64_t last = 0;
  for (int64_t f = total - 1; f >= 0; --f) {
    if (std::abs(out[static_cast<size_t>(f * 2)]) > floor ||
        std::abs(out[static_cast<size_t>(f * 2 + 1)]) > floor) {
      last = f;
      break;
    }
  }
  int64_t fade = static_cast<int64_t>(kFadeOut * kSoundRate);
  int64_t end = std::min(total, last + 1 + fade);
  out.resize(static_cast<size_t>(end) * 2);
  for (int64_t f = std::max<int64_t>(0, end - fade); f < end; ++f) {
    float gain = static_cast<float>(end - f) / static_cast<float>(fade);
    out[static_cast<size_t>(f * 2)] *= gain;
    out[static_cast<size_t>(f * 2 + 1)] *= gain;
  }
  return out;
}

}  // namespace bake
