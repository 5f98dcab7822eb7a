// The autoplayer: the real game with its shipped content, without a window of its own, on a
// virtual clock. It may look at the scene and the save to decide what to do, but acts only as a
// person can: touches at screen positions that go through the game's own hit testing, the back
// key, quitting, and letting time pass. Each screen it knows is one step of `Act`; later parts
// of the game teach it theirs.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/weak.h"
#include "engine/graphics/display.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/desktop/local_services.h"
#include "rhythm/difficulty.h"

#include <glm/glm.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Object;
class BoxCollider2D;
}  // namespace engine
class PreparationWindow;
namespace Aerivale {
class MusicGameHeader;
class GameSave;
}  // namespace Aerivale
namespace Tavrin::Rhythm {
class RGPlayer;
class RGPlayerNoteController;
}  // namespace Tavrin::Rhythm

namespace play {

struct Goal {
  enum class Kind { Home, Journeys, Memories, Ending, Songs } kind = Kind::Home;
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
  // With the songs as the goal: every chart is started and left alone, to see that it scores nothing.
  bool idleSongs = false;
  // With the songs as the goal: at most this many charts (0: every one).
  int charts = 0;
  // The sound device (or the driver SDL is told to use) mixes on its own thread, and the frames
  // keep to real time, instead of the mix being pulled a frame at a time.
  bool audioDevice = false;
  // Quits the game and starts it again after about every this many touches (0: never), at
  // moments drawn from the seed: often in the middle of a lesson, a window's opening or a load.
  int restartEvery = 0;
  // This many random actions mixed into play (0: none): taps anywhere, drags, pinches, the back
  // key, pauses, restarts and jumps of the device clock; afterwards the goal must still be reached.
  int monkey = 0;
};

// What the random actions did, by kind.
struct MonkeyCounts {
  int taps = 0, drags = 0, pinches = 0, backKeys = 0, pauses = 0, restarts = 0;
  int clockForward = 0, clockBack = 0;
  int Total() const {
    return taps + drags + pinches + backKeys + pauses + restarts + clockForward + clockBack;
  }
};

// How one chart was played: the score the ending showed, and the judgements behind it.
struct SongScore {
  std::string song;
  std::string difficulty;
  std::string shown;
  float rate = 0;
  int perfect = 0, normal = 0, judgements = 0;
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
  // The times the player came back to the island, counting the first: about four a day.
  int visits = 1;
  // The random actions, with --monkey; the game's own quits (its back key on the bare island) and
  // the new starts after them.
  MonkeyCounts monkey;
  int gameQuits = 0;
  // Gifts the visitors handed over for souvenirs.
  int gifts = 0;
  // Memory puzzles completed at the bonsai.
  int puzzles = 0;
  // Crystals bought at the trade square.
  int crystalsBought = 0;
  // The charts played, in the order they were played.
  std::vector<SongScore> songs;
  std::string waitingFor;  // when no progress was made
  std::string Json(const PlayOptions& options) const;
};

// Moments drawn from the seed after about every so many of the player's own touches: each comes
// a number of frames after the touch that made the count, so that it falls inside whatever that
// touch set going (a lesson, a dialogue, a window opening, a departure, a scene's load).
class TouchMoments {
 public:
  // None are drawn when touchesApart is 0.
  TouchMoments(uint64_t seed, int touchesApart, int longestDelay);
  // Counts one of the player's touches.
  void Touched();
  // Counts a frame: true on the frame a drawn moment has come, and the next one is drawn.
  bool Due();
  std::mt19937_64& Draws() { return draws_; }

 private:
  void Draw();
  std::mt19937_64 draws_;
  int touchesApart_;
  int longestDelay_;
  int touchesLeft_ = 0;
  int framesLeft_ = -1;  // -1: no frame drawn yet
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
  // The player leaves the island and comes back at the first of the day's visits after the
  // seconds have passed: four a day, as a person fits the game into a day.
  void ComeBackAfter(double seconds);
  // Quits the game as a person closes it, and starts it again on the same folder.
  void Restart();
  // Ends a run the game has been told to quit, and starts it again on the same folder.
  void StartAgain();
  // Counts one of the player's own touches for the restarts and the monkey drawn after them.
  void Touched();
  // Quits and starts again when the drawn frame has come; true when it did.
  bool RestartIfDue();
  // The game quit by itself (its back key on the bare island): a person starts it again. True
  // when it did.
  bool StartAgainIfQuit();
  void StartGame();

  // ---- the monkey (player_monkey.cpp): random actions mixed into play ----
  // Acts at random when a drawn moment has come, or now and then on any frame, until its actions
  // are spent; true when it acted.
  bool MonkeyIfDue();
  // One action of a kind drawn at random.
  void MonkeyAct();
  // A finger the player is not holding down.
  int FreeFinger(int from = 0) const;
  glm::vec2 AnyPoint();
  void JumpClock(bool forwards);
  // Focus lost and found again, with frames running between, or the game sent to the background
  // for a while and brought back.
  void PauseAndResume();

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
  // The finale: watched to its end, its thanks button pressed (player_ending.cpp).
  Outcome ActOnEnding();
  // Walks to the tree when its step is done and a key can be faced there, or, when the player is
  // about to leave the island, when it has something new; false when not.
  bool VisitTree(bool leaving);
  // The bonsai's window and its memory puzzle (player_bonsai.cpp).
  Outcome ActOnBonsai();
  Outcome ActOnPuzzle();
  // Drags the island so that a point off the screen comes onto it; false when it is on it.
  bool PanTowards(glm::vec2 screen);
  // Taps the bonsai once between journeys once it opens; false when it does not.
  bool VisitBonsai();
  // The rhythm game (player_songs.cpp): the song menu, and play read off the screen.
  using Chart = std::pair<std::string, Tavrin::Rhythm::Difficulty>;
  struct Finger {
    bool down = false;
    bool swipe = false, left = false;  // moving sideways through a swipe note as it arrives
    bool hold = false;                 // following a hold's line
    engine::Weak<Tavrin::Rhythm::RGPlayerNoteController> holding, swiping;
    glm::vec2 at{0, 0};
    float direction = 1;  // +1 when the notes move down the screen
  };
  using SeenNotes = std::map<std::pair<const void*, const void*>, glm::vec2>;
  Outcome ActOnSongMenu();
  Outcome ActOnRhythm();
  void PlayNotes(Tavrin::Rhythm::RGPlayer& player);
  void Touch(Tavrin::Rhythm::RGPlayer& player, Finger& finger, SeenNotes& lastSeen);
  // Opens the bonsai for the songs when a chart is waiting to be played; false when none is.
  bool VisitSongs();
  const std::vector<Aerivale::MusicGameHeader>* SongList() const;
  // The charts of the song list, or fewer when the options say so.
  int ChartsToPlay() const;
  std::optional<Chart> NextChart() const;
  // The goal is the songs and the bonsai's way to them is open.
  bool PlayingSongs() const;
  // Charts are left, but every one of them is of a song the dandelions cannot unlock yet.
  bool SavingForASong() const;
  // The dandelions kept from shopping for the next song to unlock: its price while charts of
  // songs not yet owned are left, else 0.
  int32_t SongSavings() const;
  // Takes down the score of a chart whose ending has gone back to the island.
  void CountSongs();
  // The songs are the goal and play has gone on for long without a chart more: what was awaited.
  std::optional<std::string> SongsStalled();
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
  // Whether the journey under way is to be brought home at light speed now.
  bool LightSpeedWanted(const Aerivale::GameSave& save) const;
  bool IslandFree() const;
  void CountReturns();
  // Whether the player looks in for the last time today (it comes back the next morning).
  bool LastVisitOfTheDay();
  // The game's days since the first morning.
  double Days();
  bool Reached() const;
  // A short description of everything that counts as progress; it changes when anything does.
  std::string Progress() const;
  // What play has gained for good: memories, journeys, lessons, puzzles, gifts, songs, the finale.
  // Screens may change again and again while it stays the same.
  std::string Lasting() const;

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
  // The store the songs are downloaded from, served on a loopback port as the program serves it.
  std::unique_ptr<platform::desktop::LocalServices> services_;
  std::set<std::string> seen_;
  // The autoplayer's own draws of when to restart and when the monkey acts, from the seed, apart
  // from the game's.
  TouchMoments restarts_;
  TouchMoments monkeyMoments_;
  int monkeyLeft_ = 0;
  int logSink_ = -1;
  std::string waitingFor_;
  // The journey whose return has been planned, and whether its restart has happened.
  int plannedJourney_ = 0;
  bool restartDone_ = false;
  // The finale has started in this run; the goal "ending" is reached once it is over.
  bool endingSeen_ = false;
  // The thanks button was pressed: the finale was watched to its end.
  bool endingThanked_ = false;
  // The goal is the ending, the last memory is owned and the finale has yet to be watched.
  bool WantsEnding() const;
  // The lite edition's end prompt has asked whether to start again.
  bool liteEndingAsked_ = false;
  // With pictures asked for: one of each stage of the finale and of each key memory's scene.
  Outcome PictureTheStory();
  std::set<std::string> storyStagesSeen_;
  std::string storyStage_;
  double storyStageSince_ = 0;
  bool lightSpeedAsked_ = false;
  // The journey (its number) that was under way when the player last looked in, or 0: only that
  // one is worth paying to bring home, not one the player has just sent off.
  int journeyFoundAway_ = 0;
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
  // The journey count at which the dandelion picker was last opened to change the kind.
  int dandelionChosenFor_ = -1;
  // The pickers opened for packing since the last journey, against a picker that takes nothing.
  int packingJourney_ = -1;
  int packingTries_ = 0;
  // The owned memories at the last visit to the tree.
  int treeVisitAt_ = -1;
  // The journey count at the last visit made for a key that can be faced: one such visit between journeys.
  int treeKeyVisit_ = -1;
  // The tabs shown once in this run, and those shown and paged through on this visit to the tree.
  std::set<int> treeTabsSeen_;
  std::set<int> treeTabsVisited_;
  std::set<int> treeTabsPaged_;
  // The journeys counted so far (-1 before the save is read) and the time the one under way had left.
  int countedJourneys_ = -1;
  // The crystal the trade button was last tapped for and how many were owned then: a purchase
  // counts once the amount has grown.
  std::string crystalTraded_;
  int32_t crystalsBefore_ = 0;
  double timeLeft_ = 0;
  // The charts whose ending has been seen, the one started from the menu, its ending as seen,
  // the song whose entry was chosen last, and the lesson's retries so far.
  std::set<Chart> chartsPlayed_;
  std::optional<Chart> chartStarted_;
  std::optional<SongScore> songEnding_;
  std::string menuChosen_;
  int lessonRetries_ = 0;
  // The charts played when the count last grew, and the journeys and days of play by then.
  size_t chartsAtLastGain_ = 0;
  int journeysAtLastGain_ = -1;
  double daysAtLastGain_ = 0;
  // With the sound device: the virtual seconds the frames have covered, and when they began.
  double framesCovered_ = 0;
  std::optional<std::chrono::steady_clock::time_point> framesBegan_;
};

}  // namespace play
