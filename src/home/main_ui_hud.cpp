// The hub's heads-up display: the dandelion counter, the memory bar, the memory-unlock caption
// with its hint, the planet and countdown captions after a departure, the planet view, the
// interface groups that the tutorial and the idle timer hide, and the shared prompts.
#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "data/records/planet_data.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"
#include "home/credit_window.h"
#include "home/friend_controller.h"
#include "home/friend_position.h"
#include "home/hint_effect_player.h"
#include "home/main_ui.h"
#include "home/rock_storage.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <algorithm>
#include <string>

namespace {

// The resting colour of the memory bar's fill, fully opaque. The fade lowers only the alpha of the
// fill, so each refresh assigns this colour again to bring the bar back whole.
constexpr engine::Color kFillColor{126 / 255.f, 156 / 255.f, 197 / 255.f, 1};

// Clamping lets the caption fades run their counter below 0 or above 1: the part outside the range
// becomes a delay or a hold. A missing text is skipped.
void SetAlpha(engine::TextMesh* text, float alpha) {
  if (text) text->color.a = std::clamp(alpha, 0.f, 1.f);
}

}  // namespace

void MainUI::UpdateDandelion() {
  if (!ownDandelionText || !Aerivale::GameSave::currentSave) return;
  ownDandelionText->text = std::to_string(Aerivale::GameSave::currentSave->ownDandelion);
  // The pill is switched on here, after its number is written, so it never shows up with a stale
  // count.
  if (dandelionCounter) dandelionCounter->SetActive(true);
}

// ---- the memory bar ------------------------------------------------------------------------------

void MainUI::RefreshMemoryProgress() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save || !memorySeedProgressUI) return;
  const int owned = save->TotalMemoryCount();
  // With no memory owned there is nothing to measure, so the bar is hidden and no fade is
  // scheduled.
  if (owned <= 0) {
    memorySeedProgressUI->SetActive(false);
    return;
  }
  memorySeedProgressUI->SetActive(true);
  // A fade still running would go on writing its falling alpha over the colours set below, and
  // would hide the bar at its end.
  StopRoutine(memoryBarFade_);
  const int rows = static_cast<int>(Aerivale::MemoryData::memoryList.size());
  for (auto* text : {memorySeedProgressTitle.Get(), memorySeedProgressText.Get()})
    if (text) text->color = engine::Color::White();
  if (memorySeedProgressText)
    memorySeedProgressText->text = std::to_string(owned) + "/" + std::to_string(rows);
  if (memorySeedProgressFillBG) memorySeedProgressFillBG->color = {1, 1, 1, 0.8f};
  if (memorySeedProgressFill) {
    memorySeedProgressFill->color = kFillColor;
    const auto& sprite = memorySeedProgressFill->sprite;
    const float width = sprite ? sprite->width / sprite->pixelsPerUnit : 0;
    // The fill keeps its full width and slides left by the missing share. With 11 of 55 rows and a
    // sprite 4 units wide, d = 0.2 * 4 - 4 = -3.2; with every row owned d is 0. The casts matter,
    // because an integer division would give 0 until the list is complete.
    const float d = rows > 0 ? static_cast<float>(owned) / static_cast<float>(rows) * width - width : 0;
    memorySeedProgressFill->GetTransform().SetLocalPosition(glm::vec3(d, 0, 0));
  }
  // The bar rests for 90 s before its 3 s fade begins.
  Invoke("CancelMemoryProgress", 90, [this] { CancelMemoryProgress(); });
}

void MainUI::CancelMemoryProgress() {
  // The hub comes in as a parameter, not as a capture: the routine outlives this temporary lambda,
  // and a coroutine copies its parameters into its own frame but not the lambda's captures.
  memoryBarFade_ = StartRoutine([](MainUI* hub) -> engine::Routine {
    for (float a = 1; a > 0; a -= engine::Time::DeltaTime() / 3) {
      SetAlpha(hub->memorySeedProgressTitle.Get(), a);
      SetAlpha(hub->memorySeedProgressText.Get(), a);
      if (hub->memorySeedProgressFill) hub->memorySeedProgressFill->color.a = a;
      // The background rests at 0.8, so its alpha is scaled by that to start the fade without a
      // jump and to reach zero together with the rest.
      if (hub->memorySeedProgressFillBG) hub->memorySeedProgressFillBG->color.a = 0.8f * a;
      co_await engine::NextFrame();
    }
    // The loop ends without writing a zero alpha, so the last trace of the bar goes when the
    // object is switched off.
    if (hub->memorySeedProgressUI) hub->memorySeedProgressUI->SetActive(false);
  }(this));
}

// ---- the memory-unlock caption -------------------------------------------------------------------

void MainUI::StartMemoryUnlock(int numberLeft) {
  if (memoryUnlockContent) {
    if (auto* localization = LocalizationManager::Instance())
      localization->ChangeFontAndLineSpacing(memoryUnlockContent.Get());
    // The number is what is still missing to 55: with 52 memories, ShowMemoryHint passes 3.
    memoryUnlockContent->text = LocalizationManager::FormatValues("MemoryUnlockUntilLeft", numberLeft);
  }
  // Fading in and fading out share this slot, so a new caption also ends a fade-out that would
  // otherwise hide it.
  StopRoutine(memoryUnlockFade_);
  memoryUnlockFade_ = StartRoutine([](MainUI* hub) -> engine::Routine {
    for (auto* text : {hub->memoryUnlockTitle.Get(), hub->memoryUnlockContent.Get()})
      if (text) text->GetObject().SetActive(true);
    // The counter gains 1 in 3 s and takes 7.5 s in all. The title stays invisible for the first 3
    // s and is full at 6 s; the content, half a unit behind, starts at 4.5 s and is full at 7.5 s.
    for (float a = -1; a < 1.5f; a += engine::Time::DeltaTime() / 3) {
      SetAlpha(hub->memoryUnlockTitle.Get(), a);
      SetAlpha(hub->memoryUnlockContent.Get(), a - 0.5f);
      co_await engine::NextFrame();
    }
  }(this));
  if (hintEffect) {
    hintEffect->Reset();
    hintEffect->GetObject().SetActive(true);
    hintEffect->FadeTo(1, 1);
  }
  PlayAudio("HintsTo55");
  Invoke("CancelHintEffect", 5, [this] { CancelHintEffect(); });
  // The caption is fully visible after 7.5 s, so a call at 10 s leaves about 2.5 s to read it. A
  // shorter delay than 7.5 s would cut the fade-in off.
  Invoke("CancelMemoryUnlock", 10, [this] { CancelMemoryUnlock(); });
}

void MainUI::CancelHintEffect() {
  if (hintEffect) hintEffect->FadeTo(0, 1, true);
}

void MainUI::CancelMemoryUnlock() {
  StopRoutine(memoryUnlockFade_);
  memoryUnlockFade_ = StartRoutine([](MainUI* hub) -> engine::Routine {
    // The title fades first, over 3 s. The content's alpha is clamped to 1 for the first 1.5 s and
    // reaches zero at 4.5 s, which is why the counter runs on to -0.5.
    for (float a = 1; a > -0.5f; a -= engine::Time::DeltaTime() / 3) {
      SetAlpha(hub->memoryUnlockTitle.Get(), a);
      SetAlpha(hub->memoryUnlockContent.Get(), a + 0.5f);
      co_await engine::NextFrame();
    }
    for (auto* text : {hub->memoryUnlockTitle.Get(), hub->memoryUnlockContent.Get()})
      if (text) text->GetObject().SetActive(false);
  }(this));
}

// ---- the planet and countdown captions -----------------------------------------------------------

void MainUI::ShowText() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save || !save->currentTravel) return;
  // Timers left from an earlier departure would fade the new captions too soon, or tick the
  // countdown twice.
  for (const char* name : {"CancelPlanetText", "CancelTimeText", "UpdateTimeText"}) CancelInvoke(name);
  // The fades must stop before the captions are made white and active again, or they would dim and
  // hide them.
  StopRoutine(planetTextFade_);
  StopRoutine(timeTextFade_);
  auto* localization = LocalizationManager::Instance();
  for (auto* text : {planetText.Get(), timeText.Get()}) {
    if (!text) continue;
    text->GetObject().SetActive(true);
    text->color = engine::Color::White();
    if (localization) localization->ChangeFontAndLineSpacing(text);
  }
  if (planetText) {
    auto planet = Aerivale::PlanetData::planetList.find(save->currentTravel->targetPlanet);
    // A planet id that is not in the table leaves the caption empty.
    planetText->text = planet != Aerivale::PlanetData::planetList.end()
                           ? LocalizationManager::GetValue(planet->second->name)
                           : "";
  }
  // The first tick comes at once, so the countdown doesn't show old text; two ticks a second keep
  // the shown seconds close to the clock.
  InvokeRepeating("UpdateTimeText", 0, 0.5, [this] { UpdateTimeText(); });
  Invoke("CancelPlanetText", 15, [this] { CancelPlanetText(); });
  Invoke("CancelTimeText", 16, [this] { CancelTimeText(); });
}

void MainUI::UpdateTimeText() {
  auto save = Aerivale::GameSave::currentSave;
  if (!timeText || !save || !save->currentTravel) return;
  const auto& travel = *save->currentTravel;
  // Start plus duration gives the moment of return. A journey begun at 10:00 that needs 2 h 30 min
  // has 1 h 30 min left at 11:00, plus whatever TimeDiffLastRun adds.
  const engine::TimeSpan remaining = (travel.TravelStartTime() + travel.EstimatedTimeNeeded()) -
                                     Aerivale::TimeManager::NowUTC() +
                                     Aerivale::TimeManager::TimeDiffLastRun();
  // The pattern has no place for days, so they are folded into the hours: 1 day and 3 hours reads
  // as 27. Each part is held at zero once the journey is overdue.
  const int hours = std::max(0, remaining.Days() * 24 + remaining.Hours());
  const int minutes = std::max(0, remaining.Minutes());
  const int seconds = std::max(0, remaining.Seconds());
  const std::string pattern =
      LocalizationManager::GetValue({"{0:00}", "Hour", " {1:00}", "Minute", " {2:00}", "Second"});
  // The arguments fill the placeholders by position, so their order must stay in step with the
  // pattern's.
  timeText->text = engine::FormatOrPattern(pattern, hours, minutes, seconds);
}

// The slot is the caller's own routine reference, so each caption can be faded, and its fade
// stopped by ShowText, without touching the other.
void MainUI::FadeOutText(engine::TextMesh* text, engine::RoutineRef& slot) {
  if (!text) return;
  StopRoutine(slot);
  // The caption may be destroyed during the 3 s, so the routine holds it weakly and tests it
  // before each step and again before hiding it.
  engine::Weak<engine::TextMesh> weak(text);
  slot = StartRoutine([](engine::Weak<engine::TextMesh> caption) -> engine::Routine {
    for (float a = 1; a > 0 && caption; a -= engine::Time::DeltaTime() / 3) {
      caption->color.a = a;
      co_await engine::NextFrame();
    }
    if (caption) caption->GetObject().SetActive(false);
  }(weak));
}

void MainUI::CancelPlanetText() { FadeOutText(planetText.Get(), planetTextFade_); }

void MainUI::CancelTimeText() {
  // The repeating tick has no end of its own; left running, it would go on rewriting a hidden
  // caption.
  CancelInvoke("UpdateTimeText");
  FadeOutText(timeText.Get(), timeTextFade_);
}

// ---- the planet view and the companion -----------------------------------------------------------

void MainUI::SetTravelPlanetView() {
  if (!homePlanetRenderer) return;
  auto save = Aerivale::GameSave::currentSave;
  // The view follows the save only at the moment of the call, so it has to be called again after a
  // journey starts or ends.
  if (save && save->currentTravel)
    homePlanetRenderer->sprite =
        engine::AssetCache::LoadResourceSprite("Sprites/Planet/" + save->currentTravel->targetPlanet);
  else
    homePlanetRenderer->sprite = homePlanetSprite;
}

void MainUI::InstantiateAnimalIfAny() {
  auto save = Aerivale::GameSave::currentSave;
  // The companion's spot is hidden while a journey is under way. This comes before the early
  // returns, so it holds even when no figure can be made.
  if (animationPoint) animationPoint->SetActive(!(save && save->currentTravel));
  auto* places = FriendPosition::Instance();
  if (!save || !animationPoint || !places || !places->templates) return;
  // The first companion of the equipment table that the save has packed; one at most.
  for (const auto& [id, row] : Aerivale::EquipmentData::equipmentList) {
    if (!row || row->type != Aerivale::ItemData::Type::AnimalEquipment) continue;
    // A slot of the equipment can be empty, so it is tested before its id is compared.
    const bool packed = std::any_of(save->equipment.begin(), save->equipment.end(),
                                    [&](const Aerivale::NullableText& slot) { return slot && *slot == id; });
    if (!packed) continue;
    // One companion at a time: the one shown already stays as it is.
    if (currentAnimal && currentAnimal->GetObject().name == "Companion " + id) return;
    const std::string friendID = Aerivale::FriendData::AnimationToID(id);
    Aerivale::FriendData::Ref friendRow = Aerivale::FriendData::Find(friendID);
    FriendController* figure = friendRow ? places->templates(friendID, animationPoint.Get()) : nullptr;
    // A companion without a friend row or figure doesn't end the search; the next packed one gets
    // its turn.
    if (!figure) continue;
    // The preparation window tells the companion shown by the equipment's id in its name.
    figure->GetObject().name = "Companion " + id;
    if (auto* skeleton = figure->spineAnim.Get()) {
      if (auto* state = skeleton->State()) state->SetAnimation(0, "loop", true);
      currentAnimal = skeleton;
    }
    figure->Setup(friendRow);
    return;
  }
}

// ---- interface groups ----------------------------------------------------------------------------

void MainUI::ShowDialogHidingGroups(const std::vector<int>& index) {
  for (int n : index) {
    // Indexes outside the list and groups that are gone are skipped, so one bad entry doesn't keep
    // the others from being shown.
    if (n < 0 || n >= static_cast<int>(dialogHidingGroups.size()) ||
        !dialogHidingGroups[static_cast<size_t>(n)])
      continue;
    auto& group = *dialogHidingGroups[static_cast<size_t>(n)];
    group.alpha = 1;
    group.interactable = true;
  }
}

void MainUI::HideDialogHidingGroups(const std::vector<int>& index) {
  for (int n : index) {
    if (n < 0 || n >= static_cast<int>(dialogHidingGroups.size()) ||
        !dialogHidingGroups[static_cast<size_t>(n)])
      continue;
    auto& group = *dialogHidingGroups[static_cast<size_t>(n)];
    // Alpha and interactable change together, so that an invisible group doesn't keep working
    // buttons. The group's object itself stays active.
    group.alpha = 0;
    group.interactable = false;
  }
}

void MainUI::ShowUI() { ShowDialogHidingGroups({0, 1}); }
void MainUI::HideUI() { HideDialogHidingGroups({0, 1}); }

void MainUI::DarkWorldToggle(bool show) {
  if (darkWorld) darkWorld->SetActive(show);
}

void MainUI::PlayAudio(const std::string& name) {
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio(name);
}

void MainUI::ShowAvailableADLightSpeed() {
  if (auto* videos = Aerivale::ADManager::Instance()) videos->ShowAvailableADLightSpeed();
}

void MainUI::ShowAvailableADJumpTime() {
  if (auto* videos = Aerivale::ADManager::Instance()) videos->ShowAvailableADJumpTime();
}

void MainUI::DownloadDLCs(engine::Action downloadInvoke) {
  if (!confirmation) return;
  auto& dialog = *confirmation;
  dialog.SetCloseButton(true);
  dialog.SetButtonName(LocalizationManager::GetValue("OK"), LocalizationManager::GetValue("Cancel"));
  // The answers run long after this method has returned, so they hold the dialog weakly.
  engine::Weak<ConfirmationWindow> weak(&dialog);
  dialog.SetConfirmation(
      "", nullptr, LocalizationManager::GetValue("Download_Warning"),
      [weak, downloadInvoke] {
        // The dialog closes after the action has run, so the action must not put a question of its
        // own into this same shared dialog.
        if (downloadInvoke) downloadInvoke();
        if (weak) weak->CloseWindow();
      },
      [weak] {
        if (weak) weak->CloseWindow();
      });
  // Opened last, because the shared dialog still carries the previous question until the texts and
  // answers above are set.
  dialog.OpenWindow();
}

void MainUI::ShowCreditWindow(const std::string& bigTitle, const std::string& title1,
                              const std::string& title2, const std::string& name1, const std::string& name2) {
  auto* window = creditWindow.Get();
  if (!window) return;
  // When the window is already open, only its content is replaced, so groups of credits can follow
  // one another in it.
  if (!window->open) window->OpenWindow();
  window->SetContent(bigTitle, title1, title2, CreditWindow::BreakLines(name1),
                     CreditWindow::BreakLines(name2));
}

// ---- the guides ----------------------------------------------------------------------------------

void MainUI::UpdateChinaHint() {
  for (auto* button : {planetHintChina.Get(), visitorHintChina.Get()})
    if (button) button->GetObject().SetActive(true);
}

void MainUI::ShowPlanetHintChina() {
  if (auto* storage = rockStorage.Get()) {
    // The page is chosen before the guide is shown: 0 for the planets, 1 for the visitors.
    storage->pageIndex = 0;
    storage->ShowGuide();
  }
}

void MainUI::ShowVisitorHintChina() {
  if (auto* storage = rockStorage.Get()) {
    storage->pageIndex = 1;
    storage->ShowGuide();
  }
}
