// The autoplayer: the real game with its shipped content, without a window of its own, on a
// virtual clock. It may look at the scene and the save to decide what to do, but acts only as a
// person can: touches at screen positions that go through the game's own hit testing, the back
// key, quitting, and letting time pass. Each screen it knows is one step of `Act`; later parts
// of the game teach it theirs.
#pragma once

#include "engine/core/clock.h"
#include "engine/graphics/display.h"
#include "platform/bridge/local_publisher_host.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Object;
class BoxCollider2D;
}  // namespace engine
class PreparationWindow;

namespace play {

struct Goal {
  enum class Kind { Home, Journeys, Memories, Ending } kind = Kind::Home;
  int count = 0;
};

struct PlayOptions {
  Goal until;
  uint64_t seed = 1;
  std::string edition = "store";
  std::string language = "ENG";
  std::string dataDir;
  int width = 1280, height = 720;
  std::string shotsDir;
};

struct PlayResult {
  bool reached = false;
  int memories = 0;
  int journeys = 0;
  double days = 0;
  int errors = 0;
  std::set<std::string> missingTexts;
  // How the journeys ended, and how often the game was quit and started again.
  int naturalReturns = 0;
  int lightSpeedReturns = 0;
  int restarts = 0;
  // Gifts the visitors handed over for souvenirs.
  int gifts = 0;
  // Memory puzzles completed at the bonsai.
  int puzzles = 0;
  std::string waitingFor;  // when no progress was made
  std::string Json(const PlayOptions& options) const;
};

class Player {
 public:
  explicit Player(PlayOptions options);
  ~Player();

  // Plays until the goal is reached or nothing moves for too long.
  PlayResult Run();

 private:
  // What a step of play did: the screen was not its own, it waits for the game, or it acted.
  enum class Outcome { NotMine, Waiting, Acted };
  // How the journey under way is to end.
  enum class Return { Natural, LightSpeed, RestartMidway };

  // ---- the machine: frames, touches, time ----
  void Step(double seconds = 1.0 / 45);
  void Steps(double seconds);
  void Tap(glm::vec2 screen);
  // One finger down at the first point, through the others, and up at the last.
  void Swipe(const std::vector<glm::vec2>& points);
  void PressBack();
  // The screen point at the centre of a widget, through its canvas.
  glm::vec2 CentreOf(const engine::Object& widget) const;
  void TapWidget(const engine::Object& widget) { Tap(CentreOf(widget)); }
  // The screen point of a world point, a collider's centre, or a point of it given in its size.
  glm::vec2 ScreenOfWorld(glm::vec3 world) const;
  glm::vec2 ScreenOfBox(const engine::BoxCollider2D& box, glm::vec2 along = {0, 0}) const;
  // The game goes to the background, the wall clock moves on, and it comes back.
  void LetTimePass(double seconds);
  // Quits the game as a person closes it, and starts it again on the same folder.
  void Restart();
  void StartGame();

  // ---- what a person would do on the screen in front of them ----
  Outcome Act();
  Outcome ActOnStartUp();
  Outcome ActOnDialogue();
  // Taps where a lesson's finger points.
  Outcome ActOnGuidance();
  Outcome ActOnReveal();
  Outcome ActOnConfirmation();
  Outcome ActOnPreparation();
  Outcome ActOnLightSpeed();
  Outcome ActOnFriendWindow();
  Outcome ActOnAchievements();
  // Opens the achievements when their button's dot says a stage can be claimed.
  bool OpenAchievements();
  Outcome ActOnTradeSquare();
  // The memory tree's scene: every tab paged through, new memories read, keys dispelled.
  Outcome ActOnTree();
  // Walks to the tree when its step is done and it has something new; false when not.
  bool VisitTree();
  // The bonsai's window and its memory puzzle (player_bonsai.cpp).
  Outcome ActOnBonsai();
  Outcome ActOnPuzzle();
  // Taps the bonsai once between journeys once it opens; false when it does not.
  bool VisitBonsai();
  Outcome ActOnIsland();
  // Says what the player is waiting for.
  Outcome Wait(std::string what);
  bool Harvest();
  // Taps a visitor who can take a gift now; false when none can.
  bool VisitFriend();
  void TapPortal();
  // Packs what is owned and not yet packed: a crystal, and a piece of each kind of equipment
  // into the open slots, one picker at a time; false when there is nothing more to pack.
  bool Pack(PreparationWindow& window);
  Outcome ActOnPickers(PreparationWindow& window);
  // Swipes a scrolling row so that the widget comes into its view; false when it is in view.
  bool BringIntoView(const engine::Object& view, const engine::Object& widget);
  Return PlanFor(int journey) const;
  bool IslandFree() const;
  void CountReturns();
  // The game's days since the first morning.
  double Days();
  bool Reached() const;
  // A short description of everything that counts as progress; it changes when anything does.
  std::string Progress() const;

  // Draws the frame as it stands and writes it to the file.
  bool Picture(const std::string& file);
  void Shoot(const std::string& name);
  void ShootStuck();
  // Takes a picture of a screen the first time it is seen.
  void SeeScreen(const std::string& name);

  PlayOptions options_;
  PlayResult result_;
  std::unique_ptr<engine::Display> display_;
  engine::ManualFrameClock frameClock_;
  engine::ManualWallClock wallClock_;
  // The publisher's platform of the China edition, kept across restarts as a phone keeps it.
  std::unique_ptr<platform::LocalPublisherHost> publisher_;
  std::set<std::string> seen_;
  int logSink_ = -1;
  std::string waitingFor_;
  // The journey whose return has been planned, and whether its restart has happened.
  int plannedJourney_ = 0;
  bool restartDone_ = false;
  bool lightSpeedAsked_ = false;
  // When each friend was last tapped for a gift, in the game's days: a tap that opened nothing
  // (another figure stood in front) is not tried again for a while.
  std::map<std::string, double> friendTapped_;
  // The progress at which the achievements were last opened with nothing to claim.
  std::string achievementsEmptyAt_;
  // The journey count at the last visit to the trade square: one visit between journeys.
  int tradeVisit_ = -1;
  // The journey count at the last visit to the bonsai, and whether that visit played a puzzle.
  int bonsaiVisit_ = -1;
  bool puzzlePlayed_ = false;
  // The pickers opened for packing since the last journey, against a picker that takes nothing.
  int packingJourney_ = -1;
  int packingTries_ = 0;
  // The owned memories at the last visit to the tree, and the tabs paged through on this one.
  int treeVisitAt_ = -1;
  std::set<int> treeTabsPaged_;
  // The journeys counted so far (-1 before the save is read) and the time the one under way had left.
  int countedJourneys_ = -1;
  double timeLeft_ = 0;
};

}  // namespace play
