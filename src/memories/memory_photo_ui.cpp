/*
 * Shows one memory with its picture and details, and carries out what its buttons ask: stepping
 * along the chain, dispelling, telling its stories, saving and sharing the picture. `ShowPhotoUI`
 * opens on a memory and `SetWithMemoryData` refills the widgets from it, leaving it in
 * `setMemory`, which the later actions work on. Actions that change the save do so first and then
 * have the grid reload. A story fades the controls out, runs with input blocked and fades them in
 * again when the dialogues have finished. Saving and sharing both need an unlocked memory and the
 * gallery permission.
 */
#include "memories/memory_photo_ui.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/item_data.h"
#include "data/records/planet_data.h"
#include "data/records/table_records.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/graphics/png_encoder.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_tree_scene.h"
#include "platform/device/gallery.h"
#include "platform/device/permissions.h"
#include "platform/device/share_sheet.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <algorithm>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using Aerivale::GameSave;
using Aerivale::MemoryData;

namespace {

constexpr float kControlsFade = 0.5f;
// The planet's element on a light backdrop; Dark memories write it in white on their night.
constexpr engine::Color kElementInk{68 / 255.f, 83 / 255.f, 154 / 255.f, 1};
// The other lines beside the photo: the house's ink, or pale on the Dark branch's night.
constexpr engine::Color kInk{0x4a / 255.f, 0x3f / 255.f, 0x6b / 255.f, 1};
constexpr engine::Color kPaleInk{0xff / 255.f, 0xfa / 255.f, 0xf0 / 255.f, 1};
// The Origin backdrop lets the tree show through; the other two cover it.
constexpr engine::Color kOriginBackdrop{1, 1, 1, 0.5f}, kCoveringBackdrop{1, 1, 1, 0};
// The last memory of the Earth branch, whose replay leads to the ending.
constexpr const char* kEndingMemory = "Memory_829";

std::string Text(std::string_view key) { return LocalizationManager::GetValue(key); }

void Show(const engine::Weak<engine::Object>& object, bool shown) {
  // A reference that is unset or whose object is gone is passed over, so callers need no check of
  // their own.
  if (auto* o = object.Get()) o->SetActive(shown);
}

template <class T>
void Show(const engine::Weak<T>& widget, bool shown) {
  if (auto* w = widget.Get()) w->GetObject().SetActive(shown);
}

void UseLanguageFont(engine::Text* text) {
  if (auto* localization = LocalizationManager::Instance()) localization->ChangeFontAndLineSpacing(text);
}

void Rebind(const engine::Weak<engine::Button>& button, engine::Action action, const engine::Living& owner) {
  if (auto* b = button.Get()) {
    // The viewer binds its buttons again for each photo it fills. Without this removal, the third
    // photo's arrow would carry three handlers and one click would step three times. It also drops
    // listeners added from elsewhere.
    b->onClick.RemoveAllListeners();
    b->onClick.Add(owner, std::move(action));
  }
}

bool Owned(const MemoryData& data) {
  auto save = GameSave::currentSave;
  // The unlock switch makes every memory count as owned, even without a save. `FindMemory` answers
  // a missing one with the shared `Empty` record, so the test is against that.
  return GameSave::unlockAllMemories ||
         (save && save->FindMemory(data.memoryID) != Aerivale::Memory::Empty());
}

std::shared_ptr<Aerivale::Memory> OwnedRecord(const MemoryData& data) {
  auto save = GameSave::currentSave;
  if (!save) return nullptr;
  const auto& memory = save->FindMemory(data.memoryID);
  // Turns the `Empty` record into null, so that callers cannot clear the new tag on the record all
  // missing memories share. It ignores the unlock switch: an owned memory may have no record here.
  return memory == Aerivale::Memory::Empty() ? nullptr : memory;
}

// Declared before a photo's picture is made, hands the memory its decoding and encoding freed back
// to the system once the picture is gone: the allocator would otherwise keep those megabytes for
// a job that seldom comes again.
struct GiveBackFreedMemory {
  GiveBackFreedMemory() = default;
  // A copy would run the destructor a second time, perhaps while the picture is still held.
  GiveBackFreedMemory(const GiveBackFreedMemory&) = delete;
  GiveBackFreedMemory& operator=(const GiveBackFreedMemory&) = delete;
  ~GiveBackFreedMemory() {
#if defined(__GLIBC__)
    // `malloc_trim` belongs to glibc; with other C libraries the destructor does nothing.
    malloc_trim(0);
#endif
  }
};

MemoryTreeScene* TreeScene(const engine::Weak<MemoryGridUI>& grid) {
  // The viewer's own grid comes first, then the standing one; a grid without a scene falls back to
  // the scene's instance. The result can still be null, and callers check it.
  auto* g = grid.Get() ? grid.Get() : MemoryGridUI::Instance();
  return g && g->sceneManager ? g->sceneManager.Get() : MemoryTreeScene::Instance();
}

}  // namespace

void MemoryPhotoUI::OnCreate() {
  // The focus event matters only after a permission was asked for; see `OnApplicationFocus`.
  engine::World::Instance().focused.Add(*this, [this](bool focus) { OnApplicationFocus(focus); });
}

// ---- opening and closing ---------------------------------------------------------------------------

void MemoryPhotoUI::ShowPhotoUI(std::shared_ptr<MemoryPhoto> memory, bool withoutUI) {
  // Nothing has been touched yet at this point, so a memory without data leaves the present view
  // as it is. The arrows come through here too, with the viewer already open.
  if (!memory || !memory->data) return;
  if (auto* grid = photoGridUI.Get()) grid->GetObject().SetActive(false);
  // Set at once, without a fade. Hidden controls are only transparent; their objects stay active.
  if (auto* controls = willHidePhotoUI.Get()) controls->alpha = withoutUI ? 0.f : 1.f;
  // Filled before the object is switched on, so that the viewer does not appear with the photo of
  // the memory before.
  SetWithMemoryData(memory);
  GetObject().SetActive(true);
  for (const auto& panel : TopPanels) Show(panel, false);
  Show(switches, false);
  if (photoAppearAnim) photoAppearAnim();
}

void MemoryPhotoUI::ClosePhotoUI() {
  // The grid hides the viewer as well: `ShowAlbumUI` switches the grid on and its `photoUI` off.
  // `setMemory` is kept, which lets `PhotoPng` decode the picture again.
  if (auto* grid = photoGridUI.Get()) grid->ShowAlbumUI();
  for (const auto& panel : TopPanels) Show(panel, true);
  Show(switches, true);
  // The photo is let go with its view.
  if (auto* photo = photoImage.Get()) photo->sprite = nullptr;
}

void MemoryPhotoUI::Update() {
  auto* manager = GlobalManager::Instance();
  // `StartDialog` and `StartReplayDialog` block input from the start of the fade, so the back key
  // cannot close the viewer in the moment before the dialogue is playing.
  const bool blocked = manager && manager->blockInput;
  const bool talking = DialogControl::Instance() && DialogControl::Instance()->playing;
  // A dialog open over the viewer takes the back key itself.
  if (!blocked && !talking && UIWindow::allWindowInstances.empty() &&
      engine::Input::KeyPressed(engine::Key::Escape))
    ClosePhotoUI();
}

// ---- filling ----------------------------------------------------------------------------------------

void MemoryPhotoUI::SetWithMemoryData(const std::shared_ptr<MemoryPhoto>& memory) {
  if (!memory || !memory->data) return;
  // Set before the widgets are filled, because the handlers bound below read this field when
  // clicked. `TryDispel` passes the field itself, which makes this an assignment to itself.
  setMemory = memory;
  const MemoryData& d = *memory->data;
  UpdateUIObjectsByMemoryType(d);
  const bool unlocked = d.IsUnlocked();
  const bool earth = d.type == MemoryData::Type::Earth;
  auto* manager = GlobalManager::Instance();

  if (auto* photo = photoImage.Get()) {
    photo->sprite = d.GetPhoto();
    // Locked memories of the other branches show their picture through the locked material; a
    // locked Earth memory shows none at all.
    photo->material = unlocked ? unlockedMat : lockedMat;
    photo->GetObject().SetActive(!(earth && !unlocked));
  }
  Show(shareButton, unlocked);
  Show(saveButton, unlocked);
  auto save = GameSave::currentSave;
  // The dot stays on an Earth memory until `StartReplayDialog` has put its id on this list.
  // Without a save nothing counts as replayed.
  const bool replayed =
      save && std::ranges::find(save->readEarthList, d.memoryID) != save->readEarthList.end();
  Show(unreadEarthDot, earth && !replayed);

  if (auto* badge = rarityImage.Get()) {
    // Each rarity has two badge sprites and the current language picks the set; without a manager
    // it is the plain one.
    const bool zendo = manager && manager->currentLanguage == "ZENDO";
    switch (d.rarity) {
      case MemoryData::Rarity::N: badge->sprite = zendo ? normalRarityImageSC : normalRarityImage; break;
      case MemoryData::Rarity::R: badge->sprite = zendo ? rareRarityImageSC : rareRarityImage; break;
      case MemoryData::Rarity::SR:
        badge->sprite = zendo ? superRareRarityImageSC : superRareRarityImage;
        break;
      case MemoryData::Rarity::SSR: badge->sprite = zendo ? ssrRarityImageSC : ssrRarityImage; break;
    }
    badge->GetObject().SetActive(!earth);
  }

  const auto planet = Aerivale::PlanetData::planetList.find(d.fromPlanet);
  // A memory may name a planet that is not in the table: `p` is then null, the planet's texts are
  // blank and its sprite is cleared.
  const Aerivale::PlanetData* p =
      planet != Aerivale::PlanetData::planetList.end() ? planet->second.get() : nullptr;
  if (auto* distance = distanceText.Get()) {
    UseLanguageFont(distance);
    distance->text = p ? Text(Aerivale::EnumName(p->distance)) : "";
    // A memory earned by time shows no distance, even when its planet has one.
    const bool byTime = d.earnRequirements && d.earnRequirements->count(MemoryData::EARN_BY_TIME) > 0;
    distance->GetObject().SetActive(p && !byTime && !earth);
  }
  if (auto* home = homeImage.Get()) {
    home->sprite =
        p ? engine::AssetCache::LoadResourceSprite("Sprites/Planet/" + p->planetID + "_Sml") : nullptr;
    home->GetObject().SetActive(!earth);
  }
  if (auto* element = homeName.Get()) {
    UseLanguageFont(element);
    element->text = p ? Text(Aerivale::EnumName(p->element)) : "";
    element->color = d.type == MemoryData::Type::Dark ? engine::Color::White() : kElementInk;
  }

  const auto& key = d.keyUnlockRequirements;
  if (auto* dispel = dispelButton.Get()) {
    if (auto* look = dispel->GetObject().Get<engine::Image>())
      look->sprite = d.type == MemoryData::Type::Dark ? darkDispelSprite : normalDispelSprite;
    // The same two conditions guard `TryDispel`, so the button is on show just when a press can do
    // something.
    dispel->GetObject().SetActive(d.IsKeyAndNotDispeled() && d.UnlockedForDrawn());
  }
  if (auto* item = dispelResourcesImage.Get())
    item->sprite = key.resourceID.empty()
                       ? nullptr
                       : engine::AssetCache::LoadResourceSprite("Sprites/Items/" + key.resourceID);
  if (auto* amount = dispelResourcesAmountText.Get()) {
    // Reads as owned over required: with 3 in the save and 5 needed the text is "3/5". Without a
    // save the owned part comes from the `Empty` item.
    const auto& owned = save ? save->FindItem(key.resourceID) : Aerivale::Item::Empty();
    amount->text = std::to_string(owned ? owned->amount : 0) + "/" + std::to_string(key.requireAmount);
  }
  if (auto* bonus = dispelBonusDescription.Get()) {
    UseLanguageFont(bonus);
    const auto row = Aerivale::DispelBonusData::dispelBonusList.find(d.memoryID);
    const bool has = row != Aerivale::DispelBonusData::dispelBonusList.end();
    // Most widgets are refilled either way, but this line keeps its old text when there is no
    // bonus, so it has to be hidden.
    bonus->GetObject().SetActive(has);
    if (has) bonus->text = Text(row->second->bonusDescription);
  }

  if (auto* number = idText.Get()) {
    UseLanguageFont(number);
    number->text = Text("Memory") + " " + d.GetShortID();
  }
  // At either end of the chain the link is null and the arrow disappears.
  Show(lastButton, memory->last != nullptr);
  Show(nextButton, memory->next != nullptr);

  engine::Weak<MemoryPhotoUI> self(this);
  Rebind(
      lastButton,
      [self] {
        auto* viewer = self.Get();
        // The neighbour is read from `setMemory` at the click and not captured, so the arrow
        // follows the memory on show.
        if (!viewer || !viewer->setMemory || !viewer->setMemory->last) return;
        // `ShowPhotoUI` takes its pointer by value, which keeps the neighbour alive while
        // `setMemory` is replaced. It also binds this button anew while the handler still runs, so
        // nothing captured is used after the call.
        viewer->ShowPhotoUI(viewer->setMemory->last, false);
        if (auto* m = GlobalManager::Instance()) m->PlayAudio("ClickMemoryLeftRightButton");
      },
      *this);
  Rebind(
      nextButton,
      [self] {
        auto* viewer = self.Get();
        if (!viewer || !viewer->setMemory || !viewer->setMemory->next) return;
        viewer->ShowPhotoUI(viewer->setMemory->next, false);
        if (auto* m = GlobalManager::Instance()) m->PlayAudio("ClickMemoryLeftRightButton");
      },
      *this);
  // The names are captured as finished strings, so the handler needs neither the planet's row nor
  // the viewer. They stay in the language of the last filling.
  const std::string planetName = p ? Text(p->name) : "",
                    planetElement = p ? Text(Aerivale::EnumName(p->element)) : "";
  Rebind(
      homeButton,
      [planetName, planetElement] {
        const auto row = DialogData::tutorialDialogs.find("NOTICE_003");
        // The row belongs to the shared table, so its words are set anew before each start;
        // otherwise the notice could name the planet of an earlier memory.
        if (row != DialogData::tutorialDialogs.end()) row->second->SetFormatText({planetName, planetElement});
        if (auto* dialog = DialogControl::Instance()) dialog->StartDialog("NOTICE_003");
      },
      *this);
}

void MemoryPhotoUI::UpdateUIObjectsByMemoryType(const MemoryData& d) {
  if (auto* backdrop = backgroundImage.Get())
    backdrop->color = d.type == MemoryData::Type::Origin ? kOriginBackdrop : kCoveringBackdrop;
  // The Dark branch's backdrop is its night: the lines beside the photo turn pale on it.
  const engine::Color ink = d.type == MemoryData::Type::Dark ? kPaleInk : kInk;
  // Widgets that are not set come out as null and are skipped.
  for (auto* line : {idText.Get(), collectHint.Get(), dispelBonusDescription.Get(), distanceText.Get()})
    if (line) line->color = ink;

  if (auto* hint = collectHint.Get()) {
    // The hint starts hidden and each case below switches it on for itself. The collecting hint
    // comes last and writes to the same text, so it replaces the dispel hint when both apply.
    hint->GetObject().SetActive(false);
    UseLanguageFont(hint);
    if (!d.UnlockedFromDispel()) {
      MemoryData::Ref key;
      // An unknown key memory leaves the hint hidden, as there would be no branch or number to
      // name.
      if (MemoryData::TryGetMemoryData(d.unlockFromKey, key) && key) {
        hint->text = LocalizationManager::FormatValues(
            "Dispel_Hint", Text(Aerivale::Memory::GetTypeName(key->type)), key->GetShortID());
        hint->GetObject().SetActive(true);
      }
    }
    const std::string* amount = nullptr;
    if (d.earnRequirements) {
      // The requirement is a string: either "all" or a number. Anything that does not parse as a
      // number gives no hint.
      const auto found = d.earnRequirements->find(MemoryData::EARN_MEMORY_AMOUNT);
      if (found != d.earnRequirements->end()) amount = &found->second;
    }
    auto save = GameSave::currentSave;
    const int owned = save ? save->TotalMemoryCount() : 0;
    if (d.type == MemoryData::Type::Earth && amount) {
      if (*amount == "all") {
        // "all" is measured against the whole memory table, over every branch.
        if (owned < static_cast<int>(MemoryData::memoryList.size())) {
          hint->text = Text("Collect_All_Hint");
          hint->GetObject().SetActive(true);
        }
      } else if (const auto needed = engine::ParseInt(*amount); needed && owned < *needed) {
        // With 50 needed, the hint shows at 49 owned and is gone at 50.
        hint->text = LocalizationManager::FormatValues("Collect_Hint", *needed);
        hint->GetObject().SetActive(true);
      }
    }
  }

  Show(originalBackButton, d.type == MemoryData::Type::Origin);
  Show(darkBackButton, d.type == MemoryData::Type::Dark);
  Show(earthBackButton, d.type == MemoryData::Type::Earth);
  const bool unlocked = d.IsUnlocked();
  // The story button stays in view and is only greyed for a locked memory, whereas the replay
  // button below disappears.
  if (auto* start = startDialogButton.Get()) start->interactable = unlocked;
  Show(replayDialogButton, unlocked && d.type == MemoryData::Type::Earth);
  const auto record = OwnedRecord(d);
  // The mark needs a real record: a memory that counts as owned only through the unlock switch has
  // no tag to show.
  Show(newMark, Owned(d) && record && record->newTag);
}

// ---- dispelling ---------------------------------------------------------------------------------------

void MemoryPhotoUI::TryDispel() {
  auto save = GameSave::currentSave;
  if (!setMemory || !setMemory->data || !save) return;
  const MemoryData& d = *setMemory->data;
  const auto& key = d.keyUnlockRequirements;
  // Only a key memory still waiting can be dispelled, and only once.
  if (!(d.IsKeyAndNotDispeled() && d.UnlockedForDrawn())) return;
  // The save does the check and the payment in one call. A refusal is answered with a notice that
  // names the resource, or gives its bare id when the crystal table does not have it.
  if (!save->DispelMemory(d.memoryID, key.resourceID, key.requireAmount)) {
    const auto crystal = Aerivale::CrystalData::crystalList.find(key.resourceID);
    const std::string name =
        crystal != Aerivale::CrystalData::crystalList.end() ? Text(crystal->second->name) : key.resourceID;
    const auto row = DialogData::tutorialDialogs.find("NOTICE_011");
    if (row != DialogData::tutorialDialogs.end()) row->second->SetFormatText({name});
    if (auto* dialog = DialogControl::Instance()) dialog->StartDialog("NOTICE_011");
    return;
  }
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("Dispel");
  if (auto* scene = TreeScene(photoGridUI))
    scene->ShowDispelResult(LocalizationManager::FormatValues(
        "UnlockedMemory", MemoryData::GetUnlockedMemoryByDispel(d.memoryID)));
  // The same memory is filled in again, since its dispel button, the resource count and the hints
  // depend on what has just changed. The grid follows, so its seeds are set up again too.
  SetWithMemoryData(setMemory);
  if (auto* grid = photoGridUI.Get()) grid->Reload();
}

// ---- the two dialogues ------------------------------------------------------------------------------

void MemoryPhotoUI::StartDialog() {
  if (!setMemory || !setMemory->data) return;
  const MemoryData& d = *setMemory->data;
  auto* manager = GlobalManager::Instance();
  // A locked memory's story is not told: its button is greyed, and a press by code changes nothing.
  if (!d.startingDialogID.empty() && d.IsUnlocked()) {
    // Every block needs its matching unblock, which comes in `onAllDialogFinished` below.
    if (manager) manager->BlockInput();
    // Copied, because the callback runs when the fade is over and `setMemory` may have moved on by
    // then.
    const std::string id = d.startingDialogID;
    HideUIForDialog([id] {
      if (auto* dialog = DialogControl::Instance()) dialog->StartDialog(id);
    });
    // The tag is cleared before the save is handed over and before the grid reloads, so both take
    // in the change.
    if (auto record = OwnedRecord(d)) record->newTag = false;
    if (manager && GameSave::currentSave) manager->AsyncSave(GameSave::currentSave);
    if (auto* grid = photoGridUI.Get()) grid->Reload();
    engine::Weak<MemoryPhotoUI> self(this);
    // With a controls group the dialogue starts only after the fade, so this handler is in place
    // before it. Assigning it replaces the handler of an earlier story.
    if (auto* dialog = DialogControl::Instance())
      dialog->onAllDialogFinished = [self] {
        // Input is released before the viewer is looked up: it must come back even if the viewer
        // is gone by then.
        if (auto* m = GlobalManager::Instance()) m->UnblockInput();
        if (auto* viewer = self.Get()) viewer->ShowUIAfterDialog(nullptr);
      };
  }
  // Runs whether or not a story was started, and takes the new mark away once the tag is cleared.
  UpdateUIObjectsByMemoryType(d);
}

void MemoryPhotoUI::StartReplayDialog() {
  if (!setMemory || !setMemory->data) return;
  const MemoryData& d = *setMemory->data;
  if (d.replayDialogID.empty() || !d.IsUnlocked()) return;
  auto* manager = GlobalManager::Instance();
  if (manager) manager->BlockInput();
  const std::string id = d.replayDialogID;
  HideUIForDialog([id] {
    if (auto* dialog = DialogControl::Instance()) dialog->StartDialog(id);
  });
  auto save = GameSave::currentSave;
  // Being on this list is what keeps the unread dot off the next time the memory is filled in;
  // like the tag, it is set before the save goes out.
  if (save) save->readEarthList.push_back(d.memoryID);
  Show(unreadEarthDot, false);
  if (auto record = OwnedRecord(d)) record->newTag = false;
  if (manager && save) manager->AsyncSave(save);
  if (auto* grid = photoGridUI.Get()) grid->Reload();
  engine::Weak<MemoryPhotoUI> self(this);
  // Worked out now and captured as a flag, so the finish handler does not depend on which memory
  // `setMemory` holds at that time.
  const bool ending = d.memoryID == kEndingMemory;
  if (auto* dialog = DialogControl::Instance())
    dialog->onAllDialogFinished = [self, ending] {
      if (auto* m = GlobalManager::Instance()) m->UnblockInput();
      auto* viewer = self.Get();
      if (!viewer) return;
      viewer->ShowUIAfterDialog(nullptr);
      // The ending prompt waits for the dialogues to finish and needs the viewer to be still
      // there.
      if (ending)
        if (auto* scene = TreeScene(viewer->photoGridUI)) scene->ShowEndingPrompt();
    };
}

void MemoryPhotoUI::HideUIForDialog(engine::Action callback) { FadeControls(0, std::move(callback)); }

void MemoryPhotoUI::ShowUIAfterDialog(engine::Action callback) { FadeControls(1, std::move(callback)); }

void MemoryPhotoUI::FadeControls(float to, engine::Action callback) {
  auto* controls = willHidePhotoUI.Get();
  if (!controls) {
    // Without controls there is nothing to fade, but the callback still has to run, or the story
    // waiting on it would not start.
    if (callback) callback();
    return;
  }
  engine::Weak<engine::CanvasGroup> group(controls);
  // The tween reads the present alpha through its getter, so a fade begun at 0.4 goes on from 0.4
  // instead of jumping. Both closures hold the group weakly, as it may go before the fade is over.
  auto fade = engine::Tweens::To<float>(
      *this, [group] { return group ? group->alpha : 0.f; },
      [group](float alpha) {
        if (group) group->alpha = alpha;
      },
      to, kControlsFade);
  fade->SetEase(engine::Ease::OutCubic);
  fade->OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
}

// ---- saving and sharing -----------------------------------------------------------------------------

std::string MemoryPhotoUI::PhotoPng() const {
  // An empty string stands for failure, from a missing memory to a photo that cannot be decoded;
  // both callers test for it.
  if (!setMemory || !setMemory->data) return {};
  // The photo shown, or decoded again when the view has let it go.
  engine::SpriteRef photo =
      photoImage && photoImage->sprite ? photoImage->sprite : setMemory->data->GetPhoto();
  return photo ? engine::EncodeSpritePng(*photo) : std::string();
}

void MemoryPhotoUI::SaveLocally() {
  if (!setMemory || !setMemory->data || !setMemory->data->IsUnlocked()) return;
  // Asking ends this attempt. Nothing resumes it once permission is given, so the player has to
  // press the button again.
  if (!platform::Permissions::Instance().Granted(platform::Permission::SaveToGallery)) {
    AskForPermission();
    return;
  }
  // Locals are destroyed in reverse order, so this one, declared first, acts after `png` is gone,
  // on the early return as well.
  const GiveBackFreedMemory afterwards;
  const std::string png = PhotoPng();
  if (png.empty()) {
    ShowNotice("SavedPhotoFailed", "OK");
    return;
  }
  engine::Weak<MemoryPhotoUI> self(this);
  // The outcome arrives through the callback, which holds the viewer weakly in case it has gone
  // meanwhile. The memory `Memory_829` is saved as "Saved_Memory_829.png".
  platform::Gallery::Instance().SavePng(
      png, kAlbum, "Saved_" + setMemory->data->memoryID + ".png",
      [self](const platform::GalleryResult& result) {
        auto* viewer = self.Get();
        if (!viewer) return;
        if (!result.ok) engine::Log::Warningf("The photo was not saved: {}", result.error);
        viewer->ShowNotice(result.ok ? "SavedPhotoSuccessfully" : "SavedPhotoFailed", "OK");
      });
}

void MemoryPhotoUI::Share() {
  if (!setMemory || !setMemory->data || !setMemory->data->IsUnlocked()) return;
  if (!platform::Permissions::Instance().Granted(platform::Permission::SaveToGallery)) {
    AskForPermission();
    return;
  }
  const GiveBackFreedMemory afterwards;
  const std::string png = PhotoPng();
  // The name is fixed, so each share replaces the file of the one before and the cache holds a
  // single copy.
  const std::string path = platform::Paths::Join({GlobalManager::GetTemporaryCachePath(), kSharedFile});
  if (png.empty()) {
    engine::Log::Warning("The photo could not be made into a picture to share.");
    return;
  }
  std::error_code error;
  // The error is not looked at: with an error code the call reports failure without throwing, and
  // a missing folder then shows up as a failed write just below.
  std::filesystem::create_directories(GlobalManager::GetTemporaryCachePath(), error);
  if (auto written = platform::ReplaceFile(path, png); !written) {
    engine::Log::Warningf("The photo to share was not written: {}", written.error);
    return;
  }
  // Failures on this path are only logged, while `SaveLocally` also tells the player.
  if (!platform::ShareSheet::Instance().ShareFile(path, "image/png"))
    engine::Log::Warningf("The share sheet did not take {}", path);
}

void MemoryPhotoUI::AskForPermission() {
  auto* scene = TreeScene(photoGridUI);
  auto* dialog = scene ? scene->confirmationWindow.Get() : nullptr;
  if (!dialog) return;
  engine::Weak<ConfirmationWindow> weakDialog(dialog);
  engine::Weak<MemoryPhotoUI> self(this);
  // The window is shared with `ShowNotice`, so its buttons and texts are all set again before it
  // opens.
  dialog->SetCloseButton(false);
  dialog->SetButtonName(Text("Confirm"), Text("Cancel"));
  dialog->SetConfirmation(
      "", nullptr, Text("PermissionReasonExternal"),
      [weakDialog, self] {
        // The player reads the reason first, and the system is asked only on confirming. The
        // answer given to the callback is ignored: `OnApplicationFocus` checks the permission
        // itself.
        platform::Permissions::Instance().Request(platform::Permission::SaveToGallery,
                                                  [](platform::PermissionAnswer) {});
        if (weakDialog) weakDialog->CloseWindow();
        if (auto* viewer = self.Get()) viewer->listenForPermission = true;
      },
      [weakDialog] {
        if (weakDialog) weakDialog->CloseWindow();
      });
  dialog->OpenWindow();
}

void MemoryPhotoUI::OnApplicationFocus(bool focus) {
  if (!focus || !listenForPermission) return;
  // Cleared before the check, so one request leads to at most one notice and later changes of
  // focus pass by.
  listenForPermission = false;
  if (!platform::Permissions::Instance().Granted(platform::Permission::SaveToGallery))
    ShowNotice("ManualEnableExternal", "Confirm");
}

void MemoryPhotoUI::ShowNotice(const std::string& contentKey, const std::string& buttonKey) {
  auto* scene = TreeScene(photoGridUI);
  auto* dialog = scene ? scene->confirmationWindow.Get() : nullptr;
  if (!dialog) return;
  engine::Weak<ConfirmationWindow> weakDialog(dialog);
  // Both handlers of the notice do the same, so whichever one the window calls, it closes. The
  // window is held weakly, since the scene may take it away first.
  auto close = [weakDialog] {
    if (weakDialog) weakDialog->CloseWindow();
  };
  dialog->SetCloseButton(false);
  // An empty second name goes with a notice that has one answer only.
  dialog->SetButtonName(Text(buttonKey), "");
  dialog->SetConfirmation("", nullptr, Text(contentKey), close, close);
  // A window that is already open just takes the new text and buttons; it is not opened a second
  // time.
  if (!dialog->open) dialog->OpenWindow();
}
