#include "home/main_ui.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "engine/graphics/particle_system.h"
#include "ui/windows/confirmation_window.h"

void MainUI::OnCreate() {
  instance_ = this;
  HomeLink::current = this;
}

void MainUI::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
  if (HomeLink::current == this) HomeLink::current = nullptr;
}

void MainUI::Start() { StartRoutine(SetUp()); }

void MainUI::Update() {}

engine::Routine MainUI::SetUp() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  ready = true;
  // Declared in a frame after the load, as every scene does.
  co_await engine::NextFrame();
  if (auto* manager = GlobalManager::Instance()) manager->sceneInitialized = true;
}

// The island's tilt control comes with the island's camera; until the scene has one there is
// nothing to calibrate.
bool MainUI::TiltReady() const { return true; }

ConfirmationWindow& MainUI::SharedDialog() { return *confirmation; }

void MainUI::PlayStartEffects() {
  for (auto* effect : {onStartMaskEffect.Get(), circleEffect.Get()})
    if (effect) effect->Play();
}

void MainUI::CheckReturnOfTravel() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  // The new-day reset counts whole local days from 0001-01-01.
  const auto today = static_cast<int32_t>(engine::DateTime::Now().Ticks() / engine::TimeSpan::kTicksPerDay);
  if (today > save->lastUpToDateDays) {
    save->lastUpToDateDays = today;
    save->OnNewDay();
  }
}
