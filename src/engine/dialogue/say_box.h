// The say box: the panel a dialogue shows its lines in. It says a line through its typewriter
// with a few options (add to the text or start afresh, wait for the player's tap, fade away
// once done, stop or wait for a voice-over), calls back when the line is done, and fades out
// when it is no longer needed. A tap anywhere on the box (by default anywhere on the screen
// while it shows) reaches the writer: it finishes a line being written, or goes on.
//
//   SayBox& box = BuildSayBox(canvas, font);
//   box.Say("Welcome home.", {}, [this] { NextLine(); });
//
// The box built here is plain and readable; a game gives it its own look by restyling the
// parts it references.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/callback.h"
#include "engine/dialogue/typewriter.h"
#include "engine/dialogue/typewriter_text.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

#include <memory>
#include <string_view>

namespace engine {

class AudioSource;
class CanvasGroup;
class Font;
class Tween;

struct SayOptions {
  bool clearPrevious = true;      // start afresh, or add to the text shown
  bool waitForInput = true;       // once written, wait for the player's tap
  bool fadeWhenDone = true;       // fade the box out once the line is done and no other follows
  bool stopVoiceOver = true;      // stop the box's voice-over first
  bool waitForVoiceOver = false;  // the line is done only once the voice-over ends too
  std::shared_ptr<AudioClip> voiceOver = nullptr;  // played on the box's voice source as the line begins
};

class SayBox : public Component {
 public:
  Weak<Typewriter> writer;
  Weak<TypewriterText> storyText;
  Weak<CanvasGroup> group;        // fades the whole box
  Weak<AudioSource> voiceSource;  // optional
  Weak<Object> continueMark;      // optional: shown while the box waits for a tap
  float fadeSeconds = 0.25f;
  // The box fades only after this long with nothing to say, so that a line that follows the
  // previous one within a frame or two never sees it dim.
  float fadeDelay = 0.15f;

  // Shows the box (activating it) and says `text`; `onComplete` runs when the line is done.
  void Say(std::string_view text, const SayOptions& options, Action onComplete);
  // Whether the box fades out once it has nothing to say (also when its writer was stopped).
  void SetFadeWhenDone(bool fade);
  bool FadeWhenDone() const { return fadeWhenDone_; }
  // Stops the line without its callback, and the voice-over.
  void Stop();
  // The label the lines are written into.
  TypewriterText* StoryText() const { return storyText.Get(); }

 protected:
  void LateUpdate() override;

 private:
  Routine AfterVoiceOver(Action onComplete);
  void Faded();

  bool fadeWhenDone_ = true;
  bool waitingForVoice_ = false;  // written, the line ends with its voice-over
  std::shared_ptr<Tween> fade_;
};

// Passes the player's taps on its object (and the objects under it) to a typewriter.
class SayBoxInput : public Component, public PointerClickHandler {
 public:
  Weak<Typewriter> writer;
  void OnPointerClick(const PointerEvent& eventData) override;
};

// Builds a plain say box under a canvas object: a screen-wide tap catcher, a dark panel along
// the bottom with the story text and a continue mark. It starts hidden; Say shows it.
SayBox& BuildSayBox(Object& parent, std::shared_ptr<const Font> font);

}  // namespace engine
