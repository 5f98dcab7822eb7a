/*
 * Runs the three pickers in which a journey's dandelion, crystal and equipment are chosen. Each
 * picker keeps a draft: a click on a tile changes only the draft and calls UpdateView, which
 * redraws the tiles from it and from what the save owns. Confirm alone carries the draft over to
 * the preparation window and the save, then has that window redraw. The set-up in OnStart waits
 * for loading to end, because it builds or binds the tiles from the data tables.
 */
#include "journeys/preparation_pickers.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/item_description.h"
#include "home/main_ui.h"
#include "journeys/preparation_window.h"
#include "ui/localisation/localization_manager.h"

#include <cmath>

using Aerivale::CrystalData;
using Aerivale::EquipmentData;
using Aerivale::GameSave;
using Aerivale::ItemData;
using Aerivale::PreparationData;

namespace {

// A dandelion tile that waits to be chosen breathes: 6% in 1.6 s.
constexpr float kPulseScale = 0.06f;
constexpr float kPulsePeriod = 1.6f;
// Equipment headers hold their tiles two to a column.
constexpr float kColumnWidth = 300, kOneRow = 330, kTwoRows = 630;

engine::Routine WaitForLoad() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
}

void ChangeFont(engine::Text* text) {
  if (auto* manager = LocalizationManager::Instance(); manager && text)
    manager->ChangeFontAndLineSpacing(text);
}

engine::SpriteRef ItemSprite(const std::string& id) {
  return engine::AssetCache::LoadResourceSprite("Sprites/Items/" + id);
}

void SetButtonPicture(engine::Button* button, const engine::SpriteRef& sprite) {
  if (!button) return;
  if (auto* image = button->GetObject().Get<engine::Image>()) image->sprite = sprite;
}

// A companion leaves with its "out" animation and is gone a second later.
void SendCompanionAway(MainUI& hub) {
  auto* animal = hub.currentAnimal.Get();
  if (!animal) return;
  if (auto* state = animal->State()) state->SetAnimation(0, "out", false);
  engine::Object& object = animal->GetObject();
  // The timer belongs to the hub, so closing the picker does not concern it. It holds the figure
  // weakly and does nothing if the figure is gone before the second is over. The hub's
  // currentAnimal is left as it was, so callers reset it themselves.
  hub.Invoke("CompanionLeaves", 1.0, [target = engine::Weak<engine::Object>(&object)] {
    if (target) engine::Destroy(target.Get());
  });
}

}  // namespace

// ---- the tiles
// ----------------------------------------------------------------------------------------------------

namespace Aerivale {

void DandelionChoice::SetData(ChooseDandelionWindow& window, PreparationData::Ref row) {
  fromWindow = &window;
  data = std::move(row);
}

void DandelionChoice::SetView(bool unlocked, bool dandelionEnough, const std::string& amountText) {
  unlocked_ = unlocked;
  if (auto* button = dandelionButton.Get()) {
    // A locked tile shows the lock. An unlocked one that costs more than the player has shows its
    // price, but stays grey and cannot be pressed.
    const bool usable = unlocked && dandelionEnough;
    button->interactable = usable;
    if (auto* image = button->GetObject().Get<engine::Image>()) image->material = usable ? nullptr : grayMat;
    // SetView runs on every refresh, so the old listener has to go first, or one press would be
    // handled several times.
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [this] {
      auto* window = fromWindow.Get();
      // Pressing the chosen dandelion again changes nothing; a crystal or a piece of equipment is
      // put back by a second press.
      if (!window || window->preparationDandelion == data) return;
      window->preparationDandelion = data;
      window->UpdateView();
    });
  }
  if (showLocked) showLocked->SetActive(!unlocked);
  if (showNeedDandelion) showNeedDandelion->SetActive(unlocked);
  if (auto* amount = needDandelionAmount.Get()) amount->text = amountText;
}

void DandelionChoice::SetSelected(bool selected) {
  if (border) border->SetActive(selected);
  if (selected) {
    pulsing_ = false;
    // The pulse may stop at any point of its swing, so the scale is put back to 1, or the chosen
    // tile would stay slightly enlarged.
    GetTransform().SetLocalScale(glm::vec3(1));
  } else if (unlocked_) {
    pulsing_ = true;
  }
}

void DandelionChoice::Update() {
  if (!pulsing_) return;
  pulseTime_ += engine::Time::DeltaTime();
  // The wave runs from 0 to 1 and back without a jump: the scale is 1 at the start, 1.06 after 0.8
  // s and 1 again after 1.6 s.
  const float wave = 0.5f - 0.5f * std::cos(pulseTime_ * 2 * 3.14159265f / kPulsePeriod);
  GetTransform().SetLocalScale(glm::vec3(1 + kPulseScale * wave, 1 + kPulseScale * wave, 1));
}

void CrystalChoice::SetData(ChooseCrystalWindow& window, CrystalData::Ref row) {
  fromWindow = &window;
  data = std::move(row);
}

void CrystalChoice::SetView(engine::SpriteRef icon, int32_t ownAmount) {
  if (auto* image = crystalIcon.Get()) image->sprite = std::move(icon);
  SetAmountText(ownAmount);
}

void CrystalChoice::SetAmountText(int32_t ownAmount) {
  if (auto* text = ownAmountText.Get())
    text->text = LocalizationManager::GetValue("Owned_Text") + ": " + std::to_string(ownAmount);
}

void CrystalChoice::SetOnClick(engine::Action action) {
  if (auto* button = crystalButton.Get()) {
    // The crystal tiles are handed to other crystals as the owned list changes, so a new action
    // replaces the old one and is not added to it.
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [action = std::move(action)] { action(); });
  }
}

void CrystalChoice::SetSelected(bool selected) {
  SetButtonPicture(crystalButton.Get(), selected ? pressedSprite : normalSprite);
}

void EquipmentChoice::SetData(ChooseEquipmentWindow& window, EquipmentData::Ref row) {
  fromWindow = &window;
  data = std::move(row);
}

void EquipmentChoice::SetView(engine::SpriteRef icon) {
  if (auto* image = equipmentIcon.Get()) image->sprite = std::move(icon);
  if (auto* button = equipmentButton.Get()) button->onClick.RemoveAllListeners();
}

void EquipmentChoice::SetOnClick(engine::Action action) {
  if (auto* button = equipmentButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [action = std::move(action)] { action(); });
  }
}

void EquipmentChoice::SetSelected(bool selected) {
  SetButtonPicture(equipmentButton.Get(), selected ? pressedSprite : normalSprite);
}

// A third picture marks an item that sits in a slot other than the one being filled.
void EquipmentChoice::SetSubSelected() { SetButtonPicture(equipmentButton.Get(), subPressedSprite); }

void ChoiceBookmark::SetLabel(const std::string& text) {
  ChangeFont(label.Get());
  if (auto* l = label.Get()) l->text = text;
}

}  // namespace Aerivale

// ---- the dandelion picker
// ---------------------------------------------------------------------------------------

engine::Routine ChooseDandelionWindow::OnStart() {
  co_await WaitForLoad();
  dandelion = PreparationData::GetAllDandelionOptions();
  // Tiles and options are paired by position, and whichever list is longer has its rest left
  // alone.
  for (size_t i = 0; i < dandelionChoices.size() && i < dandelion.size(); ++i) {
    if (auto* tile = dandelionChoices[i].Get()) tile->SetData(*this, dandelion[i]);
  }
  if (auto* button = confirmButton.Get()) button->onClick.Add(*this, [this] { Confirm(); });
}

void ChooseDandelionWindow::OpenWithSetDandelionSlot(PreparationData::Ref selection) {
  preparationDandelion = std::move(selection);
  // Opened without a selection, the picker proposes the first option if the player can pay for it;
  // owning exactly the required amount is enough. The proposal is only a draft until Confirm.
  if (!preparationDandelion && GameSave::currentSave) {
    const auto options = PreparationData::GetAllDandelionOptions();
    if (!options.empty() && GameSave::currentSave->ownDandelion >= options.front()->requireAmount)
      preparationDandelion = options.front();
  }
  OpenWindow();
  UpdateView();
}

void ChooseDandelionWindow::UpdateView() {
  const auto save = GameSave::currentSave;
  if (!save) return;
  ChangeFont(descriptionText.Get());
  if (auto* text = descriptionText.Get())
    text->text = preparationDandelion ? LocalizationManager::GetValue(preparationDandelion->description) : "";
  // The tiles bind to the options once the set-up has run; before, they are bound here.
  if (dandelion.empty()) dandelion = PreparationData::GetAllDandelionOptions();
  for (size_t i = 0; i < dandelionChoices.size(); ++i) {
    auto* tile = dandelionChoices[i].Get();
    if (!tile) continue;
    // Only a tile without a row is bound here, so a tile keeps the option it first received.
    if (i < dandelion.size() && !tile->data) tile->SetData(*this, dandelion[i]);
    // The check for a row matters when nothing is chosen: an unbound tile would equal the null
    // selection and show as chosen.
    tile->SetSelected(tile->data && tile->data == preparationDandelion);
  }
  for (size_t i = 0; i < dandelionChoices.size() && i < dandelion.size(); ++i) {
    if (auto* tile = dandelionChoices[i].Get()) {
      const auto& option = dandelion[i];
      tile->SetView(save->IsDandelionSlotUnlocked(*option), save->ownDandelion >= option->requireAmount,
                    "x" + std::to_string(option->requireAmount));
    }
  }
}

void ChooseDandelionWindow::Confirm() {
  if (auto* window = preparationWindow.Get()) window->usingDandelion = preparationDandelion;
  if (preparationDandelion && GameSave::currentSave)
    GameSave::currentSave->preparedDandelion = preparationDandelion->ID;
  // The window redraws from its own usingDandelion, so that has to be set before this call.
  if (auto* window = preparationWindow.Get()) window->UpdateView();
  CloseWindow();
}

// ---- the crystal picker
// -----------------------------------------------------------------------------------------

engine::Routine ChooseCrystalWindow::OnStart() {
  co_await WaitForLoad();
  if (auto* parent = crystalChoicesParent.Get(); parent && crystalTemplate) {
    // One hidden tile is made for each crystal in the table, and UpdateView fills them from the
    // front with the owned ones. With 12 crystals in the table and 3 owned, tiles 0 to 2 show and
    // the other 9 stay hidden.
    for (size_t i = 0; i < CrystalData::crystalList.size(); ++i) {
      auto& tile = crystalTemplate(*parent);
      tile.GetObject().SetActive(false);
      crystalChoices.emplace_back(&tile);
    }
  }
  if (auto* button = confirmButton.Get()) button->onClick.Add(*this, [this] { Confirm(); });
}

void ChooseCrystalWindow::OpenWithSetCrystal(CrystalData::Ref selection) {
  preparationCrystal = std::move(selection);
  OpenWindow();
  UpdateView();
}

void ChooseCrystalWindow::UpdateView() {
  const auto save = GameSave::currentSave;
  if (!save) return;
  ChangeFont(descriptionText.Get());
  if (auto* text = descriptionText.Get())
    text->text = preparationCrystal ? DescribeItem(*preparationCrystal) : "";
  ownCrystals = save->GetOwnCrystalsData();
  for (size_t i = 0; i < crystalChoices.size(); ++i) {
    auto* tile = crystalChoices[i].Get();
    if (!tile) continue;
    if (i >= ownCrystals.size()) {
      tile->GetObject().SetActive(false);
      continue;
    }
    tile->GetObject().SetActive(true);
    const CrystalData::Ref crystal = ownCrystals[i];
    // A tile has no crystal of its own: its row is set on each refresh, as a crystal's place in
    // the owned list can shift.
    tile->SetData(*this, crystal);
    // Relies on GetOwnCrystalsData naming only crystals for which the save has an item entry.
    tile->SetView(ItemSprite(crystal->ID), save->FindItem(crystal->ID)->amount);
    tile->SetOnClick([this, crystal] {
      // A second press on the chosen crystal clears the selection. The handler holds its own
      // reference to the crystal because ownCrystals is refilled on each refresh.
      preparationCrystal = preparationCrystal == crystal ? nullptr : crystal;
      UpdateView();
    });
  }
  // Runs after the loop above, because the comparison needs the rows that loop has just given to
  // the tiles.
  for (auto& tile : crystalChoices) {
    if (tile) tile->SetSelected(tile->data && tile->data == preparationCrystal);
  }
}

void ChooseCrystalWindow::Confirm() {
  if (auto* window = preparationWindow.Get()) window->usingCrystal = preparationCrystal;
  // Written even when nothing is chosen, so that a cleared selection replaces the crystal prepared
  // earlier.
  if (GameSave::currentSave)
    GameSave::currentSave->preparedCrystal = preparationCrystal ? preparationCrystal->ID : std::string();
  if (auto* window = preparationWindow.Get()) window->UpdateView();
  CloseWindow();
}

// ---- the equipment picker
// ---------------------------------------------------------------------------------------

engine::Routine ChooseEquipmentWindow::OnStart() {
  co_await WaitForLoad();
  onWindowOpenAlways = [this] {
    // The draft is brought in line with the preparation window before UpdateView draws from it; in
    // the other order the tiles would show the picks of the last visit.
    RestoreSelected();
    if (auto* scroll = equipmentChoicesParent.Get()) scroll->SetHorizontalNormalizedPosition(0);
    UpdateView();
  };
  preparationEquipment = {};
  bookmarks.clear();
  auto* scroll = equipmentChoicesParent.Get();
  engine::Object* parent = scroll ? scroll->content.Get() : nullptr;
  if (parent && equipmentTemplate && bookmarkTemplate) {
    for (const auto& [id, row] : EquipmentData::equipmentList) {
      // A type's header is made when its first item turns up, and later items find it in the map.
      // The tiles are created under their header, so a hidden header hides them as well.
      auto& header = bookmarks[row->type];
      if (!header) {
        auto& created = bookmarkTemplate(*parent);
        created.SetLabel(LocalizationManager::GetValue(ItemTypeName(row->type)));
        created.GetObject().SetActive(false);
        header = &created;
      }
      auto& tile = equipmentTemplate(header->GetObject());
      tile.SetData(*this, row);
      tile.GetObject().SetActive(false);
      equipmentChoices.emplace_back(&tile);
    }
  }
  if (auto* button = confirmButton.Get()) button->onClick.Add(*this, [this] { Confirm(); });
}

void ChooseEquipmentWindow::OpenWithSetEquipment(EquipmentData::Ref selection, int index) {
  // An index out of range is moved to the nearest slot, -1 to slot 0 for instance, because
  // slotIndex is used unchecked as an array index from here on.
  slotIndex = std::clamp(index, 0, kSlots - 1);
  preparationEquipment[static_cast<size_t>(slotIndex)] = std::move(selection);
  // The slot and its item are set before opening, since the hook that runs on opening already
  // reads them.
  OpenWindow();
}

void ChooseEquipmentWindow::RestoreSelected() {
  auto* window = preparationWindow.Get();
  if (!window) return;
  for (auto& tile : equipmentChoices) {
    if (!tile || !tile->data) continue;
    bool found = false;
    // What the preparation window uses wins over the draft. If slot 0 of the draft holds an
    // unconfirmed item A while the window uses B there, the tile of B writes B into the slot and
    // the tile of A clears A from it, with the same result in either order.
    for (size_t j = 0; j < kSlots; ++j) {
      if (window->usingEquipment[j] == tile->data) {
        preparationEquipment[j] = tile->data;
        found = true;
      }
    }
    if (!found) {
      for (auto& slot : preparationEquipment) {
        if (slot == tile->data) slot = nullptr;
      }
      tile->SetSelected(false);
    }
  }
}

void ChooseEquipmentWindow::UpdateView() {
  const auto save = GameSave::currentSave;
  if (!save) return;
  // Everything is hidden first, and the loop below shows only the owned items and the headers they
  // need, so a type of which nothing is owned leaves no empty header.
  for (auto& [type, header] : bookmarks) {
    if (!header) continue;
    header->SetLabel(LocalizationManager::GetValue(ItemTypeName(type)));
    header->GetObject().SetActive(false);
  }
  for (auto& tile : equipmentChoices) {
    if (tile) tile->GetObject().SetActive(false);
  }
  ownEquipment = save->GetOwnEquipmentData();

  auto kind = ItemData::Type::None;
  int count = 0;
  for (auto& tile : equipmentChoices) {
    if (!tile || !tile->data) continue;
    const EquipmentData::Ref item = tile->data;
    if (std::find(ownEquipment.begin(), ownEquipment.end(), item->ID) == ownEquipment.end()) continue;
    auto& header = bookmarks[item->type];
    // The count restarts whenever the type changes, so the tiles of one type must follow each
    // other in equipmentChoices. If they were scattered, a header would be sized for its last run
    // of tiles only.
    if (item->type != kind) {
      kind = item->type;
      if (header) header->GetObject().SetActive(true);
      count = 0;
    }
    count += 1;
    if (kind != ItemData::Type::None && header) {
      auto* element = header->GetObject().Get<engine::LayoutElement>();
      if (!element) element = &header->GetObject().Add<engine::LayoutElement>();
      // Resized with each tile, so the last one decides. One item gives 300 by 330; five give
      // three columns, 900 by 630.
      element->preferredWidth = std::ceil(static_cast<float>(count) * 0.5f) * kColumnWidth;
      element->preferredHeight = count < 2 ? kOneRow : kTwoRows;
    }
    tile->GetObject().SetActive(true);
    tile->SetView(ItemSprite(item->ID));
    // Must come after SetView, which removes the tile's listeners.
    tile->SetOnClick([this, item] { Click(item); });
  }

  // The description starts empty and is filled below only if the active slot holds an item that
  // has a tile.
  SetDescription(nullptr);
  for (auto& tile : equipmentChoices) {
    if (!tile) continue;
    for (size_t j = 0; j < kSlots; ++j) {
      // A slot that does not match gives the tile the normal picture for now, and a match in a
      // later slot replaces it. An item in slot 1 while slot 0 is active is thus first drawn
      // normal and then sub-selected; the break keeps further slots from undoing that.
      if (preparationEquipment[j] != tile->data) {
        tile->SetSelected(false);
        continue;
      }
      if (static_cast<int>(j) == slotIndex) {
        tile->SetSelected(true);
        SetDescription(tile->data);
      } else {
        tile->SetSubSelected();
      }
      break;
    }
  }
}

void ChooseEquipmentWindow::SetDescription(const EquipmentData::Ref& choice) {
  ChangeFont(descriptionText.Get());
  if (auto* text = descriptionText.Get()) text->text = choice ? DescribeItem(*choice) : "";
}

void ChooseEquipmentWindow::Click(const EquipmentData::Ref& item) {
  bool matched = false;
  // The first slot that holds this item or one of its type decides. The same item is taken out,
  // and another of its type is swapped, so a click never adds a second item of a type. With type X
  // in slot 0, a different X item goes to slot 0 even while slot 1 is active.
  for (size_t j = 0; j < kSlots && !matched; ++j) {
    auto& slot = preparationEquipment[j];
    if (!slot) continue;
    if (slot == item) {
      slot = nullptr;
      matched = true;
    } else if (slot->type == item->type) {
      slot = item;
      matched = true;
    }
    if (matched) {
      SetDescription(slot);
      // The slot that changed becomes the active one, also when it has just been emptied.
      // UpdateView chooses the highlight and the description by it, and the next item of a new
      // type goes there.
      slotIndex = static_cast<int>(j);
    }
  }
  if (!matched) {
    // No slot holds this type, so the item goes into the active slot and replaces whatever was
    // there.
    preparationEquipment[static_cast<size_t>(slotIndex)] = item;
    SetDescription(item);
  }
  // This gives the tiles new click handlers, and item may refer into the one being replaced, so it
  // is not read after this call.
  UpdateView();
}

void ChooseEquipmentWindow::Confirm() {
  auto* window = preparationWindow.Get();
  const auto save = GameSave::currentSave;
  auto* hub = MainUI::Instance();
  // Rebuilt from nothing with one entry for each slot, empty ones included, so that an entry's
  // position remains its slot number.
  if (save) save->equipment.clear();
  bool animalHandled = false;
  for (size_t i = 0; i < kSlots; ++i) {
    const EquipmentData::Ref& item = preparationEquipment[i];
    if (window) window->usingEquipment[i] = item;
    // Has to come before the companion is dealt with below, because the hub finds out from the
    // save which one to place.
    if (save) save->equipment.push_back(item ? Aerivale::NullableText(item->ID) : std::nullopt);
    if (item && item->type == ItemData::Type::AnimalEquipment) {
      if (hub) {
        auto* shown = hub->currentAnimal.Get();
        // The figure shown is recognised by the item's id within its object's name. If it is the
        // same companion, it stays and no entrance is played.
        const bool same = shown && shown->GetObject().name.find(item->ID) != std::string::npos;
        if (!same) {
          SendCompanionAway(*hub);
          // The old figure stays in the scene for another second while it leaves, so the hub has
          // to let go of it before the new one takes its place.
          hub->currentAnimal.Reset();
          // The companion's figure comes from the template package of the visitors; the hub
          // places the one the save names.
          hub->InstantiateAnimalIfAny();
          hub->PlayAudio("GiveGiftToGuardian");
          // A newly packed companion hops in beside the portal before it idles there.
          if (auto* state = hub->currentAnimal ? hub->currentAnimal->State() : nullptr) {
            state->SetAnimation(0, "in", false);
            state->AddAnimation(0, "loop", true);
          }
        }
      }
      // Keeps the slots after this one from sending away the companion just settled.
      animalHandled = true;
    } else if (!animalHandled && hub) {
      // With no companion packed, the first slot sends the figure away, and the following ones
      // find none and do nothing.
      SendCompanionAway(*hub);
      hub->currentAnimal.Reset();
    }
  }
  // Comes after the loop, so that the window redraws with all its slots filled in.
  if (window) window->UpdateView();
  CloseWindow();
}
