/*
 * Taps sent at screen points must reach the collider under the matching world point, and the
 * fixture counts what its box hears. Each test changes what lies over that box: nothing, a widget
 * that blocks the pointer, or a polygon drawn in front. A press picks its collider, and a tap
 * follows only if the release finds the same one, separately for each pointer.
 */
#include "engine/graphics/collider.h"
#include "graphics_test_support.h"

namespace {

class WorldTaps : public graphics_test::DrawingTest {
 protected:
  // The box spans x from 0.5 to 1.5 and y from -0.5 to 0.5.
  WorldTaps() {
    auto& object = scene().AddRoot("Portal");
    object.transform.SetLocalPosition({1, 0, 0});
    box = &object.Add<engine::BoxCollider2D>();
    box->size = {1, 1};
    box->pressed.Add(owner, [this](engine::PointerInfo) { ++presses; });
    box->released.Add(owner, [this](engine::PointerInfo) { ++releases; });
    box->tapped.Add(owner, [this](engine::PointerInfo info) {
      ++taps;
      tapWorld = info.world;
    });
  }
  // The query is shared by all tests, and one of them sets a lambda that refers to its own local
  // variable, so it must not outlive that test.
  ~WorldTaps() override { engine::Taps::SetPointerBlockedQuery({}); }

  engine::Owner owner;
  engine::BoxCollider2D* box = nullptr;
  int presses = 0, releases = 0, taps = 0;
  glm::vec2 tapWorld{0, 0};
};

TEST_F(WorldTaps, ATapOnABoxColliderFiresTapped) {
  Tap(ScreenOf({1.2f, 0.3f, 0}));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(taps, 1);
  EXPECT_NEAR(tapWorld.x, 1.2f, 0.01f);
  EXPECT_NEAR(tapWorld.y, 0.3f, 0.01f);
  Tap(ScreenOf({-1, 0, 0}));
  EXPECT_EQ(taps, 1) << "beside the box";
}

TEST_F(WorldTaps, APressThatMovesOffAndReleasesElsewhereDoesNotTap) {
  Press(ScreenOf({1, 0, 0}));
  Drag(ScreenOf({-1, 0, 0}));
  Release();
  EXPECT_EQ(presses, 1);
  // The box that took the press hears its release even though the pointer is now at x = -1.
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(taps, 0);
}

TEST_F(WorldTaps, APressAWidgetTookNeverTapsWhatItUncovers) {
  bool overWidget = true;
  engine::Taps::SetPointerBlockedQuery([&](int) { return overWidget; });
  Tap(ScreenOf({1, 0, 0}));
  EXPECT_EQ(presses + taps, 0);
  // The press begins on the widget, which then goes away before the release.
  Press(ScreenOf({1, 0, 0}));
  // The query no longer blocks the release, yet the box hears nothing, because it never took the
  // press.
  overWidget = false;
  Release();
  EXPECT_EQ(presses + releases + taps, 0);
  Tap(ScreenOf({1, 0, 0}));
  EXPECT_EQ(taps, 1);
}

TEST_F(WorldTaps, TheTopmostColliderTakesThePressAndEachPointerIsItsOwn) {
  auto& front = scene().AddRoot("Visitor");
  front.transform.SetLocalPosition({1, 0, 0});
  auto& poly = front.Add<engine::PolygonCollider2D>();
  poly.points = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0, 0.3f}};
  auto& sprite = front.Add<engine::SpriteRenderer>();
  sprite.sortingLayer = 2;
  int frontTaps = 0;
  poly.tapped.Add(owner, [&](engine::PointerInfo) { ++frontTaps; });
  auto hits = engine::Physics2D::OverlapPoint({1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], &poly);
  EXPECT_TRUE(engine::Physics2D::OverlapPoint({1, 0}, ~1u).empty()) << "layer 0 masked out";

  Tap(ScreenOf({1, 0, 0}));
  EXPECT_EQ(frontTaps, 1);
  EXPECT_EQ(taps, 0);
  // Two fingers at once: the second on the box only; releasing the first does not tap the box.
  Press(ScreenOf({1, 0, 0}), 0);
  // (1.4, 0.4) lies in the box but outside the triangle, which reaches only x = 1.3 and y = 0.3.
  Press(ScreenOf({1.4f, 0.4f, 0}), 1);
  Release(0);
  EXPECT_EQ(taps, 0);
  Release(1);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(frontTaps, 2);
}

}  // namespace
