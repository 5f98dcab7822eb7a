// The game as a player meets it, without a window of its own: the home scene as the program
// builds it, over the baked packages, with every file of the game in a fresh folder, on the
// manual clock. Steps read like a player's: "tap the English button", "wait until the island".
//
//   class PortalTest : public GameHarness {};
//   TEST_F(PortalTest, ...) {
//     StartOnIsland("SC");
//     TapPortal();
//     ASSERT_TRUE(RunUntilReady(*MainUI::Instance()->preparationWindow));
//   }
#pragma once

#include "platform/bridge/local_publisher_host.h"
#include "platform/config/config.h"
#include "support/scene_harness.h"

#include <memory>
#include <string>

class GlobalManager;
class UIWindow;

namespace engine {
class BoxCollider2D;
}

namespace testing_support {

class GameHarness : public SceneHarness {
 protected:
  explicit GameHarness(int width = 1280, int height = 720);
  ~GameHarness() override;

  // The folder that holds every file of this game: save, settings, downloads.
  const std::string& DataFolder() const { return folder_; }
  // The configuration the game starts with; change it before Start.
  platform::Config config;
  // Whether the guidance leads the player, as it does in the game. Off, a new island starts
  // without its lessons, for the tests of everything else; set it before Start.
  bool guidance = false;

  // The publisher's platform that the China edition talks to, as the program installs it; set
  // its outcomes before or during the game.
  platform::LocalPublisherHost& Publisher();

  // Builds the home scene as the program does and runs its first frame.
  void Start();
  GlobalManager& Manager() const;

  // The screen point at the centre of a widget, through its canvas.
  glm::vec2 CentreOf(const engine::Object& widget);
  void TapWidget(const engine::Object& widget) { Tap(CentreOf(widget)); }

  // Runs frames until the start-up has handed the island over: loaded, the scene ready, the
  // cover gone and input free (or held by a lesson of the guidance). A new player's voice offer is passed
  // with its finish button.
  bool RunUntilIsland(double limit = 30);
  // The new player's voice offer is up.
  bool VoiceOfferShown() const;

  // ---- the way in of a returning player, whose language is stored ----
  // The title page is up and no fade runs over it, so that a tap reaches it.
  bool TitleReady() const;
  // Stores the language, starts the game and runs until the title page waits for its tap.
  void StartOnTitle(const std::string& language = "ENG");
  // On from there as a player goes: the title page tapped, the start-up run until the island is
  // handed over, with the save that is on disk (a new one if none). A stage not reached fails
  // the test fatally; from a fixture's constructor, that leaves the test's body unrun.
  void StartOnIsland(const std::string& language = "ENG");
  // Quits as a player does (the quit writes the save; every scene and the engine's statics go,
  // the files stay), then starts the game again on the same folder and goes on until the island
  // is handed over, in `language`, or the stored one when it is empty.
  void Restart(const std::string& language = "");

  // ---- on the island ----
  // The middle of a collider's box on the screen.
  glm::vec2 ScreenOfBox(const engine::BoxCollider2D& box);
  // A tap on the portal's left side.
  void TapPortal();
  // A window is open and done moving, so that its buttons take taps.
  static bool Ready(const UIWindow& window);
  bool RunUntilReady(const UIWindow& window, double limit = 10);
  // A tap on the dialogue box, which finishes the line being written or goes on to the next.
  void TapDialogueBox();
  // Reads the dialogue that plays to its end, tapping the box whenever it shows; true at once
  // when none plays.
  bool ReadDialogueToItsEnd(double limit = 20);
  // Sets off as a player does: the portal, "Set off" on the last preparation, and the wait
  // until Veyla has gone and the island is free again. Fails the test fatally when it cannot.
  void SetOffThroughThePortal();

 private:
  std::string folder_;
  std::unique_ptr<platform::LocalPublisherHost> publisher_;
};

}  // namespace testing_support
