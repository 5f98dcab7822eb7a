#include "scenes/story/tutorial_trigger_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "story/tutorial_trigger.h"

namespace scenes {
namespace {

// Over the dialogue box (800) and the shell's dialog canvas (900), under its cover (1000).
constexpr int kGuidanceCanvasOrder = 950;
constexpr float kRing = 220;
constexpr float kFinger = 200;
// Where the finger rests beside the ring: a little to the right, its tip on the ring's edge.
constexpr glm::vec2 kFingerRest{30, 40};

}  // namespace

TutorialTrigger& BuildTutorialTrigger(engine::Object& root) {
  auto& canvasObject = root.AddChild("Guidance Canvas");
  canvasObject.Add<engine::Canvas>().sortOrder = kGuidanceCanvasOrder;
  Node canvas(canvasObject);
  Node stage = canvas.Child("Guidance").Fill();
  auto& guide = stage.Add<TutorialTrigger>();

  stage.Child("Indicator", [&](Node holder) {
    holder.Centre(kRing, kRing);
    holder.Child("Circle", [&](Node n) {
      n.Fill().Picture("guide-ring", &guide.indicatorCircle);
      auto& ring = *guide.indicatorCircle;
      ring.raycastTarget = false;
      // Sliced at its middle: each quarter of the picture is a quarter of the round ring, so the
      // ring drawn long about a wide target has half circles for its ends.
      if (const auto& picture = ring.sprite; picture && picture->border.y > 0)
        ring.pixelsPerUnitMultiplier = picture->border.y * engine::Canvas::kReferencePixelsPerUnit /
                                       picture->pixelsPerUnit / (kRing / 2);
    });
  });
  stage.Child("Finger", [&](Node n) {
    n.Centre(kFinger, kFinger);
    n.Rect().SetAnchoredPosition(kFingerRest);
    auto& finger = n.Add<engine::SkeletonGraphic>();
    finger.skeleton.SetData(engine::AssetCache::LoadSkeleton("finger"));
    if (auto* state = finger.State()) state->SetAnimation(0, "PointUp", true);
    finger.raycastTarget = false;
    guide.indicatorFinger = &finger;
    // The kit's "hint-finger" about its fingertip, as it bobs while pointing up.
    guide.fingerDrawnMin = {-44, -186};
    guide.fingerDrawnMax = {80, 10};
  });
  return guide;
}

}  // namespace scenes
