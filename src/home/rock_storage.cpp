/*
 * Fills the storehouse window with tiles and shows those for what the player owns. OnStart builds
 * a tile for every record in the four item lists, owned or not, and keeps weak references to them;
 * LoadData later switches these tiles on or off and refreshes the amounts instead of building
 * anew. A click goes through Select, which clears the old selection before marking the new one,
 * and a fixed row then shows its own button. The controller for the building decides whether a tap
 * opens the window or starts a notice.
 */
#include "home/rock_storage.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/friend_data.h"
#include "data/records/planet_data.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/core/log.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/island_input.h"
#include "home/main_ui.h"
#include "journeys/preparation_pickers.h"
#include "story/dialog_control.h"
#include "ui/localisation/localization_manager.h"
#include "ui/localisation/localized_text.h"

using Aerivale::CrystalData;
using Aerivale::EquipmentData;
using Aerivale::FriendData;
using Aerivale::GameSave;
using Aerivale::PlanetData;
using Aerivale::PowerUpData;
using Aerivale::SouvenirData;

namespace {

engine::SpriteRef Resource(const std::string& path) { return engine::AssetCache::LoadResourceSprite(path); }

void SetButtonPicture(engine::Button* button, const engine::SpriteRef& sprite) {
  if (!button) return;
  // The picture is looked up on the button's own object; a button without an image there keeps its
  // look.
  if (auto* image = button->GetObject().Get<engine::Image>()) image->sprite = sprite;
}

// Clearing first holds the button to one action; otherwise a second call would leave the old and
// the new one both running on a click.
void ReplaceClick(engine::Component& owner, engine::Button* button, engine::Action action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.Add(owner, [action = std::move(action)] { action(); });
}

void SetShown(const engine::Weak<engine::Object>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

int32_t Owned(const GameSave& save, const std::string& id) { return save.FindItem(id)->amount; }

}  // namespace

// ---- the tiles -----------------------------------------------------------------------------------

namespace Aerivale {

void SouvenirChoice::SetView(engine::SpriteRef picture, const std::string& amount) {
  if (auto* icon = souvenirIcon.Get()) icon->sprite = std::move(picture);
  SetAmountText(amount);
}

void SouvenirChoice::SetAmountText(const std::string& amount) {
  if (auto* text = ownAmountText.Get())
    text->text = LocalizationManager::GetValue("Owned_Text") + " : " + amount;
}

void SouvenirChoice::SetOnClick(engine::Action action) {
  ReplaceClick(*this, souvenirButton.Get(), std::move(action));
}

void SouvenirChoice::SetSelected(bool selected) {
  SetButtonPicture(souvenirButton.Get(), selected ? pressedSprite : normalSprite);
}

void PowerUpChoice::SetView(engine::SpriteRef picture) {
  if (auto* icon = powerUpIcon.Get()) icon->sprite = std::move(picture);
  // This drops the click as well, so SetOnClick has to follow SetView; the other way round the
  // tile would be left without an action.
  if (auto* button = powerUpButton.Get()) button->onClick.RemoveAllListeners();
}

void PowerUpChoice::SetOnClick(engine::Action action) {
  ReplaceClick(*this, powerUpButton.Get(), std::move(action));
}

void PowerUpChoice::SetSelected(bool selected) {
  SetButtonPicture(powerUpButton.Get(), selected ? pressedSprite : normalSprite);
}

// Takes localisation keys, not finished texts: both are looked up here before they reach the
// labels.
void GuideEntry::Set(engine::SpriteRef sprite, const std::string& titleKey, const std::string& textKey) {
  if (auto* image = picture.Get()) image->sprite = std::move(sprite);
  SetLocalizedLabel(title.Get(), LocalizationManager::GetValue(titleKey));
  SetLocalizedLabel(text.Get(), LocalizationManager::GetValue(textKey));
}

}  // namespace Aerivale

// ---- the window ----------------------------------------------------------------------------------

engine::Routine RockStorage::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  ready = false;
  souvenirViews.clear();
  crystalViews.clear();
  equipmentViews.clear();
  powerUpViews.clear();
  // ClearAllSelected leaves the description alone, so the text is emptied separately. Running
  // LoadData here picks up amounts that changed since the tiles were built.
  onWindowOpenAlways = [this] {
    ClearAllSelected();
    LoadData();
    if (auto* text = descriptionText.Get()) text->text.clear();
  };
  auto* parent = objectsParent.Get();
  // The guide entry template is not part of this test, because BuildGuides copes without it by
  // leaving the guide pages unfilled.
  if (!parent || !souvenirTemplate || !crystalTemplate || !equipmentTemplate || !powerUpTemplate) {
    engine::Log::Error("The storehouse has no tiles to build with.");
    // Set on this path too: ready tells that the start-up has ended, not that there are tiles.
    ready = true;
    co_return;
  }
  for (const auto& [id, souvenir] : SouvenirData::souvenirList) {
    auto& tile = souvenirTemplate(*parent);
    tile.SetData(souvenir);
    // The "0" just fills the label until LoadData writes the real amount.
    tile.SetView(Resource("Sprites/Souvenir/" + id), "0");
    // Capturing the tile by reference outlasts this loop step, because it refers to the tile
    // object itself and not to the local name. The record is captured by copy.
    tile.SetOnClick([this, &tile, souvenir] { Select(tile, souvenir->name, souvenir->description); });
    souvenirViews.emplace_back(&tile);
  }
  for (const auto& [id, crystal] : CrystalData::crystalList) {
    auto& tile = crystalTemplate(*parent);
    tile.SetData(crystal);
    tile.SetView(Resource("Sprites/Items/" + id), 0);
    tile.SetOnClick([this, &tile, crystal] { Select(tile, crystal->name, crystal->description); });
    crystalViews.emplace_back(&tile);
  }
  for (const auto& [id, equipment] : EquipmentData::equipmentList) {
    auto& tile = equipmentTemplate(*parent);
    tile.SetData(equipment);
    tile.SetView(Resource("Sprites/Items/" + id));
    tile.SetOnClick([this, &tile, equipment] { Select(tile, equipment->name, equipment->description); });
    equipmentViews.emplace_back(&tile);
  }
  for (const auto& [id, powerUp] : PowerUpData::powerUpList) {
    auto& tile = powerUpTemplate(*parent);
    tile.SetData(powerUp);
    tile.SetView(Resource("Sprites/Items/" + id));
    tile.SetOnClick([this, &tile, powerUp] { Select(tile, powerUp->name, powerUp->description); });
    powerUpViews.emplace_back(&tile);
  }
  BuildGuides();
  // The fixed rows are made from the power-up template but stay out of powerUpViews. They carry no
  // record, so LoadData and ClearAllSelected reach them through their own three references.
  planetGuideChoice =
      &FixedRow("PlanetGuide", "PlanetGuide_Name", "PlanetGuide_Des", showGuideButton.Get(), 0);
  friendGuideChoice =
      &FixedRow("FriendGuide", "FriendGuide_Name", "FriendGuide_Des", showGuideButton.Get(), 1);
  ready = true;
  artAlbumChoice = &FixedRow("Album_Prologue", "ArtAlbum1_Name", "ArtAlbum1_Des", showAlbumButton.Get(), -1);
}

// The guide pages list every planet with its small picture and every visitor with a portrait.
void RockStorage::BuildGuides() {
  if (!guideEntryTemplate) return;
  if (auto* list = planetGuideList.Get())
    for (const auto& [id, planet] : PlanetData::planetList)
      guideEntryTemplate(*list).Set(Resource("Sprites/Planet/" + id + "_Sml"), planet->name,
                                    planet->description);
  auto* manager = GlobalManager::Instance();
  // Without a manager or its bundle the visitors are still listed, with an empty picture.
  const auto portraits = manager ? manager->characterBundle : nullptr;
  if (auto* list = friendGuideList.Get()) {
    for (const auto& [id, visitor] : FriendData::friendList) {
      // The portrait's name is the visitor's id with "_01" added. The text key is built from the
      // id too, while a planet brings its own description key.
      const auto* info = portraits ? portraits->Sprite(id + "_01") : nullptr;
      guideEntryTemplate(*list).Set(info ? engine::AssetCache::SpriteOf(*info) : nullptr, visitor->name,
                                    "FriendGuide_" + id);
    }
  }
}

// A fixed row: its click selects it, describes it and shows its one button; a guide row also
// says which page the guide opens on.
Aerivale::PowerUpChoice& RockStorage::FixedRow(const char* picture, const char* nameKey,
                                               const char* descriptionKey, engine::Object* button,
                                               int guidePage) {
  // Uses the parent and the template unchecked, so it may run only after OnStart has tested both.
  auto& tile = powerUpTemplate(*objectsParent);
  tile.SetView(Resource(std::string("Sprites/Items/") + picture));
  // Held weakly, because the click can come long after this call; SetShown does nothing once the
  // button is gone.
  engine::Weak<engine::Object> shown(button);
  // The two keys are captured as bare pointers, so they must outlive the tile. The string literals
  // passed by OnStart do.
  tile.SetOnClick([this, &tile, nameKey, descriptionKey, shown, guidePage] {
    Select(tile, nameKey, descriptionKey);
    // Must come after Select, whose clearing hides both buttons; in the other order the button
    // would vanish at once.
    SetShown(shown, true);
    // A page of 0 or 1 is remembered for the guide; the album row passes -1 and leaves the last
    // page as it was.
    if (guidePage >= 0) pageIndex = guidePage;
  });
  return tile;
}

// Works for any tile type with SetSelected. The template's body stands here and not in the header,
// so calls from other source files could not instantiate it.
template <class Tile>
void RockStorage::Select(Tile& tile, const std::string& nameKey, const std::string& descriptionKey) {
  ClearAllSelected();
  tile.SetSelected(true);
  Describe(nameKey, descriptionKey);
}

void RockStorage::Describe(const std::string& nameKey, const std::string& descriptionKey) {
  SetLocalizedLabel(descriptionText.Get(), LocalizationManager::GetValue({nameKey, "\n", descriptionKey}));
}

void RockStorage::ClearAllSelected() {
  // A generic lambda, since the four lists hold different tile types. Tiles that no longer exist
  // are skipped.
  auto clear = [](auto& views) {
    for (auto& view : views)
      if (auto* tile = view.Get()) tile->SetSelected(false);
  };
  clear(souvenirViews);
  clear(crystalViews);
  clear(equipmentViews);
  clear(powerUpViews);
  // These references are empty until OnStart has built the rows, hence the test for null.
  for (auto* row : {planetGuideChoice.Get(), friendGuideChoice.Get(), artAlbumChoice.Get()})
    if (row) row->SetSelected(false);
  // The buttons belong to the fixed rows, so they go whenever the selection does; FixedRow's click
  // brings the right one back.
  SetShown(showGuideButton, false);
  SetShown(showAlbumButton, false);
}

void RockStorage::LoadData() {
  const auto save = GameSave::currentSave;
  // With no save the tiles are left as they were, neither hidden nor updated.
  if (!save) return;
  for (auto& view : souvenirViews) {
    auto* tile = view.Get();
    if (!tile || !tile->data) continue;
    // Souvenirs are looked up separately from the other items. With an amount of 3 the tile is
    // shown and reads 3; with 0 it is hidden, though its text is still refreshed.
    const int32_t amount = save->FindSouvenir(tile->data->souvenirID)->amount;
    tile->GetObject().SetActive(amount > 0);
    tile->SetAmountText(std::to_string(amount));
  }
  for (auto& view : crystalViews) {
    auto* tile = view.Get();
    if (!tile || !tile->data) continue;
    const int32_t amount = Owned(*save, tile->data->ID);
    tile->GetObject().SetActive(amount > 0);
    tile->SetAmountText(amount);
  }
  // Equipment and power-ups show no amount, so owning one or five looks the same here.
  for (auto& view : equipmentViews)
    if (auto* tile = view.Get(); tile && tile->data)
      tile->GetObject().SetActive(Owned(*save, tile->data->ID) > 0);
  for (auto& view : powerUpViews)
    if (auto* tile = view.Get(); tile && tile->data)
      tile->GetObject().SetActive(Owned(*save, tile->data->ID) > 0);
  // Switched on whatever the player owns, as these rows stand for no item.
  for (auto* row : {planetGuideChoice.Get(), friendGuideChoice.Get(), artAlbumChoice.Get()})
    if (row) row->GetObject().SetActive(true);
}

// ---- the building --------------------------------------------------------------------------------

void RockStorageController::Start() {
  if (hitBox) hitBox->tapped.Add(*this, [this](const engine::PointerInfo&) { OnTapped(); });
}

void RockStorageController::RequireTutorial() {
  // Without a save the flag keeps its value, which starts as true.
  if (auto save = GameSave::currentSave) active = save->RequireTutorial("003");
}

void RockStorageController::ToRockStorage() {
  const auto save = GameSave::currentSave;
  // A later checkpoint than the one for taps: with "003" done and "030" still open, the building
  // answers, but with the notice instead of the window. A missing save leads to the notice too.
  if (!save || !save->RequireTutorial(kUnlockCheckpoint)) {
    if (auto* dialogue = DialogControl::Instance()) dialogue->StartDialog("NOTICE_004");
    return;
  }
  if (auto* window = rockStorage.Get()) window->OpenWindow();
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickStorage");
}

void RockStorageController::OnTapped() {
  // The flag and the input rule are tested here alone; a direct call to ToRockStorage skips both
  // and still meets the unlock checkpoint.
  if (!active || !IslandTapAllowed()) return;
  ToRockStorage();
}
