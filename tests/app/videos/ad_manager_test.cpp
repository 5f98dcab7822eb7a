// The rewarded videos over a network the test controls: when a video shows, how long the store
// edition waits for one, what each reward does to the save and the home screen, and that only a
// video watched to its end pays.
#include "app/videos/ad_manager.h"

#include "app/publisher/zendo_sdk_interface.h"
#include "app/save/save_fixture.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/scene_links.h"
#include "app/videos/google_ad.h"
#include "app/videos/running_puzzle.h"
#include "data/records/dispel_bonus_data.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/device/rewarded_videos.h"
#include "ui/controls/edition.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Aerivale::ADManager;
using Aerivale::GameSave;
using Aerivale::GoogleAD;
using testing::ElementsAre;
using testing::IsEmpty;

// Frames of 1/64 s add up without rounding, so the frame the wait reaches 5 s is exact.
constexpr double kFrame = 1.0 / 64;

// The advertising network: it has a video of a placement when the test says so, and reports
// the video's end when the test says so.
class FakeNetwork : public platform::RewardedVideos {
 public:
  // Only notes the request. A load does not make a video ready, so a test that wants one inserts
  // its name into `ready` itself.
  void Load(const std::string& placement) override { loads.push_back(placement); }
  bool IsLoaded(const std::string& placement) const override { return ready.count(placement) > 0; }
  void Show(const std::string& placement) override {
    shows.push_back(placement);
    // Showing uses the video up: a second show of the same placement needs a fresh insert, as the
    // test of skipped and failed videos does before its second request.
    ready.erase(placement);
  }
  bool Showing() const override { return false; }

  // Holds placement names such as "jumpTime", not publisher ids such as "p-jump". The network's
  // events carry the same names.
  std::set<std::string> ready;
  std::vector<std::string> loads, shows;
};

// The home screen as the videos see it: the shared dialog, and the calls on the HUD.
class FakeHome : public HomeLink {
 public:
  // Registers itself as the current home for as long as it lives, and keeps a reference to the
  // dialog. The dialog must therefore be built before it and outlive it.
  explicit FakeHome(ConfirmationWindow& shared) : dialog(shared) { current = this; }
  ~FakeHome() override { current = nullptr; }
  bool TiltReady() const override { return true; }
  ConfirmationWindow& SharedDialog() override { return dialog; }
  DownloadWindow* SharedDownloadWindow() override { return nullptr; }
  void DownloadDLCs(engine::Action) override {}
  void PlayStartEffects() override {}
  void CheckReturnOfTravel() override {}
  void UpdateDandelion() override { calls.push_back("UpdateDandelion"); }
  void CheckFriendEndVisiting() override { calls.push_back("CheckFriendEndVisiting"); }

  ConfirmationWindow& dialog;
  // Names of the HUD calls in the order they came, so a test can check the sequence as well as the
  // calls themselves.
  std::vector<std::string> calls;
};

// The answer is read from a plain field, so a test can switch the edition after the manager has
// been built.
class FakeEdition : public EditionHost {
 public:
  bool china = false;
  bool ForChina() const override { return china; }
  bool ChinaTest() const override { return false; }
};

// Stands in as the running puzzle from construction to destruction and records each extension as a
// pair of seconds and turns, without playing anything.
class FakePuzzle : public Aerivale::RunningPuzzle {
 public:
  FakePuzzle() { current = this; }
  ~FakePuzzle() override { current = nullptr; }
  void AddTimeTurn(float time, int turn) override { added.push_back({time, turn}); }
  std::vector<std::pair<float, int>> added;
};

// Builds a save, the shared dialog, a friend window and one manager wired to six placements. Tests
// then drive it from both ends: they ask the manager for a video, and raise the network's events
// by hand to end it.
class ADManagerTest : public save_test::SaveTest {
 protected:
  ADManagerTest() {
    auto owned = std::make_unique<FakeNetwork>();
    // The raw pointer is taken before ownership moves to Install. The tests use it to steer the
    // network but must not delete it.
    network = owned.get();
    platform::RewardedVideos::Install(std::move(owned));
    EditionHost::current = &edition;
    NewCurrentSave();
    // Lives to the end of the constructor, so the dialog, the window and the manager with its
    // placements are all made within one build.
    engine::World::Build build;
    dialog = &BuildDialog();
    home = std::make_unique<FakeHome>(*dialog);
    friendWindow = &BuildWindow("Friend Window");
    manager = &BuildManager("AD Manager");
  }
  ~ADManagerTest() override {
    // The home goes first because it refers to a dialog the scene owns. The time scale is static
    // and some tests end with a video still up, such as the one that waits for a late video, so it
    // is put back to 1 for whatever runs next.
    home.reset();
    EditionHost::current = nullptr;
    engine::Time::SetTimeScale(1);
  }

  // The manager and its six placements, bound as the scene binds them.
  ADManager& BuildManager(const std::string& name) {
    auto& object = scene().AddRoot(name);
    auto& made = object.Add<ADManager>();
    // Each row ties a manager's field to the name the network uses, the id the publisher uses and
    // the callback that pays the reward. A row with the wrong callback would pay the wrong reward
    // for a watched video.
    const struct {
      engine::Weak<GoogleAD> ADManager::* slot;
      const char* name;
      const char* id;
      void (ADManager::*reward)();
    } placements[] = {
        {&ADManager::jumpTimeADGoogle, "jumpTime", "p-jump", &ADManager::RewardCallbackJumpTime},
        {&ADManager::giftTimeADGoogle, "giftTime", "p-gift", &ADManager::RewardCallbackGiftTime},
        {&ADManager::lightSpeedADGoogle, "rewardedVideo", "p-light", &ADManager::RewardCallbackLightSpeed},
        {&ADManager::getDandelionADGoogle, "getDandelion", "p-dandelion",
         &ADManager::RewardCallbackDandelion},
        {&ADManager::puzzleGameContinueADGoogle, "puzzleGameContinue", "p-continue",
         &ADManager::RewardCallbackPuzzleGameContinue},
        {&ADManager::resetPuzzleCDADGoogle, "resetPuzzleCD", "p-reset",
         &ADManager::RewardCallbackResetPuzzleCD},
    };
    for (const auto& p : placements) {
      auto& placement = object.AddChild(p.name).Add<GoogleAD>();
      placement.placementName = p.name;
      placement.placementIDZendoAndroid = p.id;
      // Copied out of the row because the lambda runs long after this function has returned and
      // the local table is gone.
      auto reward = p.reward;
      placement.onSuccess.Add(made, [&made, reward] { (made.*reward)(); });
      // All six placements share one failure handler, which is why the same notice appears
      // whichever video could not be shown.
      placement.onFailed.Add(made, [&made] { made.UnableToShowAD(); });
      // The member access p.slot binds tighter than the pointer-to-member operator, so this
      // assigns the placement to the manager's field that the row points at.
      made.*p.slot = &placement;
    }
    return made;
  }
  UIWindow& BuildWindow(const std::string& name) {
    auto& root = scene().AddRoot(name);
    auto& window = root.Add<UIWindow>();
    window.windowCanvasGroup = &root.Add<engine::CanvasGroup>();
    // Without animations a window opens and closes within a few frames, which is what lets Settle
    // be so short.
    window.inAnimation = window.outAnimation = UIWindow::InOutAnimation::None;
    return window;
  }
  ConfirmationWindow& BuildDialog() {
    auto& root = scene().AddRoot("Confirmation");
    auto& window = root.Add<ConfirmationWindow>();
    window.windowCanvasGroup = &root.Add<engine::CanvasGroup>();
    window.inAnimation = window.outAnimation = UIWindow::InOutAnimation::None;
    window.title = &root.AddChild("Title").Add<engine::Text>();
    window.content = &root.AddChild("Content").Add<engine::Text>();
    // The tuples hold addresses of the window's own fields, so the loop fills them in through the
    // pointers. Each button gets its caption as a child object.
    for (auto [button, caption, name] : {std::tuple{&window.yesButton, &window.yesName, "Yes"},
                                         std::tuple{&window.noButton, &window.noName, "No"}}) {
      auto& object = root.AddChild(name);
      *button = &object.Add<engine::Button>();
      *caption = &object.AddChild("Caption").Add<engine::Text>();
    }
    window.closeButton = &root.AddChild("Close").Add<engine::Button>();
    return window;
  }

  GameSave& save() { return *GameSave::currentSave; }
  // A journey under way with this many time jumps left today.
  void Travelling(int charges) {
    // A fresh journey each time, so a mark left by an earlier time jump does not carry over into
    // the next check.
    save().currentTravel = std::make_shared<Aerivale::Travel>();
    save().currentTravel->duration = 10;
    save().jumpTimeCharges = charges;
  }
  // The save as the file holds it.
  std::shared_ptr<GameSave> OnFile() { return GameSave::Load(); }
  // The failure notice has one button, and it is the "no" button with its caption changed. Tests
  // using this load no language, so the expected text is the key itself, such as ADNotAvailable.
  bool NoticeShown(const std::string& text) {
    return dialog->open && dialog->content->text == text && !dialog->yesButton->GetObject().ActiveSelf() &&
           dialog->noButton->GetObject().ActiveSelf() && dialog->noName->text == "Confirm";
  }
  // Three frames, about 0.05 s: enough for windows to open or close and for the publisher's
  // reports to arrive, yet far below the five-second wait for a video.
  void Settle() {
    for (int i = 0; i < 3; ++i) Step(kFrame);
  }

  FakeNetwork* network = nullptr;
  FakeEdition edition;
  ConfirmationWindow* dialog = nullptr;
  UIWindow* friendWindow = nullptr;
  std::unique_ptr<FakeHome> home;
  ADManager* manager = nullptr;
};

TEST_F(ADManagerTest, AReadyVideoShowsAtOnceWithTimeStoppedAndPaysOnceWhenWatched) {
  Settle();
  Travelling(3);
  network->ready.insert("jumpTime");
  manager->ShowAvailableADJumpTime();
  EXPECT_THAT(network->shows, ElementsAre("jumpTime"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(save().jumpTimeCharges, 3) << "asking for a video grants nothing";
  // A second of frames passes without any event from the network. Showing a video and letting time
  // go by must not pay; the rewarded event does.
  RunFor(1, kFrame);
  EXPECT_EQ(save().jumpTimeCharges, 3);

  network->rewarded.Invoke("jumpTime");
  EXPECT_EQ(save().jumpTimeCharges, 2);
  EXPECT_TRUE(save().currentTravel->timeJumpUsed);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_THAT(network->loads, ElementsAre("jumpTime")) << "the next video is asked for";
  // The test has not saved anything since the request, so finding the reduced charge and the mark
  // in the file shows that the reward wrote the save itself.
  auto written = OnFile();
  ASSERT_TRUE(written && written->currentTravel);
  EXPECT_EQ(written->jumpTimeCharges, 2);
  EXPECT_TRUE(written->currentTravel->timeJumpUsed);
  // The reward does not come twice.
  RunFor(1, kFrame);
  EXPECT_EQ(save().jumpTimeCharges, 2);
}

TEST_F(ADManagerTest, AVideoNotReadyIsLoadedAndShownInTheFirstFrameItIs) {
  Settle();
  manager->ShowAvailableADLightSpeed();
  EXPECT_THAT(network->loads, ElementsAre("rewardedVideo"));
  EXPECT_THAT(network->shows, IsEmpty());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  RunFor(2, kFrame);
  EXPECT_THAT(network->shows, IsEmpty());
  // The manager is not told of this. It has to look again each frame, so the single step that
  // follows is enough for the video to show.
  network->ready.insert("rewardedVideo");
  Step(kFrame);
  EXPECT_THAT(network->shows, ElementsAre("rewardedVideo"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  // Ten seconds is twice the length of the wait that ends in the notice.
  RunFor(10, kFrame);
  EXPECT_FALSE(dialog->open) << "a video that came in time is no failure";
}

TEST_F(ADManagerTest, NoVideoWithinFiveSecondsOfFramesSaysSoAndASecondRequestRestartsTheWait) {
  Settle();
  const int charges = save().lightTravelCharges;
  manager->ShowAvailableADLightSpeed();
  // The request's own frame counts once; the notice comes in the first frame that begins with
  // 5 s behind it: the 320th after the request.
  for (int frame = 1; frame < 200; ++frame) Step(kFrame);
  // 199 frames have passed since the first request. Had the wait not restarted, the notice would
  // come after 121 more, well inside the 319 frames stepped next.
  manager->ShowAvailableADLightSpeed();
  EXPECT_EQ(network->loads.size(), 2u);
  for (int frame = 1; frame < 320; ++frame) Step(kFrame);
  EXPECT_FALSE(dialog->open);
  // The 320th frame after the second request: 320 / 64 = 5 s.
  Step(kFrame);
  Step(kFrame);  // the window's opening completes
  EXPECT_TRUE(NoticeShown("ADNotAvailable"));
  EXPECT_TRUE(dialog->closeButton->GetObject().ActiveSelf());
  EXPECT_FALSE(dialog->title->GetObject().ActiveSelf());
  EXPECT_THAT(network->shows, IsEmpty());
  EXPECT_EQ(save().lightTravelCharges, charges);

  dialog->noButton->onClick.Invoke();
  RunFor(0.5, kFrame);
  EXPECT_FALSE(dialog->open) << "its one button closes it";
  RunFor(10, kFrame);
  EXPECT_FALSE(dialog->open) << "the wait ended with the notice";
}

TEST_F(ADManagerTest, SkippedFailedAndUnknownVideosGrantNothingAndLetTimeRunAgain) {
  Settle();
  save().lightTravelCharges = 2;
  network->ready.insert("rewardedVideo");
  manager->ShowAvailableADLightSpeed();
  // Skipping takes the same path as a reward except for the payment: time runs again and the next
  // video is loaded.
  network->skipped.Invoke("rewardedVideo");
  EXPECT_EQ(save().lightTravelCharges, 2);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_THAT(network->loads, ElementsAre("rewardedVideo"));

  // A name none of the placements has: nothing, but its next video is still asked for.
  network->rewarded.Invoke("bonusRound");
  EXPECT_EQ(save().lightTravelCharges, 2);
  EXPECT_THAT(network->loads, ElementsAre("rewardedVideo", "bonusRound"));

  // The network could not show the video after all: time runs again and the player is told.
  network->ready.insert("rewardedVideo");
  manager->ShowAvailableADLightSpeed();
  // Time has to be stopped here, or finding it at 1 after the failure would prove nothing.
  ASSERT_EQ(engine::Time::TimeScale(), 0);
  // The reason given by the network does not reach the player: the notice is compared with its
  // exact text.
  network->failed.Invoke("rewardedVideo", "another video is showing");
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  Settle();
  EXPECT_TRUE(NoticeShown("ADNotAvailable"));
  EXPECT_EQ(save().lightTravelCharges, 2);
}

TEST_F(ADManagerTest, TheDandelionVideoPaysTheVisitorsGiftAndSaysHowMany) {
  auto& language = scene().AddRoot("Localisation").Add<LocalizationManager>();
  // The table is put in place directly. The gift's size replaces {0}, so a gift of 50 reads "50
  // dandelions for you", and the key OK gives the button's caption.
  language.loadedLanguage = std::unordered_map<std::string, std::string>{
      {"SuccessfulRewardDandelion", "{0} dandelions for you"}, {"OK", "Lovely"}};
  Settle();
  // The window has to be open beforehand, so that finding it closed later shows the reward closed
  // it.
  friendWindow->OpenWindow();
  Settle();
  ASSERT_TRUE(friendWindow->open);
  save().ownDandelion = 20;
  const int harvested = save().DandelionsHarvested();
  network->ready.insert("getDandelion");
  // The window and the amount are handed over with the request and used when the reward comes: 20
  // + 50 = 70.
  manager->ShowAvailableADDandelion(friendWindow, 50);
  EXPECT_EQ(save().ownDandelion, 20);
  network->rewarded.Invoke("getDandelion");

  EXPECT_EQ(save().ownDandelion, 70);
  EXPECT_EQ(save().DandelionsHarvested(), harvested) << "a gift is no harvest";
  // No frame runs between the reward and this check, so the two times can be compared to the tick.
  EXPECT_EQ(save().timeSinceADFDGone.ticks, Aerivale::TimeManager::NowUTC().Ticks()) << "the visitor left";
  EXPECT_THAT(save().discoveredItemName, testing::Contains("F9B_Dandelion"));
  EXPECT_THAT(home->calls, ElementsAre("UpdateDandelion", "CheckFriendEndVisiting"));
  auto written = OnFile();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->ownDandelion, 70);
  Settle();
  EXPECT_FALSE(friendWindow->open);
  EXPECT_TRUE(dialog->open);
  EXPECT_EQ(dialog->content->text, "50 dandelions for you");
  EXPECT_EQ(dialog->yesName->text, "Lovely");
  // The reverse of the failure notice: here the "yes" button is the one left showing.
  EXPECT_FALSE(dialog->noButton->GetObject().ActiveSelf());
  dialog->yesButton->onClick.Invoke();
  Settle();
  EXPECT_FALSE(dialog->open);
}

TEST_F(ADManagerTest, TheChargeRewards) {
  Settle();
  // Light speed: full, with the dispelled memory's extra charge, and the refill wait restarts.
  Aerivale::DispelBonusData::LoadDispelBonusCSV(
      "ID,BonusDescription,Bonus\nMemory_515,B_515,LightSpeedTravel:1\n", factory);
  save().dispeledKeyMemories = {"Memory_515"};
  save().lightTravelCharges = 2;
  save().lightTravelChargeTime = {};
  // Moves the clock on, so the refill time checked below can only match if it was taken at the
  // moment of the reward.
  wallClock.AdvanceSeconds(120);
  // Calls the reward directly, without a request or a network event. The result is 7 and not a sum
  // with the 2 charges held before, because the reward fills up to the maximum.
  manager->RewardCallbackLightSpeed();
  EXPECT_EQ(save().lightTravelCharges, 7);
  EXPECT_EQ(save().lightTravelChargeTime.ticks, Aerivale::TimeManager::NowUTC().Ticks());
  EXPECT_EQ(OnFile()->lightTravelCharges, 7);

  // Time jump: nothing at home, nothing without a charge, else one charge for a marked journey.
  struct Case {
    bool travelling;
    int charges;
    int left;
    bool marked;
  };
  // At home with 3 charges, 3 stay. Travelling with 0, the count stays at 0 and does not go
  // negative, and the journey is unmarked. Travelling with 3, one is spent, 2 stay and the journey
  // is marked.
  for (const Case& c : {Case{false, 3, 3, false}, Case{true, 0, 0, false}, Case{true, 3, 2, true}}) {
    save().currentTravel = nullptr;
    save().jumpTimeCharges = c.charges;
    if (c.travelling) Travelling(c.charges);
    // Written first so the file starts out equal to the save. The file check then holds even for
    // the cases in which the reward changes nothing.
    GameSave::Save(save());
    manager->RewardCallbackJumpTime();
    EXPECT_EQ(save().jumpTimeCharges, c.left) << c.travelling << " " << c.charges;
    EXPECT_EQ(OnFile()->jumpTimeCharges, c.left);
    if (c.travelling) EXPECT_EQ(save().currentTravel->timeJumpUsed, c.marked);
  }
}

TEST_F(ADManagerTest, GiftTimeAndPuzzleResetRewardsWaitForTheNextWrite) {
  Settle();
  // Two visitors with the same cooldown, so the test can tell clearing the chosen one from
  // clearing both.
  for (const char* id : {"F001", "F002"}) {
    auto visitor = std::make_shared<Aerivale::Friend>(id, Aerivale::TimeManager::NowUTC());
    visitor->cooldownTime = 5;
    save().currentVisitingFriends.push_back(visitor);
  }
  save().puzzleGameCharges = 1;
  save().lastPuzzleResetTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
  // The baseline on file: one puzzle charge and cooldowns of 5. The later read compares against
  // this.
  GameSave::Save(save());

  network->ready.insert("giftTime");
  // The reward callback takes no argument, so the manager has to remember the visitor's id from
  // the request until the video ends.
  manager->ShowAvailableADGiftTime("F002");
  network->rewarded.Invoke("giftTime");
  EXPECT_EQ(save().currentVisitingFriends[0]->cooldownTime, 5);
  EXPECT_EQ(save().currentVisitingFriends[1]->cooldownTime, 0);

  network->ready.insert("resetPuzzleCD");
  manager->ShowAvailableADResetPuzzleCD();
  network->rewarded.Invoke("resetPuzzleCD");
  EXPECT_EQ(save().puzzleGameCharges, 4);
  EXPECT_EQ(save().lastPuzzleResetTime.ticks, 0);

  // Ended before any other write: the file still holds the old state.
  auto written = OnFile();
  ASSERT_TRUE(written);
  // Both rewards changed the save in memory alone: 4 charges there, still 1 on file. The explicit
  // save below carries them over.
  EXPECT_EQ(written->puzzleGameCharges, 1);
  EXPECT_EQ(written->currentVisitingFriends[1]->cooldownTime, 5);
  GameSave::Save(save());
  EXPECT_EQ(OnFile()->puzzleGameCharges, 4);
}

TEST_F(ADManagerTest, APuzzleContinueExtendsTheRunningGameThenTellsTheCaller) {
  Settle();
  FakePuzzle puzzle;
  auto settings = std::make_shared<Aerivale::MemoryPuzzleData>();
  settings->videoAddSeconds = 15;
  settings->videoAddTurns = 4;
  // Records how many extensions the puzzle had when the caller was told. A 1 means the puzzle was
  // extended first; a 0 would mean the caller heard too early.
  std::vector<size_t> seenAtSuccess;
  network->ready.insert("puzzleGameContinue");
  manager->ShowAvailableADPuzzleGameContinue(settings, [&] { seenAtSuccess.push_back(puzzle.added.size()); });
  EXPECT_THAT(puzzle.added, IsEmpty());
  EXPECT_THAT(seenAtSuccess, IsEmpty());
  network->rewarded.Invoke("puzzleGameContinue");
  EXPECT_THAT(puzzle.added, ElementsAre(std::pair{15.0f, 4}));
  EXPECT_THAT(seenAtSuccess, ElementsAre(1u));
}

TEST_F(ADManagerTest, PlacementsAreFoundByThePublishersId) {
  EXPECT_EQ(manager->FindAdByPlacementPelora("p-light"), manager->lightSpeedADGoogle.Get());
  EXPECT_EQ(manager->FindAdByPlacementPelora("p-reset"), manager->resetPuzzleCDADGoogle.Get());
  EXPECT_EQ(manager->FindAdByPlacementPelora("p-none"), nullptr);
  // Two placements with one id: the first in the search order wins.
  manager->puzzleGameContinueADGoogle->placementIDZendoAndroid = "p-gift";
  EXPECT_EQ(manager->FindAdByPlacementPelora("p-gift"), manager->giftTimeADGoogle.Get());
  // An id the scene left empty answers no event.
  manager->jumpTimeADGoogle->placementIDZendoAndroid = "";
  EXPECT_EQ(manager->FindAdByPlacementPelora(""), nullptr);
}

TEST_F(ADManagerTest, TheChinaEditionAsksThePublisherNotTheNetwork) {
  Settle();
  edition.china = true;
  auto& jump = *manager->jumpTimeADGoogle;
  // Ready although the network's set is empty: in this edition the answer does not come from the
  // network.
  EXPECT_TRUE(jump.IsReady());
  jump.Load();
  EXPECT_THAT(network->loads, IsEmpty());
  // Without the publisher's SDK its video cannot play: the game goes on and the player is told.
  manager->ShowAvailableADJumpTime();
  EXPECT_THAT(network->shows, IsEmpty());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  Settle();
  EXPECT_TRUE(NoticeShown("ADNotAvailable"));
  // The placement's own show pays at once in this edition.
  Travelling(3);
  // No event is raised here, yet the charge drops from 3 to 2: the placement's own success event
  // reaches the manager's reward.
  jump.ShowRewardedVideo();
  EXPECT_EQ(save().jumpTimeCharges, 2);
}

TEST_F(ADManagerTest, OneManagerForTheRunThatListensOnlyWhileEnabled) {
  Settle();
  // Good only until the next frame, when the object it points into is destroyed; it must not be
  // read after that.
  ADManager* copy = nullptr;
  {
    engine::World::Build build;
    copy = &BuildManager("Second AD Manager");
  }
  Step(kFrame);
  EXPECT_EQ(ADManager::Instance(), manager);
  EXPECT_EQ(scene().Find("Second AD Manager"), nullptr) << "a later copy destroys its own object";
  (void)copy;

  Travelling(3);
  manager->SetEnabled(false);
  // This event is lost, not kept for later. After enabling again one event takes the count from 3
  // to 2, which also shows that the manager listens once and not twice.
  network->rewarded.Invoke("jumpTime");
  EXPECT_EQ(save().jumpTimeCharges, 3);
  manager->SetEnabled(true);
  network->rewarded.Invoke("jumpTime");
  EXPECT_EQ(save().jumpTimeCharges, 2);
}

}  // namespace

// ---- the China edition, through the publisher's platform -----------------------------------------

class PublisherVideosTest : public ADManagerTest {
 protected:
  // The base has already built the manager, so only the edition and the publisher's side are
  // added. The object's name matters: the host addresses its messages to "ZendoSDKInterface".
  PublisherVideosTest() {
    edition.china = true;
    platform::LocalPublisherSettings settings;
    settings.folder = (folder / "publisher").string();
    host = std::make_unique<platform::LocalPublisherHost>(settings);
    platform::HostBridge::Install(host.get());
    engine::World::Build build;
    scene().AddRoot("ZendoSDKInterface").Add<ZendoSDKInterface>();
  }
  // The host is a member of this class and is destroyed before the base tears down. Shutting the
  // world down here ends its objects while the bridge still points at a living host.
  ~PublisherVideosTest() override { world().Shutdown(); }

  std::unique_ptr<platform::LocalPublisherHost> host;
};

TEST_F(PublisherVideosTest, EachPlacementPaysOnceWhenWatchedAndNothingWhenClosedEarly) {
  Settle();
  FakePuzzle puzzle;
  auto puzzleSettings = std::make_shared<Aerivale::MemoryPuzzleData>();
  puzzleSettings->videoAddSeconds = 15;
  puzzleSettings->videoAddTurns = 4;
  // The save's list holds this same shared object, so changes made by the reward are visible
  // through the test's own pointer.
  auto visitor = std::make_shared<Aerivale::Friend>("F002", Aerivale::TimeManager::NowUTC());
  save().currentVisitingFriends = {visitor};

  const struct {
    const char* placement;
    std::function<void()> prepare;  // leaves the reward's state unpaid
    std::function<void()> ask;
    std::function<bool()> paid;
  } placements[] = {
      {"p-jump", [&] { Travelling(3); }, [&] { manager->ShowAvailableADJumpTime(); },
       [&] { return save().jumpTimeCharges == 2 && save().currentTravel->timeJumpUsed; }},
      {"p-gift", [&] { visitor->cooldownTime = 5; }, [&] { manager->ShowAvailableADGiftTime("F002"); },
       [&] { return visitor->cooldownTime == 0; }},
      {"p-light", [&] { save().lightTravelCharges = 0; }, [&] { manager->ShowAvailableADLightSpeed(); },
       [&] { return save().lightTravelCharges == GameSave::FullLightSpeedCharges(); }},
      {"p-dandelion", [&] { save().ownDandelion = 20; },
       [&] { manager->ShowAvailableADDandelion(friendWindow, 50); },
       [&] { return save().ownDandelion == 70; }},
      {"p-continue", [&] { puzzle.added.clear(); },
       [&] { manager->ShowAvailableADPuzzleGameContinue(puzzleSettings, nullptr); },
       [&] { return puzzle.added == std::vector<std::pair<float, int>>{{15.0f, 4}}; }},
      {"p-reset", [&] { save().puzzleGameCharges = 0; }, [&] { manager->ShowAvailableADResetPuzzleCD(); },
       [&] { return save().puzzleGameCharges == GameSave::MAX_CHARGES_PUZZLE_GAME; }},
  };
  for (const auto& p : placements) {
    SCOPED_TRACE(p.placement);
    // Closed early comes first, then watched, with the state prepared anew before each. Six
    // placements and two outcomes make twelve requests.
    for (auto outcome : {platform::VideoOutcome::ClosedEarly, platform::VideoOutcome::Watched}) {
      const bool watched = outcome == platform::VideoOutcome::Watched;
      SCOPED_TRACE(watched ? "watched" : "closed early");
      host->Settings().videos = outcome;
      p.prepare();
      // Calls pile up over the whole loop, so each request is measured against the count just
      // before it and must add exactly one.
      const size_t calls = host->Calls().size();
      p.ask();
      ASSERT_EQ(host->Calls().size(), calls + 1);
      EXPECT_EQ(host->Calls().back().first, "requestSdkRewardAd");
      EXPECT_EQ(host->Calls().back().second, platform::HostArguments{std::string(p.placement)});
      EXPECT_EQ(engine::Time::TimeScale(), 0) << "the island stands still while the video plays";
      // The outcome is already set, but the host's report has not been handled yet; the payment
      // comes in the frames that Settle runs.
      EXPECT_FALSE(p.paid()) << "asking for a video grants nothing";
      Settle();
      EXPECT_EQ(p.paid(), watched);
      // The reward and the closing both restore; only the reward pays, and only once (a second
      // payment would leave 1 jump or 120 dandelions).
      EXPECT_EQ(engine::Time::TimeScale(), 1) << "time runs again after the video";
    }
  }
  EXPECT_THAT(network->shows, IsEmpty()) << "the store's network is never asked";
}

TEST_F(PublisherVideosTest, AVideoThatFailsToPlaySaysSoAndLetsTimeRunAgain) {
  Settle();
  Travelling(3);
  host->Settings().videos = platform::VideoOutcome::Disconnected;
  manager->ShowAvailableADJumpTime();
  // With the publisher present, time stops on request and the failure is reported later. Without
  // its SDK, the test further up finds time still running right after the request.
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  Settle();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(save().jumpTimeCharges, 3);
  EXPECT_TRUE(NoticeShown("ADNotAvailable"));

  // A report of a placement that none of the six has pays nothing, and time still runs again.
  dialog->CloseWindow();
  // No video was asked for this time, so time is stopped by hand. Its return to 1 can then be put
  // down to the unknown report.
  engine::Time::SetTimeScale(0);
  host->Send("ZendoSDKInterface", "onRewardedAdReward", R"({"placementId":"p-unknown"})");
  Settle();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(save().jumpTimeCharges, 3);
}
