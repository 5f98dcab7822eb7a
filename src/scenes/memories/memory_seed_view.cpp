/*
 * Supplies the function that makes one more pooled memory seed. It adds a cell under the parking
 * object, and Build fills that cell with the button, its marks and two captions, then gives
 * MemorySeedUI the pictures and inks to choose from. No particular memory is set here, so a fresh
 * seed looks empty.
 */
#include "scenes/memories/memory_seed_view.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "memories/memory_seed_ui.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

using M = SeedMetrics;

// The paper window in the seed's belly, where the memory's icon shows: its middle lies this far
// below the seed picture's middle.
constexpr float kWindowDrop = 34;
constexpr float kIconWidth = 88, kIconHeight = 50;
constexpr float kNumberHeight = 40;

// The numbers' inks: owned memories in the branch's deep colour, others quieter.
constexpr engine::Color kOwnedInk = Palette::ink;
constexpr engine::Color kLockedInk{0x67 / 255.f, 0x5a / 255.f, 0x84 / 255.f, 0.55f};
constexpr engine::Color kDarkOwnedInk = Palette::paper;
constexpr engine::Color kDarkLockedInk{0xaa / 255.f, 0xa4 / 255.f, 0xd8 / 255.f, 0.7f};
constexpr engine::Color kEarthOwnedInk{0x54 / 255.f, 0x44 / 255.f, 0x6a / 255.f, 1};
constexpr engine::Color kEarthLockedInk{0x7d / 255.f, 0x58 / 255.f, 0x6c / 255.f, 0.6f};

// A touch screen shows no hover, and the press scale answers a press: one picture serves a
// rarity's four looks.
void Seed(const char* name, engine::SpriteRef& normal, engine::SpriteRef& highlighted,
          engine::SpriteRef& pressed, engine::SpriteRef& disabled) {
  // The picture is fetched once and the four references share it.
  normal = highlighted = pressed = disabled = Kit::Picture(name);
}

void Build(Node cell) {
  // The cell is added as a plain object, so it gets a rect before it is given a size.
  cell.Object().transform.MakeRect();
  cell.Size(M::cellWidth, M::cellHeight);
  // The component sits on the child, not on the cell the pool hands out. The captions belong to
  // the cell, so the button's press scale leaves them still.
  auto& seed = cell.Child("Seed").Object().Add<MemorySeedUI>();
  Node button(seed.GetObject());
  // The seed takes the top 196 of the cell's 246 units; the 50 left below hold the captions, 40
  // high.
  button.Pin({0.5f, 1}, M::seedWidth, M::seedHeight).Picture("seed-empty").Button(&seed.seedButton);
  seed.seedButton->transition = engine::Transition::SpriteSwap;
  // Wired once, when the object is made, so reusing a seed adds no second handler.
  seed.seedButton->onClick.AddInScene(seed, [&seed] { seed.OnSeedClicked(); });
  button.Child("Icon", [&](Node n) {
    n.Centre(kIconWidth, kIconHeight).Rect().SetAnchoredPosition({0, -kWindowDrop});
    auto& icon = n.Add<engine::Image>();
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    seed.travelImage = &icon;
  });
  button.Child("New", [&](Node n) {
    n.Pin({1, 1}, 32, 32, {-22, -40}).Picture("badge-new");
    n.NoHits();
    seed.newMark = &n.Object();
  });
  button.Child("Dispel", [&](Node mark) {
    mark.Pin({0, 0}, 68, 68, {0, 4}).Picture("seed-dispel-mark");
    mark.NoHits();
    seed.dispelMark = &mark.Object();
    mark.Child("Item", [&](Node n) {
      n.Centre(40, 40).Picture("seed-dispel-mark", &seed.dispelItem);
      // Has to follow Picture, which fills the handle.
      seed.dispelItem->preserveAspect = true;
      n.NoHits();
    });
  });
  const TextLook number{Kit::Bold(), Type::badge, kOwnedInk, engine::HorizontalAlign::Centre, false};
  cell.Child("Number",
             [&](Node n) { n.Pin({0.5f, 0}, M::cellWidth, kNumberHeight).Label(number, &seed.idText); });
  // Shares the number's strip exactly, so the two texts would overlap if both showed.
  cell.Child("Locked", [&](Node n) {
    n.Pin({0.5f, 0}, M::cellWidth, kNumberHeight).Label(number, &seed.lockedText, "? ? ?");
    // The shared look carries the owned ink, so the locked one is set over it.
    seed.lockedText->color = kLockedInk;
  });

  // Three pairs of inks, for the default, dark and earth looks.
  seed.lockedIDColor = kLockedInk;
  seed.unlockedIDColor = kOwnedInk;
  seed.darkLockedIDColor = kDarkLockedInk;
  seed.darkUnlockedIDColor = kDarkOwnedInk;
  seed.earthLockedIDColor = kEarthLockedInk;
  seed.earthUnlockedIDColor = kEarthOwnedInk;
  seed.emptySeedSprite = Kit::Picture("seed-empty");
  seed.darkEmptySeedSprite = Kit::Picture("seed-empty-dark");
  Seed("seed-n", seed.normalSeedNormalSprite, seed.normalSeedHighlightedSprite, seed.normalSeedPressedSprite,
       seed.normalSeedDisabledSprite);
  Seed("seed-r", seed.rareSeedNormalSprite, seed.rareSeedHighlightedSprite, seed.rareSeedPressedSprite,
       seed.rareSeedDisabledSprite);
  // The rare seed alone has a second set of pictures.
  Seed("seed-r-sc", seed.rareSeedNormalSpriteSC, seed.rareSeedHighlightedSpriteSC,
       seed.rareSeedPressedSpriteSC, seed.rareSeedDisabledSpriteSC);
  Seed("seed-sr", seed.superRareSeedNormalSprite, seed.superRareSeedHighlightedSprite,
       seed.superRareSeedPressedSprite, seed.superRareSeedDisabledSprite);
  Seed("seed-ssr", seed.ssrSeedNormalSprite, seed.ssrSeedHighlightedSprite, seed.ssrSeedPressedSprite,
       seed.ssrSeedDisabledSprite);
}

}  // namespace

// The function keeps its own weak handle, so it can be called long after this returns.
Tavrin::ObjectPool::CreateObjectDetails MemorySeedTemplate(engine::Weak<engine::Object> parkAt) {
  return [parkAt]() -> Tavrin::PoolEntry {
    // With the parking object gone there is nowhere to put a seed, so the pool gets an empty
    // entry.
    if (!parkAt) return {};
    auto& cell = parkAt->AddChild("Memory Seed");
    Build(Node(cell));
    return cell;
  };
}

}  // namespace scenes
