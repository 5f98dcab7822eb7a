// Asset packages loaded on demand from files and addresses, through routines run frame by frame,
// and control hints built from pictures per input and method.
#include "framework/assets/asset_package_manager.h"

#include "engine/assets/assets.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "framework/assets/input_manager.h"
#include "support/canvas_harness.h"
#include "support/test_package.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Tavrin::AssetPackageManager;
using Tavrin::InputManager;
using Tavrin::PackageRequest;
using testing::ElementsAre;

std::vector<uint8_t> FileBytes(const std::string& path) {
  // Binary mode keeps the package's bytes as they are on disk. A file that can't be opened gives
  // an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetPackageManagerTest : public testing_support::WorldFixture {
 protected:
  AssetPackageManagerTest() {
    manager = &scene().AddRoot("Packages").Add<AssetPackageManager>();
    Step();
  }
  // The downloader is static and the download test's lambda refers to that test's locals, so it
  // must not stay set for the next test.
  ~AssetPackageManagerTest() override { AssetPackageManager::downloader = nullptr; }

  // Runs a loader routine as a caller would until it reports; the loading thread is let finish
  // first in every frame, so that no frame count depends on how fast it runs.
  void Run(engine::Routine routine) {
    // Expects the outcomes to be empty: anything left from an earlier load would end the wait at
    // once, which is why the tests clear the list between loads.
    manager->StartRoutine(std::move(routine));
    RunUntil([this] {
      engine::Assets::Instance().Worker().Drain();
      return !outcomes.empty();
    });
  }
  AssetPackageManager::OnSuccess Succeeded() {
    // Both callbacks write to the same list, so a check on its exact contents also shows that the
    // other one was not called.
    return [this](std::shared_ptr<engine::AssetPackage> package) {
      outcomes.push_back("package " + package->Name());
    };
  }
  AssetPackageManager::OnFailed Failed() {
    return [this](const std::string& text) { outcomes.push_back("failed: " + text); };
  }

  AssetPackageManager* manager = nullptr;
  std::vector<std::string> outcomes;
};

TEST_F(AssetPackageManagerTest, AFileLoadsOrFailsNamingItsPath) {
  std::string path = testing_support::WriteTestPackage("songheaders", {{"texts/a.txt", "hello"}});
  Run(manager->LoadAssetPackageFromPath(path, Succeeded(), Failed()));
  EXPECT_THAT(outcomes, ElementsAre("package songheaders"));

  outcomes.clear();
  Run(manager->LoadAssetPackageFromPath("/nowhere/missing.zip", Succeeded(), Failed()));
  EXPECT_THAT(outcomes,
              ElementsAre("failed: Failed to load the asset package from path: /nowhere/missing.zip"));
  // Gives a wrong second report time to arrive before the count is checked.
  RunFor(0.2);
  EXPECT_EQ(outcomes.size(), 1u);  // never success as well
}

TEST_F(AssetPackageManagerTest, ADownloadGivesThePackageOrTheRequestsErrorAndIsAlwaysReleased) {
  std::string path = testing_support::WriteTestPackage("bonsai", {{"texts/a.txt", "hello"}});
  std::vector<std::shared_ptr<PackageRequest>> sent;
  int released = 0;
  // Stands in for the network. Requests are kept in the order they are made, and the test plays
  // the server by filling them in: 0 succeeds, 1 fails, 2 is abandoned and 3 brings junk.
  AssetPackageManager::downloader = [&](const std::string&) {
    auto request = std::make_shared<PackageRequest>();
    request->release = [&released] { ++released; };
    sent.push_back(request);
    return request;
  };

  // Started directly and not through Run, because the test has to complete the request itself
  // while the routine waits.
  manager->StartRoutine(
      manager->LoadAssetPackageFromURI("https://cdn.example/packs/bonsai.zip?v=2", Succeeded(), Failed()));
  RunFor(0.1);
  EXPECT_TRUE(outcomes.empty());  // waits for the download
  sent[0]->bytes = FileBytes(path);
  // The routine waits for this flag, so the bytes are put in place before it is raised.
  sent[0]->done = true;
  RunUntil([&] { return !outcomes.empty(); });
  EXPECT_THAT(outcomes, ElementsAre("package bonsai"));
  EXPECT_EQ(released, 1);

  outcomes.clear();
  manager->StartRoutine(
      manager->LoadAssetPackageFromURI("https://cdn.example/gone.zip", Succeeded(), Failed()));
  // No frame has run since the start, so the request must already have been made by then;
  // otherwise this index would be out of range.
  sent[1]->error = "HTTP/1.1 404 Not Found";
  sent[1]->done = true;
  RunUntil([&] { return !outcomes.empty(); });
  EXPECT_THAT(outcomes, ElementsAre("failed: HTTP/1.1 404 Not Found"));
  EXPECT_EQ(released, 2);

  // A routine abandoned while it waits releases its request too.
  auto ref = manager->StartRoutine(
      manager->LoadAssetPackageFromURI("https://cdn.example/slow.zip", Succeeded(), Failed()));
  Step();
  // The request is neither done nor failed here, so the third release can only come from the
  // routine being dropped.
  ref.Stop();
  Step();
  EXPECT_EQ(released, 3);

  outcomes.clear();
  manager->StartRoutine(
      manager->LoadAssetPackageFromURI("https://cdn.example/junk.zip", Succeeded(), Failed()));
  // The request itself reports no error, so the failure has to come from reading the three bytes
  // as a package, and the message names the address.
  sent[3]->bytes = {1, 2, 3};
  sent[3]->done = true;
  RunUntil([&] { return !outcomes.empty(); });
  EXPECT_THAT(
      outcomes,
      ElementsAre("failed: The asset package downloaded from https://cdn.example/junk.zip is damaged."));
}

TEST_F(AssetPackageManagerTest, ASecondManagerDestroysItselfAndTheZipFormIsNotImplemented) {
  auto& second = scene().AddRoot("More packages");
  second.Add<AssetPackageManager>();
  // The weak reference turns empty once the object is destroyed, which takes a frame; a plain
  // reference would dangle.
  engine::Weak<engine::Object> extra = &second;
  Step();
  EXPECT_FALSE(extra);
  EXPECT_EQ(AssetPackageManager::Instance(), manager);
  // The exception must come from the call itself, since the routine is not started here.
  EXPECT_THROW(manager->LoadAssetPackageZipFromURI("https://cdn.example/a.zip", Succeeded(), Failed()),
               std::logic_error);
}

engine::SpriteRef KeySprite(const std::string& name, float width, float height) {
  // Only a name and a size, without a texture: the hints need the proportions, and the checks read
  // the name.
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->width = width;
  sprite->height = height;
  return sprite;
}

class InputHintTest : public testing_support::CanvasHarness {
 protected:
  InputHintTest() {
    hints = &scene().AddRoot("Hints").Add<InputManager>();
    hints->prefabInput = [](engine::Object& parent) -> engine::Object& {
      auto& view = parent.AddChild("Hint");
      // The height of 10 is a decoy: the view must take the bar's 90 and keep its own width of
      // 300.
      view.transform.SetSizeDelta({300, 10});
      auto& row = view.Add<engine::HorizontalLayout>();
      // The row only places its children, so the sizes given to the pictures are not overwritten.
      row.controlChildWidth = row.controlChildHeight = false;
      row.forceExpandWidth = false;
      return view;
    };
    hints->prefabInputImage = [](engine::Object& parent) -> engine::Object& {
      auto& picture = parent.AddChild("Key");
      picture.Add<engine::Image>();
      return picture;
    };
    hints->prefabInputText = [](engine::Object& parent) -> engine::Object& {
      auto& label = parent.AddChild("Label");
      label.Add<engine::Text>();
      label.transform.SetSizeDelta({120, 60});
      return label;
    };
    using M = InputManager::InputMethod;
    // "Jump" is listed twice, to show that the first entry wins, and neither entry has pictures
    // for the mouse.
    hints->inputUIMapping = {
        {"Jump",
         {{M::Keyboard, {KeySprite("Shift", 120, 60), KeySprite("Space", 240, 60)}},
          {M::XboxController, {KeySprite("A", 60, 60)}}}},
        {"Jump", {{M::Keyboard, {KeySprite("Other", 60, 60)}}}},
    };
    bar = &canvasObject().AddChild("Bar");
    bar->transform.SetSizeDelta({800, 90});
    Step();
  }

  InputManager* hints = nullptr;
  engine::Object* bar = nullptr;
};

TEST_F(InputHintTest, AHintShowsTheFirstEntrysPicturesThenTheLabelLaidOutAtOnce) {
  // No step follows before the checks, so the view must be fully laid out when the call returns.
  engine::Object* view =
      hints->GetInputControlView("Jump", "Action_Jump", InputManager::InputMethod::Keyboard, bar->transform);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->name, "Input Jump For Keyboard");
  EXPECT_EQ(view->Parent(), bar);
  ASSERT_EQ(view->ChildCount(), 3);
  EXPECT_EQ(view->Child(0)->Get<engine::Image>()->sprite->name, "Shift");  // the first entry of two
  EXPECT_EQ(view->Child(1)->Get<engine::Image>()->sprite->name, "Space");
  EXPECT_EQ(view->Child(2)->Get<engine::Text>()->text, "Action_Jump");  // no localisation: the key
  EXPECT_EQ(view->transform.Size(), glm::vec2(300, 90));
  // Each picture takes the view's height with its own aspect ratio, in a row that is laid out.
  EXPECT_EQ(view->Child(0)->transform.Size(), glm::vec2(180, 90));
  // 240 x 60 is four times as wide as high, so at a height of 90 it becomes 360 wide; the 120 x 60
  // picture becomes 180. Together they exceed the view's 300 and are still not squeezed.
  EXPECT_EQ(view->Child(1)->transform.Size(), glm::vec2(360, 90));
  // Rising positions prove the row was laid out, as unplaced children would all share one
  // position.
  EXPECT_LT(view->Child(0)->transform.LocalPosition().x, view->Child(1)->transform.LocalPosition().x);
  EXPECT_LT(view->Child(1)->transform.LocalPosition().x, view->Child(2)->transform.LocalPosition().x);
}

TEST_F(InputHintTest, AnUnknownInputOrMethodGivesNoView) {
  EXPECT_EQ(
      hints->GetInputControlView("Dash", "Action_Dash", InputManager::InputMethod::Keyboard, bar->transform),
      nullptr);
  EXPECT_EQ(
      hints->GetInputControlView("Jump", "Action_Jump", InputManager::InputMethod::Mouse, bar->transform),
      nullptr);
  // Both refusals must leave nothing behind, not even an empty view under the bar.
  EXPECT_EQ(bar->ChildCount(), 0);
}

}  // namespace
