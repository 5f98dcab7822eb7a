// What a typewriter writes, worked out before it writes: the writer's markup turned into the
// text module's rich text, and the order in which the text appears, one grapheme at a time.
//
// The markup uses braces so that dialogue texts stay apart from the text module's own tags:
//   {b} {/b}  {i} {/i}  {color=#RRGGBB|#RRGGBBAA|name} {/color}  {size=N} {/size}   styles
//   {w} {w=0.5}   wait (one second, or the given seconds) before going on
//   {s=60} {/s}   write at 60 graphemes a second from here, and back to the writer's rate
// A style left open at the end closes there, a closing brace without its opening is dropped,
// and anything else in braces stays in the text as typed.
//
// A style tag is whole in the text from the start, so the text is laid out once, as it will
// finally stand: revealing it only uncovers glyphs, it never moves a line or shows half a tag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WriterStep {
  int begin = 0;             // bytes of the written text that this grapheme's characters occupy
  int end = 0;               // everything before `end` shows once the step is written
  bool space = false;        // white space: no typing sound
  bool punctuation = false;  // ends a phrase: the writer may pause after it
  float waitBefore = 0;      // seconds of {w} before this grapheme
  float rate = 0;            // graphemes a second from {s=N}; 0: the writer's own
};

struct WriterScript {
  std::string text;               // rich text for the label: what was there before, then the new text
  int start = 0;                  // bytes of `text` that were there before and show already
  std::vector<WriterStep> steps;  // the new graphemes in writing order
};

// Works out the writing of `content` after `before` (a label's text, shown whole already; empty
// to start afresh). `rich` says whether the label reads rich text; `fontSize` is its size.
WriterScript MakeWriterScript(std::string_view before, std::string_view content, bool rich, float fontSize);

}  // namespace engine
