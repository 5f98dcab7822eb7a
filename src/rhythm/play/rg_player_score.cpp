// Combo and score, the progress marks of poor stretches, and the ending with its count-up.
#include "app/save/game_save.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"
#include "rhythm/play/game_progress_bar_controller.h"
#include "rhythm/play/rg_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Tavrin::Rhythm {

namespace {
constexpr float kTolerance = 1e-5f;
// ShowScore's count closes in on 1 by ever smaller steps, so it needs a tolerance to end.
bool Near(float a, float b) { return std::fabs(a - b) <= kTolerance; }
}  // namespace

std::string RGPlayer::FormatPercent(float fraction) {
  // Fixed formatting never reads the process locale.
  return fmt::format("{:.2f} %", static_cast<double>(fraction) * 100.0);
}

// A perfect is worth 1 and a normal 0.8 of the chart's full combo: 6 perfects and 2 normals out of
// 10 give 0.6 + 0.16 = 0.76. The early return also covers a maxCombo of 0, which would otherwise
// be a divisor.
float RGPlayer::GetPercentScore() const {
  if (perfectCount >= maxCombo) return 1;
  const float max = static_cast<float>(maxCombo);
  return std::clamp(static_cast<float>(perfectCount) / max + 0.8f * static_cast<float>(normalCount) / max,
                    0.0f, 1.0f);
}

// Counts judgements, not notes. A hold gives 1 for its head and, for each point, 1 plus
// numberOfPointFromLast, with negative values taken as 0. Two points with a value of 1 make 1 + 2
// + 2 = 5.
int RGPlayer::FindMaxPossibleCombo() const {
  if (!project) return 0;
  int64_t count = 0;
  for (const auto& lane : project->playableTracks) {
    if (!lane) continue;
    for (const auto& node : lane->GetTrackNodes(*project)) {
      if (const auto* hold = dynamic_cast<const PlayableLongHoldNode*>(node.get())) {
        count += 1;
        for (const auto& point : hold->note->children) count += 1 + std::max(0, point->numberOfPointFromLast);
      } else {
        count += 1;
      }
    }
  }
  // The sum is kept in 64 bits and capped at 2^30, so the cast to int cannot overflow.
  return static_cast<int>(std::min<int64_t>(count, 1 << 30));
}

void RGPlayer::UpdateCombo() {
  if (engine::Text* text = comboText.Get()) text->text = std::to_string(combo);
}

void RGPlayer::UpdateScore() {
  if (engine::Text* text = scoreText.Get()) text->text = FormatPercent(GetPercentScore());
}

void RGPlayer::AddCombo(bool perfect) {
  combo += 1;
  UpdateCombo();
  AnyPerfectOrNormal();
  if (perfect) {
    perfectCount += 1;
  } else {
    normalCount += 1;
  }
  UpdateScore();
}

// Leaves perfectCount and normalCount alone: a miss breaks the combo but takes nothing off the
// score already earned.
void RGPlayer::MissCombo() {
  combo = 0;
  UpdateCombo();
  AnyPoor();
}

void RGPlayer::RefreshMaterial(float time) {
  if (GameProgressBarController* bar = progressBarController.Get())
    bar->RefreshMaterial(time, barOfPerfectPoor);
}

// Opens a poor stretch by adding its start, as a fraction of the whole timeline, to
// barOfPerfectPoor. Further misses while it is open add no mark and do not restart the timer.
void RGPlayer::AnyPoor() {
  if (pooring || !timeline) return;
  const float at = timeline->CurrentTime() / timeline->GetTotalTime();
  barOfPerfectPoor.push_back(at);
  RefreshMaterial(at);
  pooring = true;
  pooringTimer = 0;
}

// Closes the stretch with its end fraction, but not until pooringTimer, advanced in
// UpdateTimeInfo, has passed 1 second. A miss at 30 s followed by a hit at 30.5 s stays one open
// stretch; a hit at 31.2 s closes it.
void RGPlayer::AnyPerfectOrNormal() {
  if (!pooring || pooringTimer <= 1 || !timeline) return;
  const float at = timeline->CurrentTime() / timeline->GetTotalTime();
  barOfPerfectPoor.push_back(at);
  RefreshMaterial(at);
  pooring = false;
}

// ---- the ending --------------------------------------------------------------------------------

void RGPlayer::ShowEnding() {
  for (auto* butterfly : {&butterflyL, &butterflyR, &butterflyM}) {
    if (engine::ParticleSystem* system = butterfly->Get()) system->Stop();
  }
  if (engine::Object* info = playInfoRoot.Get()) info->SetActive(false);
  if (engine::Object* ending = endingParent.Get()) ending->SetActive(true);

  const float p = GetPercentScore();
  if (engine::Object* perfect = perfectText.Get()) perfect->SetActive(false);
  // A score of exactly 0.5 already gets the normal effect.
  engine::ParticleSystem* effect = p < 0.5f     ? badEnding.Get()
                                   : Near(p, 1) ? perfectEnding.Get()
                                                : normalEnding.Get();
  if (effect) effect->Play();

  // The callback runs when the count-up lands, so the perfect caption pops in after the final
  // number and not before.
  StartRoutine(ShowScore(p, [this] {
    if (perfectCount < maxCombo) return;
    if (engine::Object* perfect = perfectText.Get()) {
      perfect->SetActive(true);
      perfect->transform.SetLocalScale(0.6f);
      engine::Tweens::Scale(perfect->transform, 1.0f, 0.4f);
    }
  }));

  engine::Log::Infof("Complete rate: {}", p);
  // The record is stored in this same call, without waiting for the count-up. With no current
  // save, nothing is recorded.
  if (auto save = Aerivale::GameSave::currentSave) {
    save->AddMusicGameRecord(loadedProjectName, p);
    Aerivale::GameSave::Save(*save);
  }
}

engine::Routine RGPlayer::ShowScore(float p, std::function<void()> end) {
  float c = 0;
  if (engine::Text* score = endingScore.Get()) score->text = FormatPercent(0);
  // The result rises into place; the count starts once it stands.
  auto risen = std::make_shared<bool>(false);
  // Held weakly because the tween calls back over many frames and must cope with the group having
  // gone.
  engine::Weak<engine::CanvasGroup> group = endingParent ? endingParent->Get<engine::CanvasGroup>() : nullptr;
  auto endingScoreAnimation = engine::Tweens::Value(*this, 0, 1, endingScoreRise, [group](float v) {
    if (engine::CanvasGroup* shown = group.Get()) shown->alpha = v;
  });
  // The flag is shared, so the tween's callback and this coroutine each keep it alive for as long
  // as they need it.
  endingScoreAnimation->OnComplete([risen] { *risen = true; });
  co_await engine::Until([risen] { return *risen; });
  while (true) {
    if (Near(c, 1)) {
      // The count lands on the score itself.
      if (engine::Text* score = endingScore.Get()) score->text = FormatPercent(p);
      end();
      co_await engine::Seconds(2);
      ExitPlayer(false);
      co_return;
    }
    // Covers 15% of the remaining gap per frame: 0, 0.15, 0.2775 and so on. The gap falls below
    // the tolerance after about 71 frames, so the length of the count depends on the frame rate.
    c = std::clamp(c + (1 - c) * 0.15f, 0.0f, 1.0f);
    if (engine::Text* score = endingScore.Get()) score->text = FormatPercent(c * p);
    engine::Log::Infof("Counting the score: {}", c * p);
    co_await engine::NextFrame();
  }
}

}  // namespace Tavrin::Rhythm
