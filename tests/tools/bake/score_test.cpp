// The score notation: small scores and the notes they make, and broken scores with the exact
// message, file and line the bake reports.
#include "bake_problem.h"
#include "bake_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bake::ScoreNote;

// A note as "key@start+length v" in ticks (a quarter is 480), with "~key" for a glide target.
std::string Describe(const ScoreNote& note) {
  // The key is printed as a number in which c4 is 60 and each semitone adds one, so c#4 is 61 and
  // c5 is 72.
  std::string text = std::to_string(note.key);
  // A negative glideTo means the note holds its pitch. Zero counts as a real target, hence the
  // test against 0 rather than for truth.
  if (note.glideTo >= 0) text += "~" + std::to_string(note.glideTo);
  return text + "@" + std::to_string(note.start) + "+" + std::to_string(note.length) + " v" +
         std::to_string(note.velocity);
}

// Notes keep the order they have in the score, so comparisons check order as well as content. A
// negative track takes the notes of all tracks; otherwise the number is an index into
// score.tracks.
std::vector<std::string> Notes(const bake::Score& score, int track = -1) {
  std::vector<std::string> notes;
  for (const ScoreNote& note : score.notes) {
    if (track < 0 || note.track == track) notes.push_back(Describe(note));
  }
  return notes;
}

// One line of music for a single track. The expected list must match whole: a missing, extra or
// reordered note fails the case.
struct Case {
  const char* what;
  const char* header;  // lines before the section
  const char* music;   // the lead track's music in section A
  std::vector<std::string> notes;
};

TEST(ScoreTest, MusicBecomesTimedNotes) {
  // A whole note is 1920 ticks, so /12 gives 160, and r/4. gives 480 + 240 = 720, which is where
  // the c5 after it starts. Ties merge into one longer note: /2 tied to /4 is 960 + 480 = 1440. In
  // key F a plain b4 is lowered to 70, while b=4 cancels the signature and gives 71. A note
  // without its own octave, duration or dynamic takes the last one given.
  const Case cases[] = {
      {"octave, duration and dynamics carry on",
       "",
       "c4/4 d e/8 f",
       {"60@0+480 v80", "62@480+480 v80", "64@960+240 v80", "65@1200+240 v80"}},
      {"accidentals and the key signature",
       "key F",
       "b4/4 b=4 c#4 eb4",
       {"70@0+480 v80", "71@480+480 v80", "61@960+480 v80", "63@1440+480 v80"}},
      {"a minor key",
       "key F#m",
       "f4/4 c5 g5 d5",
       {"66@0+480 v80", "73@480+480 v80", "80@960+480 v80", "74@1440+480 v80"}},
      {"rests and dots", "", "r/4. c5/8 r/2", {"72@720+240 v80"}},
      {"triplets",
       "",
       "c4/12 d e f/4 r/2",
       {"60@0+160 v80", "62@160+160 v80", "64@320+160 v80", "65@480+480 v80"}},
      {"a chord and a tie into the next chord",
       "",
       "[c4 e4 g4]/2~ [c4 e4 g4]/4 a4",
       {"60@0+1440 v80", "64@0+1440 v80", "67@0+1440 v80", "69@1440+480 v80"}},
      {"a tie across a bar line", "", "c4/1~ | c4/4 d", {"60@0+2400 v80", "62@2400+480 v80"}},
      {"dynamics words and numbers",
       "",
       "!pp c4/4 !fff d !100 e",
       {"60@0+480 v36", "62@480+480 v124", "64@960+480 v100"}},
      {"a repeat plays twice",
       "",
       "|: c4/2 d :| e/1",
       {"60@0+960 v80", "62@960+960 v80", "60@1920+960 v80", "62@2880+960 v80", "64@3840+1920 v80"}},
      {"a repeat with a count",
       "meter 2/4",
       "|: c4/2 :|3",
       {"60@0+960 v80", "60@960+960 v80", "60@1920+960 v80"}},
      {"bar lines that fill their bars",
       "meter 3/4",
       "| c4/4 d e | f/2. |",
       {"60@0+480 v80", "62@480+480 v80", "64@960+480 v80", "65@1440+1440 v80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header comes first because directives such as key and meter must stand before the first
    // section. An empty header merely leaves a blank line at the top.
    std::string text =
        std::string(c.header) + "\ntrack lead flute\nsection A\nlead: " + c.music + "\nform A\n";
    bake::Score score = bake::ParseScore(text, "case.score");
    EXPECT_EQ(Notes(score), c.notes);
  }
}

TEST(ScoreTest, SectionsFollowTheFormAndLastAsLongAsTheirLongestTrack) {
  // Section A lasts 1920 ticks because of the bass, although the lead stops at 960. Section B is
  // two halves written on two lines, 960 + 960, so each of the three passes is 1920 long.
  bake::Score score = bake::ParseScore(R"(# two tracks, three sections
tempo 120
meter 4/4
track lead flute vol 90 pan -10 reverb 50
track bass 32
section A
lead: c5/4 d5      # the lead is shorter: the section lasts as long as the bass
bass: c3/1
section B
lead: e5/2
  lead: f5/2       # a second line of the same track goes on where the first stopped
loop A B A
)",
                                       "form.score");
  EXPECT_TRUE(score.loop);
  EXPECT_EQ(score.tempo, 120);
  EXPECT_EQ(score.length, 3 * 1920);
  // 5760 ticks are 12 quarters, and at 120 quarters a minute each takes half a second.
  EXPECT_DOUBLE_EQ(score.Seconds(score.length), 6.0);
  // Fatal on a mismatch, because the lines below index both tracks.
  ASSERT_EQ(score.tracks.size(), 2u);
  EXPECT_EQ(score.tracks[0].program, 73);
  EXPECT_EQ(score.tracks[0].volume, 90);
  EXPECT_EQ(score.tracks[0].pan, -10);
  EXPECT_EQ(score.tracks[0].reverb, 50);
  // An instrument may be given by its program number instead of a name.
  EXPECT_EQ(score.tracks[1].program, 32);
  // The e5 of section B starts at 1920, not at 960 where the lead fell silent, and the second pass
  // of A repeats its notes 3840 ticks later.
  EXPECT_EQ(Notes(score, 0),
            (std::vector<std::string>{"72@0+480 v80", "74@480+480 v80", "76@1920+960 v80", "77@2880+960 v80",
                                      "72@3840+480 v80", "74@4320+480 v80"}));
  // The bass has no music in B, so it rests for that whole section and comes back at 3840.
  EXPECT_EQ(Notes(score, 1), (std::vector<std::string>{"48@0+1920 v80", "48@3840+1920 v80"}));
}

TEST(ScoreTest, NoiseTracksGlide) {
  // The duration after the glide's target covers the whole glide: one note of 960 ticks from c4 to
  // c6. The g5 after it is an ordinary note again.
  bake::Score score =
      bake::ParseScore("track air noise\nsection A\nair: c4>c6/2 g5/4\nform A\n", "air.score");
  EXPECT_TRUE(score.tracks[0].noise);
  EXPECT_EQ(Notes(score), (std::vector<std::string>{"60~84@0+960 v80", "79@960+480 v80"}));
}

struct Broken {
  const char* source;
  // The whole report, including the file name handed to ParseScore and a line number counted from
  // 1.
  const char* message;
};

TEST(ScoreTest, ABrokenScoreNamesFileLineAndFault) {
  // A fault is reported where it was written, not where it came to light: an unmatched tie names
  // the line of the tie, and an open repeat names the line of its '|:'. Bars are counted through a
  // track's successive lines, so the second lead line can hold bar 2. A missing form belongs to no
  // line, so that message carries the file name alone.
  const Broken cases[] = {
      {"track lead flut\n", "song.score:1: unknown instrument 'flut'"},
      {"track lead flute\ntrack lead oboe\n", "song.score:2: track 'lead' is declared twice"},
      {"track lead flute vol 200\n", "song.score:1: vol must be a whole number from 0 to 127, not '200'"},
      {"track lead flute\nsection A\nbass: c4\n", "song.score:3: track 'bass' is not declared"},
      {"track lead flute\nlead: c4\n", "song.score:2: music belongs inside a section"},
      {"track lead flute\nsection A\nlead: c4/4 d e | f\n",
       "song.score:3: bar 1 of track 'lead' lasts 3/4, but the meter is 4/4"},
      {"meter 3/4\ntrack lead flute\nsection A\nlead: c4/2. |\nlead: d4/2 |\n",
       "song.score:5: bar 2 of track 'lead' lasts 1/2, but the meter is 3/4"},
      {"track lead flute\nsection A\n\nlead: c4/7\n",
       "song.score:4: duration '/7' does not divide the whole note of 1920 ticks"},
      {"track lead flute\nsection A\nlead: c4/4~\nlead: d4\nform A\n",
       "song.score:3: the tie after c4 finds no c4 to continue"},
      {"track lead flute\nsection A\nlead: c4/4~\nform A\n",
       "song.score:3: the tie after c4 runs past the end of section 'A'"},
      {"track lead flute\nsection A\nlead: c4 :|\n", "song.score:3: ':|' has no '|:' before it"},
      {"track lead flute\nsection A\nlead: |: c4/1\nlead: d4/1\nsection B\n",
       "song.score:3: '|:' is never closed by ':|'"},
      {"track lead flute\nsection A\nlead: c4>c5/4\n", "song.score:3: only a noise track glides ('c4>c5/4')"},
      {"track lead flute\nsection A\nlead: b9\n", "song.score:3: note 'b9' lies outside the MIDI keys"},
      {"track lead flute\nsection A\nlead: c4 h4\n", "song.score:3: cannot read 'h4' in track 'lead'"},
      {"track lead flute\nsection A\nlead: [c4 e4/2]\n",
       "song.score:3: a note in a chord has no duration or tie of its own ('e4/2')"},
      {"track lead flute\nsection A\nlead: !loud c4\n",
       "song.score:3: unknown dynamic '!loud' (!ppp .. !fff, or !1 .. !127)"},
      {"track lead flute\nsection A\nlead: c4\nform A C\n", "song.score:4: section 'C' is not defined"},
      {"track lead flute\nsection A\nlead: c4\nform A\nloop A\n",
       "song.score:5: the score has a form already (line 4)"},
      {"track lead flute\nsection A\nlead: c4\n",
       "song.score: the score needs a 'form' or a 'loop' line naming its sections"},
      {"track lead flute\nsection A\nlead: c4\nsection A\n",
       "song.score:4: section 'A' is defined twice (first on line 2)"},
      {"track lead flute\nsection A\nlead: c4\ntempo 90\n",
       "song.score:4: 'tempo' belongs before the first section"},
      {"key H\n", "song.score:1: unknown key 'H' (write F, Bb, F#m, Dm, ...)"},
      {"quality 2\n", "song.score:1: quality must lie from 0 to 1"},
      {"meter 4/5\n", "song.score:1: '4/5' is not a meter such as 4/4, 3/4 or 6/8"},
      {"tempo 90\nsolo c4\n",
       "song.score:2: 'solo' is neither a directive nor a track's music (NAME: notes)"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      bake::ParseScore(c.source, "song.score");
      // Reached only if the parser accepts the broken score. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "parsed";
    } catch (const bake::BakeError& e) {
      // Only the first fault stops the parse, so each source is compared with a single message.
      EXPECT_EQ(e.problem().Text(), c.message);
    }
  }
}

TEST(ScoreTest, ProgramsAreKnownByTheirGeneralMidiNames) {
  EXPECT_EQ(bake::ProgramOfName("acoustic_grand_piano"), 0);
  EXPECT_EQ(bake::ProgramOfName("orchestral_harp"), 46);
  EXPECT_EQ(bake::ProgramOfName("flute"), 73);
  // Programs count from 0, which makes 127 the last one.
  EXPECT_EQ(bake::ProgramOfName("gunshot"), 127);
  // Names are matched with their case, and an unknown name gives -1 rather than an exception.
  EXPECT_EQ(bake::ProgramOfName("Flute"), -1);
}

}  // namespace
