// The game's one dialogue player. Any part of the game starts a dialogue by its id; the player
// builds the chain of lines from the dialogue tables and shows it line by line in the say box:
// the speaker's name on the left or the right, two portraits that fade in and out, focus
// pictures, a full-screen picture, music changes, a voice clip per line, and screen fades between
// the lines of a replayed tutorial. While a chain runs `playing` is true, and the rest of the
// game holds its reactions; at its end the player runs the end callback once.
//
//   DialogControl::Instance()->StartDialog("NOTICE_004");
//   DialogControl::Instance()->onAllDialogFinished = [this] { OpenWindow(); };
#pragma once

#include "data/records/review_tutorial_data.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/scene/component.h"
#include "story/dialog_data.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Image;
class Object;
class SayBox;
class SayBoxInput;
class Text;
class Typewriter;
}  // namespace engine

class DialogControl final : public engine::Component {
 public:
  using OnAllDialogFinished = engine::Action;
  static const OnAllDialogFinished EmptyOnAllDialogFinished;

  // Sizes of the line's text in layout units: best fit never goes above `bestFitMaximum`, and an
  // ordinary line is never shown above `sizeCap`.
  static constexpr float bestFitMaximum = 90;
  static constexpr float defaultSizeCap = 45;

  static DialogControl* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<engine::Typewriter> writer;
  engine::Weak<engine::AudioSource> audio;  // the writer's typing sound
  engine::Weak<engine::SayBoxInput> dialogInput;
  engine::Weak<engine::SayBox> sayDialog;
  engine::Weak<engine::Text> characterNameLeft, characterNameRight;
  std::vector<engine::Weak<engine::Image>> characterPortraits;  // 0 left, 1 right
  std::vector<engine::Weak<engine::Image>> focusItems;
  std::vector<engine::Weak<engine::Object>> focusItemObjs;
  engine::Weak<engine::Image> CGImage;
  engine::Weak<engine::Image> doubleDialogBlock;  // optional
  engine::Weak<engine::Button> interruptButton;
  engine::Weak<engine::AudioSource> cvPlayer;
  // The box's own type size: an ordinary line is shown at most this large.
  float sizeCap = defaultSizeCap;

  // ---- state ----
  engine::Weak<engine::AudioSource> sePlayer, bgmPlayer;
  std::shared_ptr<Dialog> currentDialog;
  std::string lastCGID, lastBGMID;
  std::vector<glm::vec3> initialCharacterPositions;
  std::vector<engine::RoutineRef> currentCharacterAnimations;
  std::vector<engine::Color> targetColor;
  DialogData::SpriteCache preloadCharacterSprites;
  DialogData::SpriteCache preloadedItemSprites;
  DialogData::ClipCache preloadedCV;
  std::vector<std::string> currentNameOfItems;
  bool dontClearEndDialogFlag = false;
  OnAllDialogFinished onAllDialogFinished = EmptyOnAllDialogFinished;
  bool playing = false;

  // Plays the chain that starts at the id: the normal table first, then the tutorial table.
  void StartDialog(const std::string& startDialogID);
  // Replays a tutorial-review group with its transitions and the skip button.
  void SayReviewDialog(const Aerivale::ReviewTutorialData& data);
  // Ends the chain at once, without the end callback.
  void Interrupt();
  // The line after the current one; the say box calls it once the player has read a line.
  virtual void SayNextDialog();
  // Shows one line, or ends the chain when given none; returns the line after it.
  virtual std::shared_ptr<Dialog> SayDialog(std::shared_ptr<Dialog> dialog);
  void PauseDialog();
  void ResumeDialog();
  // Puts a line behind the current one; none cuts the chain after the current line.
  void AddNextDialog(std::shared_ptr<Dialog> dialog);
  void EnableInterrupt();
  void DisableInterrupt();
  // Whether voices play: the settings key "CV" reads "ON" (the default).
  bool ShouldPlayCV() const;

  // Every "{size...}" and "{/size}" tag removed.
  static std::string StripSize(std::string_view text);
  // Every tag from "{" to the nearest "}" removed.
  static std::string StripTags(std::string_view text);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  void Initialize();
  void DoAnimation(size_t slot, const Dialog::Character& character);
  engine::Routine Fade(size_t slot, float from, float to);
  engine::Routine ChangeTextSize(std::shared_ptr<Dialog> line);
  engine::Routine EndOfChain();
  engine::Routine Transition(engine::Color color);
  void PlayBGM(const std::string& id);
  void HideBlocker();

  static inline engine::Weak<DialogControl> instance_;
  bool started_ = false;
  std::shared_ptr<Dialog> firstDialog_;  // holds the chain, whose lines point back to it
  engine::RoutineRef textRoutine_, endRoutine_, transitionRoutine_;
};

inline const DialogControl::OnAllDialogFinished DialogControl::EmptyOnAllDialogFinished = [] {};
