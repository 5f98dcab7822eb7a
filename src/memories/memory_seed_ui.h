// One seed of the memory tree's grid: a button that shows a memory as its rarity's seed, or as an
// empty seed while it is not owned, with its short number (or a lock), its new-mark and, on a
// key memory waiting to be dispelled, the mark with the item that dispels it. Seeds are pooled
// across scenes ("Memory Seeds") and shown again for another memory on every load of the grid.
#pragma once

#include "data/records/memory_data.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "memories/memory_photo_ui.h"

#include <array>
#include <memory>

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class MemorySeedUI : public engine::Component {
 public:
  using OnSeedClickedEvent = engine::Action;

  // ---- set in the seed's template ----
  engine::Weak<engine::Button> seedButton;  // its click runs OnSeedClicked
  engine::Weak<engine::Image> travelImage;
  engine::Weak<engine::Object> dispelMark;
  engine::Weak<engine::Image> dispelItem;
  engine::Weak<engine::Object> newMark;
  engine::Weak<engine::Text> idText;
  engine::Weak<engine::Text> lockedText;
  engine::Color lockedIDColor, unlockedIDColor;
  engine::Color darkLockedIDColor, darkUnlockedIDColor;
  engine::Color earthLockedIDColor, earthUnlockedIDColor;
  engine::SpriteRef emptySeedSprite, darkEmptySeedSprite;
  // Each rarity's seed at rest, highlighted, pressed and disabled; R has a China-edition set.
  engine::SpriteRef normalSeedNormalSprite, normalSeedHighlightedSprite, normalSeedPressedSprite,
      normalSeedDisabledSprite;
  engine::SpriteRef rareSeedNormalSprite, rareSeedHighlightedSprite, rareSeedPressedSprite,
      rareSeedDisabledSprite;
  engine::SpriteRef rareSeedNormalSpriteSC, rareSeedHighlightedSpriteSC, rareSeedPressedSpriteSC,
      rareSeedDisabledSpriteSC;
  engine::SpriteRef superRareSeedNormalSprite, superRareSeedHighlightedSprite, superRareSeedPressedSprite,
      superRareSeedDisabledSprite;
  engine::SpriteRef ssrSeedNormalSprite, ssrSeedHighlightedSprite, ssrSeedPressedSprite,
      ssrSeedDisabledSprite;

  // ---- state ----
  OnSeedClickedEvent onSeedClickedEvent = [] {};
  // The seed's link of the photo chain, made with the seed and reused for every memory it shows.
  std::shared_ptr<MemoryPhotoUI::MemoryPhoto> attachedMemoryData =
      std::make_shared<MemoryPhotoUI::MemoryPhoto>();

  // Shows the memory and sets the seed's link; `last` and `next` may be none.
  void SetupWithData(const Aerivale::MemoryData::Ref& data, std::shared_ptr<MemoryPhotoUI::MemoryPhoto> last,
                     std::shared_ptr<MemoryPhotoUI::MemoryPhoto> next);
  // The look of a memory not owned; a tap still opens its locked photo.
  void SetAsEmpty();
  // The look of an owned memory of that rarity.
  void ChangeSeedImageByRarity(Aerivale::MemoryData::Rarity rarity);
  void OnSeedClicked();
  void SetOnClickEvent(OnSeedClickedEvent eve);

 private:
  // The four looks of a rarity's seed: at rest, highlighted, pressed, disabled.
  std::array<const engine::SpriteRef*, 4> SpritesOf(Aerivale::MemoryData::Rarity rarity) const;
  engine::Color IdColour(bool owned) const;
};
