/*
 * Plays chains of dialogue lines, one line at a time. StartDialog and SayReviewDialog clear the
 * previous chain with Initialize, fill the picture and voice caches and pass the first line to
 * SayDialog. That shows the line's portraits, pictures, music, names and voice, then
 * ChangeTextSize fits the text and gives it to the say box, whose callback is SayNextDialog. The
 * next line follows directly or through a screen fade, until a null line starts EndOfChain.
 * currentDialog marks the live line, and routines that have waited compare it with their own
 * before they go on.
 */
#include "story/dialog_control.h"

#include "app/shell/global_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "platform/settings/settings_store.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/window_gates.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

using Transition = Aerivale::ReviewTutorialData::Transition;

constexpr engine::Color kInvisible{1, 1, 1, 0};
constexpr float kEndDelay = 0.5f;        // seconds between the last line and the end callback
constexpr float kTransitionSeconds = 1;  // each half of a screen fade between review lines
constexpr float kPortraitFadeRate = 2;   // alpha a second: a portrait fade takes half a second
// An alpha this close to its target counts as arrived and is set to the exact value.
constexpr float kPortraitFadeDone = 0.025f;

// Set up once during static initialisation: at shutdown the window gates lose their callback into
// this code, even if no player has cleared it by then.
const bool registered = [] {
  engine::World::Instance().AtShutdown([] {
    if (WindowGates::dialoguePlaying) WindowGates::dialoguePlaying = nullptr;
  });
  return true;
}();

// The languages whose texts keep the box's own size.
bool KeepsFontSize(const std::string& language) {
  return language == "TC" || language == "SC" || language == "ZENDO";
}

// The parameter is an unsigned char because std::tolower is undefined for negative values, which a
// plain char can give for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A pattern that cannot be formatted is shown as it stands, so the line still has text.
std::string FormatLine(const std::string& pattern, const std::vector<std::string>& values) {
  std::vector<engine::FormatArg> args(values.begin(), values.end());
  return engine::FormatList(pattern, args).value_or(pattern);
}

}  // namespace

// ---- lifetime ------------------------------------------------------------------------------------

void DialogControl::OnCreate() {
  (void)registered;
  // There is one player at a time. A second one destroys its own object and must return at once,
  // since this no longer exists after that call.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  DialogData::RegisterReaders();
  // The callback looks the player up on each call and keeps no pointer to it, so without a player
  // it answers false.
  WindowGates::dialoguePlaying = [] {
    auto* player = Instance();
    return player && player->playing;
  };
}

void DialogControl::OnEnable() {
  // Enabling can happen more than once, but StartUp resets the player's state and may run only the
  // first time.
  if (started_ || instance_.Get() != this) return;
  started_ = true;
  StartRoutine(StartUp());
}

void DialogControl::OnDestroy() {
  // A duplicate destroyed in OnCreate also comes through here, and must not clear the instance and
  // callback of the player that stays.
  if (instance_.Get() != this) return;
  instance_.Reset();
  WindowGates::dialoguePlaying = nullptr;
}

engine::Routine DialogControl::StartUp() {
  playing = false;
  if (auto* manager = GlobalManager::Instance()) {
    sePlayer = manager->sePlayer;
    bgmPlayer = manager->bgmPlayer;
  }
  preloadCharacterSprites.clear();
  preloadedItemSprites.clear();
  preloadedCV.clear();
  // These lists run parallel to focusItems and characterPortraits and are indexed by the same
  // slot. For that reason a missing portrait also gets an entry in the list of positions below.
  currentNameOfItems.assign(focusItems.size(), "");
  targetColor.assign(characterPortraits.size(), kInvisible);
  currentCharacterAnimations.assign(characterPortraits.size(), {});
  initialCharacterPositions.clear();
  for (const auto& portrait : characterPortraits)
    initialCharacterPositions.push_back(portrait ? portrait->GetTransform().LocalPosition() : glm::vec3(0));
  co_await engine::NextFrame();
}

void DialogControl::Update() {
  engine::AudioSource* effects = sePlayer.Get();
  engine::AudioSource* typing = audio.Get();
  // The typing sound has no volume setting of its own here and follows the effects player at each
  // update.
  if (effects && typing) typing->SetVolume(effects->Volume());
}

// ---- starting and ending -------------------------------------------------------------------------

void DialogControl::StartDialog(const std::string& startDialogID) {
  if (startDialogID.empty()) {
    engine::Log::Info("Starting Dialog ID cannot be Null");
    return;
  }
  // Hidden for an ordinary chain; SayReviewDialog is what shows the button. An unknown id changes
  // nothing else, so a chain already running goes on.
  DisableInterrupt();
  if (auto row = DialogData::dialogList.find(startDialogID); row != DialogData::dialogList.end()) {
    // A tutorial chain this one replaces has ended: its blocker goes with it.
    HideBlocker();
    // Has to come before SetDialogs, which fills the caches that Initialize empties. The same
    // holds for SetTutorial in the branch below.
    Initialize();
    firstDialog_ = row->second->SetDialogs(preloadCharacterSprites, preloadedItemSprites);
    SayDialog(firstDialog_);
  } else if (auto tutorial = DialogData::tutorialDialogs.find(startDialogID);
             tutorial != DialogData::tutorialDialogs.end()) {
    // A tutorial chain keeps its blocker up until EndOfChain, Interrupt or an ordinary chain hides
    // it.
    if (auto* block = doubleDialogBlock.Get()) block->GetObject().SetActive(true);
    Initialize();
    firstDialog_ = tutorial->second->SetTutorial(preloadCharacterSprites, preloadedItemSprites, preloadedCV);
    SayDialog(firstDialog_);
  } else {
    engine::Log::Infof("Starting Dialog ID:{} not found", startDialogID);
  }
}

void DialogControl::Initialize() {
  for (auto& color : targetColor) color = kInvisible;
  // Fades stop before the portraits are reset, as one still running would write its own alpha over
  // the invisible colour.
  for (auto& fade : currentCharacterAnimations) fade.Stop();
  currentCharacterAnimations.assign(characterPortraits.size(), {});
  for (auto& portrait : characterPortraits) {
    if (!portrait) continue;
    portrait->sprite = nullptr;
    portrait->color = kInvisible;
  }
  preloadCharacterSprites.clear();
  preloadedItemSprites.clear();
  // The clips' audio data goes with the last reference to them.
  preloadedCV.clear();
  // A line of the chain being replaced must not go on after this one starts.
  textRoutine_.Stop();
  transitionRoutine_.Stop();
  endRoutine_.Stop();
}

void DialogControl::HideBlocker() {
  if (auto* block = doubleDialogBlock.Get()) block->GetObject().SetActive(false);
}

std::shared_ptr<Dialog> DialogControl::SayDialog(std::shared_ptr<Dialog> line) {
  // Set for a null line too: the chain counts as playing until EndOfChain has waited out its
  // delay.
  playing = true;
  auto* manager = GlobalManager::Instance();
  if (!line) {
    endRoutine_ = StartRoutine(EndOfChain());
    return nullptr;
  }
  if (manager) manager->UnblockInput();
  currentDialog = line;

  // The text.
  std::string text = line->content;
  if (line->fromLocalized) {
    // The content is a key here. It is translated first and the values are put in afterwards, so
    // each language can place them where it needs them.
    text = LocalizationManager::GetValue(line->content);
    if (line->formatText) text = FormatLine(text, *line->formatText);
  }

  // Portraits, left then right.
  for (size_t slot = 0; slot < characterPortraits.size() && slot < 2; ++slot) {
    const Dialog::Character& character = slot == 0 ? line->characterLeft : line->characterRight;
    if (character.IsEmpty()) {
      DoAnimation(slot, Dialog::Character::Empty);
      continue;
    }
    // A sprite that was not preloaded leaves the portrait with the picture it has. A character
    // with an animation moves to the last sibling, which is drawn over the others.
    if (auto cached = preloadCharacterSprites.find(character.spriteName);
        cached != preloadCharacterSprites.end()) {
      if (auto* portrait = characterPortraits[slot].Get()) {
        portrait->sprite = cached->second;
        if (character.animation != Dialog::Character::Animation::None)
          portrait->GetObject().SetAsLastSibling();
      }
    }
    DoAnimation(slot, character);
  }

  // Focus pictures.
  for (size_t slot = 0; slot < focusItemObjs.size(); ++slot) {
    // With three slots and two items, slots 0 and 1 are shown and slot 2 is switched off.
    const bool shown = slot < line->focusItems.size();
    if (auto* object = focusItemObjs[slot].Get()) object->SetActive(shown);
    if (!shown || slot >= focusItems.size() || slot >= currentNameOfItems.size()) continue;
    const std::string& path = line->focusItems[slot].second;
    if (currentNameOfItems[slot] == path) continue;
    currentNameOfItems[slot] = path;
    if (auto* image = focusItems[slot].Get()) {
      auto cached = preloadedItemSprites.find(path);
      image->sprite = cached == preloadedItemSprites.end() ? nullptr : cached->second;
    }
  }

  // The full-screen picture.
  if (auto* picture = CGImage.Get()) {
    if (!line->cgID.empty()) {
      picture->GetObject().SetActive(true);
      // lastCGID is kept when a line hides the picture, so a later line with the same id just
      // shows it again. It is also updated when the lookup fails, which leaves the old sprite in
      // place and logs the error once for a run of lines with that id.
      if (line->cgID != lastCGID) {
        std::shared_ptr<const engine::Sprite> found;
        if (manager) {
          auto it = manager->preloadedCGImages.find(line->cgID);
          if (it != manager->preloadedCGImages.end()) found = it->second;
        }
        if (found) {
          picture->sprite = std::move(found);
        } else {
          engine::Log::Errorf("CG id not found: {}", line->cgID);
        }
        lastCGID = line->cgID;
      }
    } else {
      picture->GetObject().SetActive(false);
    }
  }

  // Music: a line without an id plays on what the chain last named, unless that was "end".
  if (line->bgmID.empty()) {
    // Remembers the lines already visited, since last links that form a ring would otherwise keep
    // this loop going forever. Example: if the first line names a track and the next two name
    // none, the third walks back two links, finds it, and starts it only if it is not lastBGMID.
    std::vector<const Dialog*> walked;
    for (const Dialog* earlier = line->last; earlier; earlier = earlier->last) {
      if (std::find(walked.begin(), walked.end(), earlier) != walked.end()) break;
      walked.push_back(earlier);
      if (earlier->bgmID.empty()) continue;
      if (earlier->bgmID == "end") break;
      if (earlier->bgmID != lastBGMID) PlayBGM(earlier->bgmID);
      break;
    }
  } else if (line->bgmID != lastBGMID) {
    if (Lower(line->bgmID) == "end") {
      if (manager) manager->StartRoutine(manager->FadeOutBGM(nullptr));
    } else {
      PlayBGM(line->bgmID);
    }
  }

  // Names and fonts.
  const std::string language = LocalizationManager::CurrentLanguage();
  auto* localisation = LocalizationManager::Instance();
  engine::TypewriterText* label = sayDialog ? sayDialog->StoryText() : nullptr;
  if (localisation) {
    localisation->ChangeFontAndLineSpacing(characterNameLeft.Get());
    localisation->ChangeFontAndLineSpacing(characterNameRight.Get());
    localisation->ChangeFontAndLineSpacing(label);
  }
  const std::string name =
      language == "AR" ? LocalizationManager::ShapeForDisplay(line->speaker.name) : line->speaker.name;
  // Both labels get the name, but only the one on the speaker's side is active; the other is
  // hidden.
  for (auto [text_, position] : {std::pair{characterNameLeft.Get(), Dialog::Speaker::Position::L},
                                 std::pair{characterNameRight.Get(), Dialog::Speaker::Position::R}}) {
    if (!text_) continue;
    text_->GetObject().SetActive(line->speaker.position == position);
    text_->text = name;
  }
  if (label)
    label->text =
        language == "AR" && !line->fromLocalized ? LocalizationManager::ShapeForDisplay(text) : text;

  // The voice.
  if (auto* voice = cvPlayer.Get()) {
    // Stopped even when the new line has no voice, so that the last line's clip does not run on
    // over it.
    voice->Stop();
    if (ShouldPlayCV() && !line->cv.empty()) {
      if (auto clip = preloadedCV.find(line->cv); clip != preloadedCV.end()) {
        voice->SetClip(clip->second);
        voice->Play();
      }
    }
  }

  // The previous line may still be waiting for its text to be measured, and must not reach the say
  // box after this one.
  textRoutine_.Stop();
  textRoutine_ = StartRoutine(ChangeTextSize(line));
  return line->next;
}

engine::Routine DialogControl::EndOfChain() {
  auto* manager = GlobalManager::Instance();
  // Input stays blocked for the half second of the delay, so it has to be released before the
  // callback runs.
  if (manager) manager->BlockInput();
  if (auto* voice = cvPlayer.Get()) voice->Stop();
  co_await engine::Seconds(kEndDelay);
  // Fetched again because the manager may have gone during the wait.
  if ((manager = GlobalManager::Instance())) manager->UnblockInput();
  // The chain's state is cleared before the callback, as a chain started from there sets these
  // fields anew and would lose them if they were cleared afterwards.
  playing = false;
  currentDialog.reset();
  firstDialog_.reset();
  HideBlocker();
  // The callback may start a further chain and set its own callback; that one stays only when
  // the callback asks for it.
  OnAllDialogFinished finished = onAllDialogFinished;
  endRoutine_ = {};  // a chain the callback starts must not stop this routine under it
  finished();
  if (!dontClearEndDialogFlag) onAllDialogFinished = EmptyOnAllDialogFinished;
  dontClearEndDialogFlag = false;
}

void DialogControl::PlayBGM(const std::string& id) {
  auto* manager = GlobalManager::Instance();
  // Without a manager or a preloaded clip the current music plays on and lastBGMID stays, so a
  // later line with that id tries again.
  if (!manager) return;
  auto clip = manager->preloadedBGM.find(id);
  if (clip == manager->preloadedBGM.end()) return;
  if (auto* music = bgmPlayer.Get()) {
    music->Stop();
    music->SetClip(clip->second);
    music->Play();
  }
  manager->StartRoutine(manager->FadeInBGM(nullptr));
  lastBGMID = id;
}

// ---- the text's size -----------------------------------------------------------------------------

engine::Routine DialogControl::ChangeTextSize(std::shared_ptr<Dialog> line) {
  engine::SayBox* box = sayDialog.Get();
  engine::TypewriterText* label = box ? box->StoryText() : nullptr;
  if (!label) co_return;
  auto* group = label->GetObject().Get<engine::CanvasGroup>();
  // The text is invisible while it is measured, because it is laid out at trial sizes for up to a
  // frame.
  if (group) group->alpha = 0;

  if (KeepsFontSize(LocalizationManager::CurrentLanguage())) {
    label->bestFit = false;
  } else {
    label->maxSize = bestFitMaximum;
    const std::string saved = label->text;
    const bool sized = saved.find("{size=") != std::string::npos;
    if (sized) {
      // Worked through for "{size=40}Hello{/size}": open is 6, just past the equals sign, close is
      // 9, and the number between them is "40". The whole string must be digits that fit an int,
      // so "40px" is refused because parsing stops before the end.
      const size_t open = saved.find("{size=") + 6;
      const size_t close = saved.find('}', open + 1);
      const std::string number = close == std::string::npos ? "" : saved.substr(open, close - open);
      int size = 0;
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
      // A size no text can have (0 or less) is read as no number at all: the line keeps the size
      // it has, and only the room in the box makes it smaller.
      if (!number.empty() && error == std::errc() && end == number.data() + number.size() && size > 0) {
        label->fontSize = static_cast<float>(size);
        // Measured without any tags, so that the markup takes up no room in the best fit.
        label->text = StripTags(saved);
      }
    }
    label->bestFit = true;
    // The size that best fit chose can be read only after the layout has run with the new text.
    co_await engine::EndOfFrame();
    // Best fit works in layout units already, so its size needs no division by the screen scale.
    const float chosen = std::trunc(label->CurrentLayout().fontSize);
    // Best fit is switched off and its result fixed, so the size does not change while the text is
    // typed out. If 36.8 was chosen, it is cut to 36: a line tagged 40 gets min(40, 36) = 36, and
    // an untagged one gets 36 or sizeCap, whichever is smaller.
    label->bestFit = false;
    label->text = StripSize(saved);
    label->fontSize = sized ? std::min(label->fontSize, chosen) : std::min(chosen, sizeCap);
  }
  if (group) group->alpha = 1;
  // The chain may have been interrupted or moved on during the wait, in which case this line is
  // dropped without reaching the box.
  if (!box || currentDialog != line) co_return;
  engine::SayOptions options;
  options.clearPrevious = true;
  options.waitForInput = true;
  options.fadeWhenDone = true;
  options.stopVoiceOver = true;
  options.waitForVoiceOver = false;
  const std::string said = label->text;
  // The say box calls back when it is done with the line, and this is what drives the chain
  // forward.
  box->Say(said, options, [this] { SayNextDialog(); });
}

// Removes only the size tags and keeps the others for the typewriter: "{size=40}{b}Hi{/b}{/size}"
// becomes "{b}Hi{/b}". An opening tag without a closing brace is kept with all the text after it.
std::string DialogControl::StripSize(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, 5, "{size") == 0) {
      size_t close = text.find('}', at);
      if (close == std::string_view::npos) {
        out.append(text.substr(at));
        break;
      }
      at = close + 1;
    } else if (text.compare(at, 7, "{/size}") == 0) {
      at += 7;
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

// Removes everything between braces, whatever the tag, for measuring only. A brace that is never
// closed is treated as text, and the rest is copied unchanged.
std::string DialogControl::StripTags(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '{') {
      size_t close = text.find('}', at);
      if (close == std::string_view::npos) {
        out.append(text.substr(at));
        break;
      }
      at = close + 1;
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

// ---- portraits -----------------------------------------------------------------------------------

void DialogControl::DoAnimation(size_t slot, const Dialog::Character& character) {
  if (slot >= characterPortraits.size()) return;
  engine::Image* portrait = characterPortraits[slot].Get();
  if (!portrait) return;
  // A fade cut short by the next line jumps to its end colour, so the portrait is not left half
  // transparent.
  if (slot < currentCharacterAnimations.size() && currentCharacterAnimations[slot].Running()) {
    currentCharacterAnimations[slot].Stop();
    portrait->color = targetColor[slot];
    currentCharacterAnimations[slot] = {};
  }
  using Animation = Dialog::Character::Animation;
  // No animation means the portrait keeps the colour it has, shown or hidden.
  if (character.animation == Animation::None) return;
  const bool in = character.animation == Animation::FadeIn;
  currentCharacterAnimations.resize(characterPortraits.size());
  currentCharacterAnimations[slot] = StartRoutine(Fade(slot, in ? 0.0f : 1.0f, in ? 1.0f : 0.0f));
}

engine::Routine DialogControl::Fade(size_t slot, float from, float to) {
  // Held weakly because the portrait can be destroyed between frames; the loop then ends by
  // itself.
  engine::Weak<engine::Image> portrait = characterPortraits[slot];
  if (!portrait) co_return;
  portrait->color = engine::Color{1, 1, 1, from};
  // Recorded before the first wait, so that DoAnimation can finish the fade in one step if it has
  // to stop it.
  targetColor[slot] = engine::Color{1, 1, 1, to};
  if (slot < initialCharacterPositions.size())
    portrait->GetTransform().SetLocalPosition(initialCharacterPositions[slot]);
  while (portrait) {
    float alpha = portrait->color.a;
    if (std::abs(alpha - to) <= kPortraitFadeDone) {
      portrait->color = targetColor[slot];
      currentCharacterAnimations[slot] = {};
      co_return;
    }
    // At 60 frames a second a step is 2 / 60, about 0.033, so a full fade takes some 30 frames.
    // The min and max hold a long frame at the target: after 0.7 seconds the step is 1.4, yet the
    // alpha ends at 1.
    const float step = kPortraitFadeRate * engine::Time::DeltaTime();
    alpha = to > alpha ? std::min(to, alpha + step) : std::max(to, alpha - step);
    portrait->color.a = alpha;
    co_await engine::NextFrame();
  }
}

// ---- going on ------------------------------------------------------------------------------------

void DialogControl::SayNextDialog() {
  // A callback that arrives after the chain was interrupted finds no line and does nothing.
  if (!currentDialog) return;
  switch (currentDialog->transition) {
    case Transition::None: SayDialog(currentDialog->next); break;
    case Transition::FadeWhite:
      transitionRoutine_ = StartRoutine(this->Transition(engine::Color::White()));
      break;
    case Transition::FadeBlack:
      transitionRoutine_ = StartRoutine(this->Transition(engine::Color{0, 0, 0, 1}));
      break;
  }
}

// The shell ignores a fade asked for while another runs, without calling back; the transition
// waits for the running one to end instead, so that the next line always follows.
engine::Routine DialogControl::Transition(engine::Color color) {
  // Kept only for comparing addresses after the fades; it is not read through, since the line may
  // be gone by then.
  const Dialog* from = currentDialog.get();
  for (int half = 0; half < 2; ++half) {
    auto* manager = GlobalManager::Instance();
    if (!manager) break;
    co_await engine::Until([] { return !GlobalManager::Instance() || !GlobalManager::Instance()->fading; });
    // Each wait can outlast the manager, so it is looked up again before use. If it has gone, the
    // loop ends and the next line follows without the rest of the fade.
    if (!(manager = GlobalManager::Instance())) break;
    // Shared with the callback, which may still be called after this routine has been stopped and
    // its locals are gone.
    auto done = std::make_shared<bool>(false);
    auto finished = [done] { *done = true; };
    if (half == 0) {
      manager->ScreenFadeInColor(color, kTransitionSeconds, finished, false);
    } else {
      manager->ScreenFadeOutColor(color, kTransitionSeconds, finished, false);
    }
    co_await engine::Until([done] { return *done || !GlobalManager::Instance(); });
  }
  // Nothing follows a chain that was broken off meanwhile.
  if (currentDialog && currentDialog.get() == from) SayDialog(currentDialog->next);
}

void DialogControl::SayReviewDialog(const Aerivale::ReviewTutorialData& data) {
  // A review can be broken off by the player, so the interrupt button is shown here.
  EnableInterrupt();
  Initialize();
  std::vector<std::shared_ptr<Dialog>> lines;
  for (const auto& review : data.groupOfDialog) {
    auto row = DialogData::tutorialDialogs.find(review.id);
    if (row == DialogData::tutorialDialogs.end()) continue;
    // Called for the caches it fills; its return value is not used. The line to play comes from
    // MakeLine, so the transition and links set here go on that line.
    row->second->SetTutorial(preloadCharacterSprites, preloadedItemSprites, preloadedCV);
    auto line = row->second->MakeLine();
    line->transition = review.transition;
    lines.push_back(std::move(line));
  }
  if (lines.empty()) return;
  // Links the lines in the order of the data. Unknown ids were skipped above, so of a, b and c
  // with b missing, a leads straight to c.
  for (size_t i = 0; i + 1 < lines.size(); ++i) lines[i]->next = lines[i + 1];
  firstDialog_ = lines.front();
  SayDialog(firstDialog_);
}

void DialogControl::Interrupt() {
  // Sound and typing stop first, then the routines that could bring up another line. Interrupt
  // itself does not call onAllDialogFinished; a caller that needs to react has to do so on its
  // own.
  if (auto* typewriter = writer.Get()) typewriter->Stop();
  if (auto* voice = cvPlayer.Get()) voice->Stop();
  if (auto* box = sayDialog.Get()) box->SetFadeWhenDone(true);
  textRoutine_.Stop();
  transitionRoutine_.Stop();
  currentDialog.reset();
  firstDialog_.reset();
  HideBlocker();
  playing = false;
}

void DialogControl::PauseDialog() {
  if (auto* typewriter = writer.Get()) typewriter->Pause();
}

void DialogControl::ResumeDialog() {
  if (auto* typewriter = writer.Get()) typewriter->Resume();
}

void DialogControl::AddNextDialog(std::shared_ptr<Dialog> dialog) {
  if (!currentDialog) return;
  if (dialog) {
    // Inserts after the current line: with A live and C next, adding B gives A, B, C. Any next
    // line that B already had is replaced. Passing null cuts the chain, so that it ends after the
    // current line.
    dialog->next = currentDialog->next;
    if (dialog->next) dialog->next->last = dialog.get();
    dialog->last = currentDialog.get();
  }
  currentDialog->next = std::move(dialog);
}

void DialogControl::EnableInterrupt() {
  if (auto* button = interruptButton.Get()) button->GetObject().SetActive(true);
}

void DialogControl::DisableInterrupt() {
  if (auto* button = interruptButton.Get()) button->GetObject().SetActive(false);
}

bool DialogControl::ShouldPlayCV() const {
  // Read again for each line, so a change of the setting takes effect from the next line on.
  return platform::SettingsStore::Instance().GetString("CV", "ON") == "ON";
}
