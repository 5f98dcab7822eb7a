/*
 * Shows dialogue lines one at a time and hides the box once nothing is left to say. Say makes the
 * box visible, starts any voice-over and hands the text to the typewriter, whose completion either
 * reports straight back or first waits for the voice. LateUpdate watches the writer and the voice
 * flag and starts a delayed fade once both are idle; Say cancels that fade, so a prompt next line
 * keeps the box lit. The rest builds a plain box and wires its parts together.
 */
#include "engine/dialogue/say_box.h"

#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"

namespace engine {

void SayBox::Say(std::string_view text, const SayOptions& options, Action onComplete) {
  // A fade left running would go on lowering alpha and, at its end, hide the box in the middle of
  // the new line.
  if (fade_) {
    fade_->Kill();
    fade_.reset();
  }
  GetObject().SetActive(true);
  if (CanvasGroup* box = group.Get()) box->alpha = 1;
  fadeWhenDone_ = options.fadeWhenDone;
  if (AudioSource* voice = voiceSource.Get()) {
    if (options.stopVoiceOver) voice->Stop();
    if (options.voiceOver) {
      voice->SetClip(options.voiceOver);
      voice->Play();
    }
  }
  Typewriter* typewriter = writer.Get();
  // A wait that is stopped early never reaches the line that clears this flag, so it is cleared
  // here; left set, the box would not count as idle.
  waitingForVoice_ = false;
  StopAllRoutines();  // an earlier line's wait for its voice-over
  if (!typewriter) {
    Log::Warning("a say box has no writer");
    return;
  }
  Action done = std::move(onComplete);
  if (options.waitForVoiceOver && voiceSource) {
    Weak<SayBox> self = this;  // the writer may outlive the box
    // The capture copies `done` before the assignment, so the lambda holds the caller's callback
    // and not itself.
    done = [self, done] {
      if (self) self->StartRoutine(self->AfterVoiceOver(done));
    };
  }
  typewriter->Write(text, options.clearPrevious, options.waitForInput, std::move(done));
}

Routine SayBox::AfterVoiceOver(Action onComplete) {
  // Set before the first wait, so it is already true when StartRoutine returns. The writer is idle
  // by then, and without the flag LateUpdate could begin the fade while the voice still plays.
  waitingForVoice_ = true;
  co_await Until([this] { return !voiceSource || !voiceSource->IsPlaying(); });
  waitingForVoice_ = false;
  onComplete();
}

void SayBox::SetFadeWhenDone(bool fade) { fadeWhenDone_ = fade; }

void SayBox::Stop() {
  if (Typewriter* typewriter = writer.Get()) typewriter->Stop();
  waitingForVoice_ = false;
  StopAllRoutines();
  if (AudioSource* voice = voiceSource.Get()) voice->Stop();
}

void SayBox::LateUpdate() {
  Typewriter* typewriter = writer.Get();
  if (Object* mark = continueMark.Get()) mark->SetActive(typewriter && typewriter->WaitingForInput());
  const bool idle = (!typewriter || !typewriter->Busy()) && !waitingForVoice_;
  if (!fadeWhenDone_ || !idle || (fade_ && fade_->Active())) return;
  CanvasGroup* box = group.Get();
  if (!box) return Faded();
  Weak<CanvasGroup> weak = box;
  fade_ = Tweens::To<float>(
      *this, [weak] { return weak ? weak->alpha : 0.0f; },
      [weak](float alpha) {
        if (weak) weak->alpha = alpha;
      },
      0.0f, fadeSeconds);
  // The fade follows the writer's clock, so a box whose writer ignores the time scale can still
  // fade at scale 0.
  fade_->SetDelay(fadeDelay).SetUnscaled(typewriter && typewriter->unscaledTime).OnComplete([this] {
    Faded();
  });
}

void SayBox::Faded() {
  fade_.reset();
  GetObject().SetActive(false);
}

void SayBoxInput::OnPointerClick(const PointerEvent&) {
  if (Typewriter* typewriter = writer.Get()) typewriter->Tap();
}

// ---- the plain box --------------------------------------------------------------------------

namespace {

// The house look: warm paper, violet ink and a coral mark; never black.
constexpr Color kPanel{1.0f, 0.98f, 0.94f, 0.97f};
constexpr Color kInk{0x4a / 255.0f, 0x3f / 255.0f, 0x6b / 255.0f, 1};
constexpr Color kMark{0xf2 / 255.0f, 0x69 / 255.0f, 0x5c / 255.0f, 1};
constexpr float kPanelHeight = 300, kPanelSide = 160, kPanelBottom = 40, kInset = 48;

Object& AddRect(Object& parent, const char* name) {
  Object& object = parent.AddChild(name);
  object.transform.MakeRect();
  return object;
}

}  // namespace

SayBox& BuildSayBox(Object& parent, std::shared_ptr<const Font> font) {
  Object& root = AddRect(parent, "Say Box");
  root.transform.Stretch();
  // The catcher: clear, screen-wide, so that a tap anywhere reaches the writer.
  root.Add<Image>().color = Color::Clear();
  auto& group = root.Add<CanvasGroup>();
  auto& typewriter = root.Add<Typewriter>();
  auto& box = root.Add<SayBox>();
  root.Add<SayBoxInput>().writer = &typewriter;

  Object& panel = AddRect(root, "Panel");
  panel.transform.SetAnchors({0, 0}, {1, 0});
  panel.transform.SetPivot({0.5f, 0});
  // The anchors span the parent's width and the size is relative to that: under a parent 1920 wide
  // the panel is 1920 - 320 = 1600, leaving 160 on each side.
  panel.transform.SetSizeDelta({-2 * kPanelSide, kPanelHeight});
  panel.transform.SetAnchoredPosition({0, kPanelBottom});
  auto& paper = panel.Add<Image>();
  paper.color = kPanel;
  // The interface kit's paper panel when its package is mounted; a flat sheet otherwise.
  if (Assets::Instance().Sprite("panel")) {
    paper.sprite = AssetCache::LoadSprite("panel");
    paper.type = Image::Type::Sliced;
  }

  Object& story = AddRect(panel, "Story Text");
  story.transform.Stretch({kInset, kInset * 0.75f, kInset * 1.5f, kInset * 0.75f});
  story.Add<CanvasGroup>();
  auto& text = story.Add<TypewriterText>();
  text.font = std::move(font);
  text.fontSize = 38;
  text.lineSpacing = 1.15f;
  text.color = kInk;
  text.overflow = TextOverflow::Truncate;

  Object& mark = AddRect(panel, "Continue Mark");
  // Anchor and pivot are both the lower right corner, so the offset of (-28.8, 28.8) moves the
  // mark inward from there.
  mark.transform.SetAnchors({1, 0}, {1, 0});
  mark.transform.SetPivot({1, 0});
  mark.transform.SetSizeDelta({22, 22});
  mark.transform.SetAnchoredPosition({-kInset * 0.6f, kInset * 0.6f});
  mark.Add<Image>().color = kMark;
  mark.SetActive(false);

  typewriter.target = &text;
  box.writer = &typewriter;
  box.storyText = &text;
  box.group = &group;
  box.continueMark = &mark;
  // If the box stayed active, its idle writer and the default fade setting would make LateUpdate
  // start a fade.
  root.SetActive(false);
  return box;
}

}  // namespace engine
