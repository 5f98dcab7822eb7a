/*
 * Fills a pooled seed button from a memory's data row and the player's save. SetupWithData first
 * stores the row and its neighbours in the seed's shared link, because SetAsEmpty and IdColour
 * read the row back from there rather than taking it as an argument. It then picks the empty or
 * the rarity look, and afterwards corrects the marks those looks set wholesale. Clicks run
 * whatever action was last handed to SetOnClickEvent.
 */
#include "memories/memory_seed_ui.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/asset_cache.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

using Aerivale::GameSave;
using Aerivale::MemoryData;

namespace {

void Show(const engine::Weak<engine::Object>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

// For a Weak<Object> the plain overload above wins; any other widget type lands here and toggles
// the object it sits on.
template <class T>
void Show(const engine::Weak<T>& widget, bool shown) {
  if (auto* w = widget.Get()) w->GetObject().SetActive(shown);
}

}  // namespace

void MemorySeedUI::SetupWithData(const MemoryData::Ref& data,
                                 std::shared_ptr<MemoryPhotoUI::MemoryPhoto> last,
                                 std::shared_ptr<MemoryPhotoUI::MemoryPhoto> next) {
  // The link is rewritten in place, so whoever shares it sees the new memory. With a null row the
  // link is still updated, but the look stays as it was.
  attachedMemoryData->data = data;
  attachedMemoryData->last = std::move(last);
  attachedMemoryData->next = std::move(next);
  if (!data) return;

  auto save = GameSave::currentSave;
  const auto& memory = save ? save->FindMemory(data->memoryID) : Aerivale::Memory::Empty();
  // Memory::Empty() stands for "no record", which is also the result when there is no current
  // save.
  const bool owned = memory != Aerivale::Memory::Empty() || GameSave::unlockAllMemories;

  if (auto* text = idText.Get()) text->text = data->GetShortID();
  // Number and lock exclude each other, and neither depends on ownership: an owned memory failing
  // one of the two conditions still shows the lock.
  const bool numbered = data->UnlockedFromRequirement() && data->UnlockedFromDispel();
  Show(idText, numbered);
  Show(lockedText, !numbered);

  if (!owned) {
    SetAsEmpty();
  } else {
    ChangeSeedImageByRarity(data->rarity);
    // Counted as owned by the developer switch alone, a memory has no record: its picture is
    // still the row's own.
    if (auto* icon = travelImage.Get())
      icon->sprite = memory != Aerivale::Memory::Empty() ? memory->GetIcon()
                                                         : Aerivale::Memory(data->memoryID).GetIcon();
    // Must follow ChangeSeedImageByRarity, which turns the mark on for any owned look. A record
    // with newTag false, or no record at all, turns it off again here.
    Show(newMark, memory != Aerivale::Memory::Empty() && memory->newTag);
  }

  // Must follow SetAsEmpty, which hides this mark; an unowned key memory gets it back here.
  Show(dispelMark, data->IsKeyAndNotDispeled() && data->UnlockedForDrawn());
  // Only a key memory names an item; the others leave the hidden mark's picture alone.
  if (auto* item = dispelItem.Get(); item && !data->keyUnlockRequirements.resourceID.empty())
    item->sprite =
        engine::AssetCache::LoadResourceSprite("Sprites/Items/" + data->keyUnlockRequirements.resourceID);
}

void MemorySeedUI::SetAsEmpty() {
  const auto& data = attachedMemoryData->data;
  const bool dark = data && data->type == MemoryData::Type::Dark;
  const auto& empty = dark ? darkEmptySeedSprite : emptySeedSprite;
  if (auto* button = seedButton.Get()) {
    if (auto* image = button->GetObject().Get<engine::Image>()) image->sprite = empty;
    // The slots are highlighted, pressed, an unused third and disabled, as in
    // ChangeSeedImageByRarity. Clearing the first two drops the previous memory's rarity sprites
    // from a reused seed.
    button->spriteState = {nullptr, nullptr, nullptr, empty};
    button->interactable = true;
  }
  if (auto* text = idText.Get()) text->color = IdColour(false);
  if (auto* text = lockedText.Get()) text->color = IdColour(false);
  Show(travelImage, false);
  Show(newMark, false);
  Show(dispelMark, false);
}

void MemorySeedUI::ChangeSeedImageByRarity(MemoryData::Rarity rarity) {
  const auto [normal, highlighted, pressed, disabled] = SpritesOf(rarity);
  if (auto* button = seedButton.Get()) {
    if (auto* image = button->GetObject().Get<engine::Image>()) image->sprite = *normal;
    button->spriteState = {*highlighted, *pressed, nullptr, *disabled};
    button->interactable = true;
  }
  if (auto* text = idText.Get()) text->color = IdColour(true);
  // The lock keeps the locked colour even on an owned seed.
  if (auto* text = lockedText.Get()) text->color = IdColour(false);
  Show(travelImage, true);
  Show(newMark, true);
}

void MemorySeedUI::OnSeedClicked() {
  // The action may show another memory on this very seed; it runs from a copy.
  auto action = onSeedClickedEvent;
  if (action) action();
}

void MemorySeedUI::SetOnClickEvent(OnSeedClickedEvent eve) { onSeedClickedEvent = std::move(eve); }

void MemorySeedUI::OnDestroy() {
  // The link is shared and can outlive the seed, so it lets go of its neighbours here.
  attachedMemoryData->last.reset();
  attachedMemoryData->next.reset();
}

// The pointers refer to this seed's own sprite fields, so they are valid only while it lives. N,
// and a value outside the enum, falls through to the normal set.
std::array<const engine::SpriteRef*, 4> MemorySeedUI::SpritesOf(MemoryData::Rarity rarity) const {
  switch (rarity) {
    case MemoryData::Rarity::R: {
      auto* manager = GlobalManager::Instance();
      if (manager && manager->forChina)
        return {&rareSeedNormalSpriteSC, &rareSeedHighlightedSpriteSC, &rareSeedPressedSpriteSC,
                &rareSeedDisabledSpriteSC};
      return {&rareSeedNormalSprite, &rareSeedHighlightedSprite, &rareSeedPressedSprite,
              &rareSeedDisabledSprite};
    }
    case MemoryData::Rarity::SR:
      return {&superRareSeedNormalSprite, &superRareSeedHighlightedSprite, &superRareSeedPressedSprite,
              &superRareSeedDisabledSprite};
    case MemoryData::Rarity::SSR:
      return {&ssrSeedNormalSprite, &ssrSeedHighlightedSprite, &ssrSeedPressedSprite, &ssrSeedDisabledSprite};
    case MemoryData::Rarity::N: break;
  }
  return {&normalSeedNormalSprite, &normalSeedHighlightedSprite, &normalSeedPressedSprite,
          &normalSeedDisabledSprite};
}

engine::Color MemorySeedUI::IdColour(bool owned) const {
  // Without a row the Origin colours apply.
  const auto& data = attachedMemoryData->data;
  const auto type = data ? data->type : MemoryData::Type::Origin;
  switch (type) {
    case MemoryData::Type::Dark: return owned ? darkUnlockedIDColor : darkLockedIDColor;
    case MemoryData::Type::Earth: return owned ? earthUnlockedIDColor : earthLockedIDColor;
    case MemoryData::Type::Origin: break;
  }
  return owned ? unlockedIDColor : lockedIDColor;
}
