// Skeletons drawn in the world and among widgets, from the baked pictures of Veyla's parts.
#include "engine/animation/skeleton_renderer.h"

#include "engine/assets/assets.h"
#include "support/canvas_harness.h"

namespace {

// Her cloak hangs from the body bone; the clip swaps her look and turns the body.
constexpr const char* kFigure = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 1.95}],
  "slots": [{"name": "cloak", "bone": "body", "attachment": "v-cloak"},
            {"name": "hood", "bone": "body", "attachment": "v-hood"},
            {"name": "face", "bone": "body", "attachment": "v-face"},
            {"name": "look", "bone": "body", "attachment": "v-look-calm"}],
  "animations": {
    "idle": {"bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 8, "curve": "sine"},
                                           {"time": 2, "value": 0, "curve": "sine"}]}}},
    "sad": {"slots": {"look": {"attachment": [{"time": 0, "name": "v-look-sad"}]}}, "duration": 0.5}
  }})";

class SkeletonRendererTest : public testing_support::CanvasHarness {
 protected:
  SkeletonRendererTest() {
    engine::Assets::Instance().Mount("characters");
    data = engine::SkeletonData::Parse(kFigure, "figure");
  }
  std::shared_ptr<engine::SkeletonData> data;

  // Pixels that differ from the camera's plain background in a box around a screen point.
  int Painted(glm::vec2 centre, int half) {
    auto background = Pixel(2, 2);
    int painted = 0;
    for (int y = static_cast<int>(centre.y) - half; y < centre.y + half; y += 2) {
      for (int x = static_cast<int>(centre.x) - half; x < centre.x + half; x += 2) {
        painted += !(Pixel(x, y) == background);
      }
    }
    return painted;
  }
};

TEST_F(SkeletonRendererTest, DrawsItsPartsAtTheBonesInTheWorldAndPlaysClips) {
  ASSERT_TRUE(data);
  auto& veyla = scene().AddRoot("Veyla");
  veyla.transform.SetLocalPosition(glm::vec3(-4, -2, 0));
  auto& renderer = veyla.Add<engine::SkeletonRenderer>();
  renderer.skeleton.SetData(data);
  renderer.State()->SetAnimation(0, "idle", true);
  Step();
  glm::vec2 head = ScreenOf({-4, 0, 0});
  EXPECT_GT(Painted(head, 20), 50);
  EXPECT_EQ(Painted(ScreenOf({4, 0, 0}), 20), 0);

  renderer.State()->SetAnimation(1, "sad", false);
  RunFor(0.2);
  EXPECT_EQ(renderer.skeleton.GetSkeleton()->Attachment(3)->sprite, "v-look-sad");
  Screenshot("skeleton-world");
}

TEST_F(SkeletonRendererTest, DrawsInsideACanvasAtTheArtsSize) {
  auto& widget = canvasObject().AddChild("Portrait");
  widget.transform.SetSizeDelta({300, 300});
  auto& graphic = widget.Add<engine::SkeletonGraphic>();
  graphic.skeleton.SetData(data);
  graphic.State()->SetAnimation(0, "idle", true);
  Step();
  glm::vec2 centre = canvas().ScreenRect(widget.transform).Center();
  // Her head stands about 1.95 units (104 art pixels) above the widget's centre.
  float up = 104 * canvas().ScaleFactor();
  EXPECT_GT(Painted({centre.x, centre.y + up}, 15), 20);
}

}  // namespace
