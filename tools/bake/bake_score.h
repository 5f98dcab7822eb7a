// Scores: the game's music and sound effects written as text (the notation is described in
// content/audio/README.md). Parsing turns a score into timed notes per track, ready to render.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

// A whole note lasts this many ticks; every written duration must be a whole number of them.
constexpr int64_t kTicksPerWhole = 1920;

struct ScoreTrack {
  std::string name;
  int program = 0;     // General MIDI program, 0..127
  bool noise = false;  // the baker's own band-passed noise instead of a program
  int volume = 100;    // 0..127
  int pan = 0;         // -64 (left) .. 63 (right)
  int reverb = 40;     // 0..127, the send to the shared reverb
  int line = 0;
};

struct ScoreNote {
  int track = 0;
  int key = 60;        // MIDI key, c4 = 60
  int glideTo = -1;    // noise tracks: the key the band glides to over the note, -1 for none
  int velocity = 80;   // 1..127
  int64_t start = 0;   // ticks from the start of the score
  int64_t length = 0;  // ticks
  bool operator==(const ScoreNote&) const = default;
};

struct Score {
  std::string file;
  double tempo = 90;  // quarter notes per minute
  int meterBeats = 4, meterUnit = 4;
  bool loop = false;    // the whole form repeats without a seam
  double tail = 4;      // seconds a non-looping sound may ring on after its last note
  double level = 0;     // dB relative to the common loudness target
  double quality = -1;  // the Ogg Vorbis quality 0..1; below 0, the default of music or effects
  std::vector<ScoreTrack> tracks;
  std::vector<ScoreNote> notes;  // sorted by start, then track, then key
  int64_t length = 0;            // ticks of the whole form

  double Seconds(int64_t ticks) const {
    return static_cast<double>(ticks) / (kTicksPerWhole / 4) * 60.0 / tempo;
  }
};

// The General MIDI program of an instrument name ("flute", "string_ensemble_1"), or -1.
int ProgramOfName(std::string_view name);

// Parses a score; throws BakeError naming `file` and the line of the first fault.
Score ParseScore(std::string_view text, const std::string& file);

}  // namespace bake
