// The hub's start-up, its place among the scene's links, and the per-frame input rule.
#include "home/main_ui.h"
#include "app/publisher/pelora_sdk.h"

#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas_group.h"
#include "framework/pools/object_pool_manager.h"
#include "home/accelerometer_control.h"
#include "home/friend_position.h"
#include "home/gain_item_window.h"
#include "home/portal_controller.h"
#include "home/rock_storage.h"
#include "home/settings_window.h"
#include "home/trade_square.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"
#include "rhythm/songs/music_game_window.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/download_window.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

// ---- creation and start-up -----------------------------------------------------------------------

void MainUI::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  HomeLink::current = this;
  Aerivale::HomeScreenLink::Register(this);
}

void MainUI::OnDestroy() {
  if (instance_.Get() != this) return;
  instance_.Reset();
  if (HomeLink::current == this) HomeLink::current = nullptr;
  if (Aerivale::HomeScreenLink::Current() == this) Aerivale::HomeScreenLink::Register(nullptr);
}

void MainUI::Start() { StartRoutine(SetUp()); }

engine::Routine MainUI::SetUp() {
  ready = false;
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  // The facility windows have built their tiles and the visitors have their places: the trade
  // square, the storehouse, the visitors' places and the song menu, which a player back from a
  // song finds open at once. The menu lists the songs the bonsai reads from the header package;
  // without a bonsai to read them the island starts without waiting for it.
  co_await engine::Until([this] { return !tradeSquare || tradeSquare->ready; });
  co_await engine::Until([this] { return !rockStorage || rockStorage->ready; });
  co_await engine::Until([] {
    auto* places = FriendPosition::Instance();
    return !places || places->ready;
  });
  co_await engine::Until([this] {
    auto* menu = MusicGameWindow::Instance();
    return !menu || menu->ready || !bonsai || (bonsai->ready && !bonsai->musicHeaders);
  });
  engine::Input::SetMultiTouch(true);
  SetTravelPlanetView();
  InstantiateAnimalIfAny();
  UpdateDandelion();
  RefreshMemoryProgress();
  UpdateChinaHint();
  CreateFriendObjectsIfNotExistYet();
  if (moon) {
    const auto& dispelled = Aerivale::GameSave::currentSave->dispeledKeyMemories;
    const bool lit = std::find(dispelled.begin(), dispelled.end(), "Memory_192") != dispelled.end();
    if (auto& sprite = lit ? lightMoon : normalMoon) moon->sprite = sprite;
  }
  CreateMemoryPiecesPool();
  ready = true;

  co_await engine::Until([this] { return CharactersReady(); });
  if (settingsWindow) settingsWindow->InitializePrivacyPolicyAndUserAgreement();
  inputTimer = 0;
  if (auto* manager = GlobalManager::Instance(); manager && manager->forChina) CheckForLoginBonus();
  // Declared in a frame after the load, as every scene does.
  co_await engine::NextFrame();
  if (auto* manager = GlobalManager::Instance()) manager->sceneInitialized = true;

  co_await engine::Seconds(1.5);
  InvokeRepeating("CheckReturnOfTravel", 1, 1, [this] { CheckReturnOfTravel(); });
  InvokeRepeating("CheckFriendEndVisiting", 1, 1, [this] { CheckFriendEndVisiting(); });
}

// The memory puzzle's tiles, parked under its board; boards of up to 7 x 7 fit.
void MainUI::CreateMemoryPiecesPool() {
  auto* puzzle = MemoryPuzzleWindow::Instance();
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  auto* board = puzzle ? puzzle->puzzleRoot.Get() : nullptr;
  if (!board || !pools || !puzzle->pieceTemplate) return;
  engine::Weak<MemoryPuzzleWindow> window(puzzle);
  puzzle->memoryPiecesPool = pools->CreateObjectPool(
      MemoryPuzzleWindow::kPoolName, &board->transform,
      [window, board]() -> Tavrin::PoolEntry {
        auto* owner = window.Get();
        if (!owner) return {};
        return Tavrin::PoolEntry(owner->pieceTemplate(*board));
      },
      MemoryPuzzleWindow::kPoolSize, false, false);
}

// Veyla takes her place once the grass balls have taken theirs.
bool MainUI::CharactersReady() const {
  auto* veyla = VEYLAAIController::Instance();
  return !veyla || veyla->ready;
}

// The island's tilt calibrates 2 s after it starts; a scene without one waits for nothing.
bool MainUI::TiltReady() const {
  auto* tilt = AccelerometerControl::Instance();
  return !tilt || tilt->ready;
}

void MainUI::SetRandomDialogs() {
  if (auto* veyla = VEYLAAIController::Instance()) veyla->SetRandomDialogs();
  if (auto* crystal = PortalCrystalController::Instance()) crystal->SetRandomDialogs();
}

// ---- links ---------------------------------------------------------------------------------------

ConfirmationWindow& MainUI::SharedDialog() { return *confirmation; }

void MainUI::AskToLeave() {
  auto* dialog = confirmation.Get();
  if (!dialog || dialog->open) return;
  engine::Weak<ConfirmationWindow> weak(dialog);
  dialog->SetCloseButton(false);
  dialog->SetButtonName(LocalizationManager::GetValue("LeaveGame_Yes"),
                        LocalizationManager::GetValue("LeaveGame_Stay"));
  dialog->SetConfirmation(
      LocalizationManager::GetValue("LeaveGame_Title"), nullptr,
      LocalizationManager::GetValue("LeaveGame_Text"),
      [weak] {
        if (weak) weak->CloseWindow();
        engine::World::Instance().RequestQuit();
      },
      [weak] {
        if (weak) weak->CloseWindow();
      });
  // The back key again answers no.
  dialog->onBackPressed = [weak] {
    if (weak) weak->CloseWindow();
  };
  dialog->OpenWindow();
}

DownloadWindow* MainUI::SharedDownloadWindow() { return downloadWindow.Get(); }

void MainUI::PrepareHandOver() {
  for (const engine::TextureRef& picture : handOverPictures)
    if (picture) picture->DecodeAhead();
}

void MainUI::PlayStartEffects() {
  for (auto* effect : {onStartMaskEffect.Get(), circleEffect.Get()})
    if (effect) effect->Play();
}

void MainUI::AddGainItemToQueue(const Aerivale::ReceiveItem& item) {
  if (gainItemWindow) gainItemWindow->AddGainItemToQueue(item);
}

void MainUI::StartShowingItemViews() {
  if (gainItemWindow) gainItemWindow->StartShowingItemViews();
}

// ---- every frame ---------------------------------------------------------------------------------

void MainUI::Update() {
  // The back key on the bare island asks whether to leave the game: the publisher's host asks in
  // the China edition; elsewhere there is no host, and the game asks itself. Not while a lesson
  // runs: between its lines and its finger the input is free for a moment, and a question asked
  // then would stand under the finger's hold and the window it opens.
  const bool lesson = GuidanceLink::current && GuidanceLink::current->StepRunning();
  if (UIWindow::allWindowInstances.empty() && !WindowGates::InputBlocked() &&
      !WindowGates::DialoguePlaying() && !backDisabled && !lesson &&
      engine::Input::KeyPressed(engine::Key::Escape)) {
    auto* manager = GlobalManager::Instance();
    if (manager && manager->forChina)
      pelorasdk::PeloraSDK::getInstance()->exit();
    else
      AskToLeave();
  }
  const bool touched = engine::Input::TouchCount() > 0 || engine::Input::MouseHeld();
  if (touched) {
    inputTimer = 0;
    ShowUI();
  } else {
    inputTimer += engine::Time::DeltaTime();
    if (inputTimer > HideUIThreshold) HideUI();
  }
}

void MainUI::ChannelAtThePortal() {
  auto* manager = GlobalManager::Instance();
  if (auto* veyla = VEYLAAIController::Instance()) {
    if (portalController) veyla->Look(portalController->GetTransform());
    veyla->Channel();
    auto* zoom = ZoomControl::Instance();
    auto* camera = engine::Camera::Main();
    if (zoom && camera && manager) {
      const glm::vec3 at = veyla->GetTransform().Position();
      const glm::vec3 target = zoom->ClampCameraPosition({at.x, at.y, ZoomControl::kCameraZ},
                                                         zoom->minCameraSize, camera->Aspect());
      manager->LerpCameraPosition(target, 1, nullptr);
      manager->LerpCameraSize(zoom->minCameraSize, 1, nullptr);
    }
  }
  if (auto* effect = circleEffect.Get()) effect->Play();
  if (auto* animal = currentAnimal.Get()) {
    if (auto* state = animal->State()) state->SetAnimation(0, "out", false);
  }
  PlayAudio("Transfer");
}
