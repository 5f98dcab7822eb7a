// The one director of the game's guidance. Whenever the player's progress may have moved (the
// start-up, a harvest, the end of a reward reveal, a window closing), the game asks `Trigger` to
// start the lesson that is due now; which one is decided from the save's checkpoints and memory
// count alone, so a lesson cut short by quitting plays again from its start.
//
// A lesson leads through forced taps: input is blocked everywhere but one target, which a circle
// frames and a finger points at; a touch on the target presses the real control in the player's
// place. A target that goes missing, hidden or off the screen is brought back into view when it
// can be, or the lesson ends with input free, so the game is never left without a way on.
//
// One header over files by concern: tutorial_trigger.cpp (the forced tap, the entry points and
// the lessons' building blocks), tutorial_trigger_home.cpp (the island's first checkpoints),
// tutorial_trigger_milestones.cpp (the memory-count milestones and the two prompts),
// tutorial_trigger_dispel.cpp (the key memories' scenes and Puff's collar),
// tutorial_trigger_ending.cpp (the finale) and tutorial_trigger_tree.cpp (the memory tree
// scene's lessons, the restart of the first dark memory and the first journeys' fixed rewards).
//
//   if (auto* guide = TutorialTrigger::Instance()) guide->Trigger();
#pragma once

#include "app/shell/scene_links.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Button;
class Collider2D;
class Image;
class Object;
class SkeletonGraphic;
class Transform;
struct Rect;
}  // namespace engine
class UIWindow;
namespace Aerivale {
class ReceiveItem;
}

class TutorialTrigger final : public engine::Component, public GuidanceLink {
 public:
  enum class ForceControlMode { None = 0, UI = 1, Worldspace = 2 };

  // The standard close-up of a lesson, and the depth of the island's camera.
  static constexpr float kCloseUpSize = 4.46f;
  static constexpr float kCameraZ = -90;
  // How long a target may stay missing, hidden or off the screen (a window still opening, a
  // camera still flying to it) before the lesson gives up on it.
  static constexpr double kTargetPatience = 2.5;
  // How long a lesson waits for a window it asked to open or close.
  static constexpr double kWindowPatience = 4;

  static TutorialTrigger* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  // The ring that frames the target, sliced at its middle so that it can be drawn long; its parent
  // keeps the ring's round size and is placed on the target and scaled to it.
  engine::Weak<engine::Image> indicatorCircle;
  // The pointing finger, which plays "PointUp" or "PointDown".
  engine::Weak<engine::SkeletonGraphic> indicatorFinger;
  // The ring's ends' diameter relative to the diagonal of a square on the target's shorter side:
  // the ring's inner edge then passes just outside the target's corners.
  float circleMargin = 1.2f;
  // The least room between the finger and the screen's edges, in the canvas's units.
  float fingerMargin = 24;
  // The hand as drawn about its fingertip (the finger's pivot) while it points up, in the canvas's
  // units, its bob included; pointing down it is mirrored. The finger takes the target's other
  // side where the hand would cover a text of the target's window.
  glm::vec2 fingerDrawnMin{-44, -186}, fingerDrawnMax{80, 10};

  // ---- state ----
  ForceControlMode forcingControl = ForceControlMode::None;
  engine::Weak<engine::Object> forceUITarget;
  engine::Weak<engine::Collider2D> forceWorldspaceTarget;
  engine::Action forceInvokeAction;
  glm::vec2 forceScaleFactor{1, 1};
  // The finger's offset from the target point, taken from its rest position in the scene.
  glm::vec3 fingerOffset{0};

  // ---- GuidanceLink ----
  void PreTrigger() override;
  // A game closed while the first dark memory was being revealed shows it again.
  bool RestoreDarkMemoryTutorial() override;
  bool Trigger() override;
  bool TriggerByMemoryCount() override;
  // Puff's collar, once it is owned: put on for the next journey, then Puff says hello.
  bool TriggerByPurchase() override;
  // A key memory faced in the photo viewer: the camera flies to the corner of the island it
  // changed and its story plays, once per key memory.
  bool TriggerByDispelUnlock();
  // The finale, once the tree's prompt has started the ending flow; asked before anything else.
  bool EndingTrigger();

  // ---- the finale's steps, each a timed call by its name (tutorial_trigger_ending.cpp) ----
  void EndingInvoke1();
  void EndingInvoke2();
  void EndingInvoke3();
  void EndingInvoke3B();
  void EndingInvoke3C();
  void EndingInvoke3D();
  void EndingInvoke3E();
  void EndingInvoke3F();
  void EndingInvoke3G();
  void EndingInvoke3H();
  void EndingInvoke4();
  void EndingInvoke4B();
  void EndingInvoke5();
  void EndingInvoke6();
  void EndingInvoke6B();
  void EndingInvoke6C();
  void EndingInvoke7();
  void EndingInvoke8();
  void EndingInvoke8B();
  void EndingInvoke8C();
  void EndingInvoke9();
  void EndingInvoke10();
  bool ForceTravelReward(std::vector<Aerivale::ReceiveItem>& reward, std::string& targetPlanet) override;
  // The first visit to the tree: its first memory's photo.
  bool Force016() override;
  // A hook that has no lesson: it reports itself when due and leaves input free.
  bool Force037() override;

  // The first light-speed return, called by the preparation window once Veyla has left on her
  // first journey.
  void Force007();

  // ---- forced taps ----
  // World target: a collider on the island.
  void ForceControl(engine::Collider2D& target, engine::Action invokeAction);
  // Interface target; `scaleFactor` widens the circle.
  void ForceUIControl(engine::Object& target, engine::Action invokeAction, glm::vec2 scaleFactor = {1, 1});
  void UnleashControl();
  // A lesson is running: the others wait for it.
  bool StepRunning() const override { return stepRunning_; }
  // The name of the lesson that runs, or of the last one.
  const std::string& StepName() const { return stepName_; }

  // Clears the instance; part of the engine's shutdown.
  static void ResetAll() { instance_ = {}; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  friend struct TutorialSteps;

  // A target can no longer be reached: the lesson that waited on it ends.
  struct StepEnded {};

  // ---- the building blocks of a lesson (tutorial_trigger.cpp) ----
  // Runs a lesson to its end; a lesson that loses its way ends there with input free, and
  // `thenTrigger` asks for the next lesson once it is over.
  void StartStep(std::string name, engine::Routine body, bool thenTrigger = false);
  engine::Routine RunStep(std::string name, engine::Routine body, bool thenTrigger);
  // Plays a dialogue to the end of its chain; a dialogue missing from the tables is logged and
  // passed over.
  engine::Routine Say(std::string id);
  // Waits for the dialogue chain that plays now to end.
  engine::Routine UntilDialogueEnds();
  // A forced tap, waited for; ends the lesson when the target is lost.
  engine::Routine TapOn(engine::Weak<engine::Collider2D> target);
  engine::Routine TapOn(engine::Weak<engine::Button> target, glm::vec2 scaleFactor = {1, 1});
  engine::Routine TapOn(engine::Weak<engine::Object> target, glm::vec2 scaleFactor = {1, 1});
  // The camera's size and position tweened together, waited for until both are done.
  engine::Routine Camera(float size, float sizeSeconds, glm::vec2 position, float positionSeconds);
  engine::Routine CameraOnto(const engine::Transform& target);
  // Opens or closes a window and waits until it is done; a window that will not ends the lesson.
  engine::Routine UntilOpen(engine::Weak<UIWindow> window);
  engine::Routine UntilClosed(engine::Weak<UIWindow> window);
  engine::Routine Fade(bool toColour, engine::Color colour, float seconds);
  // Takes the memory bar away from under the tree, where a close-up of the tree would show it
  // across the crown.
  static void ClearTheTree();

  // ---- the island's first checkpoints (tutorial_trigger_home.cpp) ----
  bool HomeChain();
  engine::Routine Opening();
  engine::Routine PortalReveal();
  engine::Routine FirstJourney();
  engine::Routine FirstLightSpeed();
  engine::Routine ToTheTree();
  engine::Routine FirstVisitor();
  engine::Routine CrystalJourney();
  // Holds the island still for a lesson: tilt and zoom paused, Veyla stopped.
  void HoldIsland();

  // ---- the milestones (tutorial_trigger_milestones.cpp) ----
  engine::Routine Milestone(size_t row);
  engine::Routine TradePattern(std::vector<std::string> items, std::string second, std::string checkpoint);
  engine::Routine SlotPattern(int tile, std::string second, std::string checkpoint);
  engine::Routine TreePattern();
  engine::Routine StorehouseAndVeyla();
  engine::Routine DarkWorldEnds();
  engine::Routine Achievements();
  engine::Routine SpecialVisitor();
  engine::Routine MemoryPuzzle();
  engine::Routine FirstSong();
  bool RatingPrompt();
  bool LiteEndPrompt();

  // ---- the key memories and the collar (tutorial_trigger_dispel.cpp) ----
  engine::Routine KeyMemoryArrival(std::string checkpoint, std::string dialogue, float size,
                                   glm::vec2 position);
  engine::Routine CollarLesson(bool alreadyEquipped);
  engine::Routine PuffComesAlong();

  // ---- the finale (tutorial_trigger_ending.cpp) ----
  // Schedules the named step.
  void EndingNext(const char* step, double delay);
  // Plays a dialogue and then `then`; a dialogue missing from the tables goes straight on.
  void EndingSay(const char* id, engine::Action then);
  // A white fade in, `between` under the full cover, then the fade out, then `then`.
  void EndingCrossFade(float in, engine::Action between, float out, engine::Action then);
  // Veyla looks at the portal and channels, the camera closes in on her, the light circle.
  void DepartureMove();
  // Veyla walks to the portal; on arrival the departure move and `step` after 3.6 s.
  void EndingDeparture(const char* step);
  // One credit card: the first group, and the second where it has one.
  void ShowCreditCard(size_t card);
  void EndingCard(size_t card, const char* next, double wait);
  // ---- the memory tree scene (tutorial_trigger_tree.cpp) ----
  bool TreeChain();
  engine::Routine PhotoStep();
  engine::Routine DarkMemoryStep();
  engine::Routine PhotoViewerStep();
  engine::Routine MemoryReplayStep();
  // Presses a tab of the tree scene and waits until its branch's seeds stand.
  engine::Routine ToTreeTab(int tab);

  // ---- the forced tap's per-frame work ----
  // The target's rectangle on the screen, in pixels; none while it is missing or hidden.
  std::optional<engine::Rect> TargetScreenRect() const;
  void PlaceIndicators(const engine::Rect& target);
  // The texts of the forced target's window, in the local space of the indicators' holder.
  std::vector<engine::Rect> TextsNearTarget(const engine::Canvas& guide,
                                            const engine::Transform& space) const;
  void ShowIndicators(bool shown);
  // The target cannot be reached now: brings a world target into view, or counts towards
  // giving it up.
  void TargetLost();

  static inline engine::Weak<TutorialTrigger> instance_;
  bool copy_ = false;
  bool stepRunning_ = false;
  // A story is being told on the island: its talk bubbles keep out of it (see LateUpdate).
  bool storyTold_ = false;
  engine::RoutineRef step_;
  std::string stepName_;
  double lostFor_ = 0;
  bool broughtIntoView_ = false;
  bool targetGivenUp_ = false;
  std::string fingerClip_;
};
