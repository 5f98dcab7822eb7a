// Input blocking, the full-screen cover and its loading display, scene loads that wait for the
// new scene to declare itself ready, the two camera tweens, and the loading theme and teleport
// effect settings.
#include "app/shell/global_manager.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/windows/ui_window.h"

namespace {

// The empty end of both fades. The cover's picture is drawn opaque, so the zero alpha reaches only
// the fade group, while the white is the colour the picture blends from or towards.
constexpr engine::Color kClearWhite{1, 1, 1, 0};

// The picture stays at alpha 1 because the fade group already carries the transparency. The two
// multiply, so fading both would show a half-way 0.5 as 0.25.
engine::Color Opaque(engine::Color color) { return {color.r, color.g, color.b, 1}; }
engine::Color WithAlpha(engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

}  // namespace

// ---- input ---------------------------------------------------------------------------------------

void GlobalManager::BlockInput() {
  // Blocking is a flag and not a count: after two calls to BlockInput, a single UnblockInput
  // releases the input for both callers.
  if (blockInput) return;
  if (uiBlock) uiBlock->SetActive(true);
  if (raycastBlock) raycastBlock->SetActive(true);
  // The blockers stop touches, not keys: a button keeps the selection its tap gave it, and the
  // Return or Space key would press it again behind them. A field being typed into keeps it.
  if (auto* events = engine::EventSystem::Current()) {
    if (auto* selected = events->CurrentSelectedGameObject(); selected && selected->Get<engine::Button>())
      events->SetSelectedGameObject(nullptr);
  }
  blockInput = true;
}

void GlobalManager::UnblockInput() {
  if (!blockInput) return;
  if (uiBlock) uiBlock->SetActive(false);
  if (raycastBlock) raycastBlock->SetActive(false);
  blockInput = false;
}

// ---- the cover -----------------------------------------------------------------------------------

void GlobalManager::ApplyCoverColor(engine::Color color) {
  // Splits one colour over two widgets: black with alpha 0.5 becomes an opaque black picture under
  // a group alpha of 0.5.
  if (fullScreenCover) fullScreenCover->color = Opaque(color);
  if (fullScreenCoverCG) fullScreenCoverCG->alpha = color.a;
}

void GlobalManager::SetLoadingDisplay(bool shown) {
  if (loadIcon) loadIcon->GetObject().SetActive(shown);
  if (loadText) loadText->GetObject().SetActive(shown);
}

void GlobalManager::ScreenFadeInColor(engine::Color toColor, float duration, engine::Action onComplete,
                                      bool withLoading) {
  // A request made while a timed fade runs is dropped whole. Its onComplete is not called either,
  // so a caller must not rely on the callback to carry on.
  if (fading) return;
  SetLoadingDisplay(withLoading);
  if (chinaGroup) chinaGroup->SetActive(withLoading);
  if (duration > 0) {
    ScreenFadeColor(kClearWhite, toColor, duration, std::move(onComplete), withLoading);
    return;
  }
  // With a duration of zero or less the end state is set at once and onComplete runs before this
  // call returns. Input is not blocked on this path, and "fading" stays false.
  ApplyCoverColor(toColor);
  if (withLoading) {
    if (auto* localization = LocalizationManager::Instance())
      localization->ChangeFontAndLineSpacing(loadText.Get());
    if (loadIcon) loadIcon->color = engine::Color::White();
    if (loadText) loadText->color = textColorToFade;
  }
  if (onComplete) onComplete();
}

void GlobalManager::ScreenFadeOutColor(engine::Color fromColor, float duration, engine::Action onComplete,
                                       bool withLoading) {
  if (fading) return;
  if (duration > 0) {
    if (chinaGroup) chinaGroup->SetActive(false);
    // The caller's work comes first; the loading display goes once it is done.
    ScreenFadeColor(
        fromColor, kClearWhite, duration,
        [this, onComplete = std::move(onComplete)] {
          // By now ScreenFadeColor has cleared "fading" and released the input, so this work may
          // start a fade of its own.
          if (onComplete) onComplete();
          SetLoadingDisplay(false);
        },
        withLoading);
    return;
  }
  ApplyCoverColor(kClearWhite);
  if (fullScreenCover) fullScreenCover->color = engine::Color::White();
  if (withLoading) {
    if (loadIcon) loadIcon->color = kClearWhite;
    if (loadText) loadText->color = engine::Color::Clear();
    SetLoadingDisplay(false);
  }
  if (onComplete) onComplete();
}

void GlobalManager::ScreenFadeColor(engine::Color fromColor, engine::Color toColor, float duration,
                                    engine::Action onComplete, bool withLoading) {
  // Set before the tweens start, since this flag is what makes the two public fades turn further
  // requests away. This method does not test it, so callers must.
  fading = true;
  BlockInput();
  ApplyCoverColor(fromColor);
  if (withLoading) {
    const engine::Color text = textColorToFade;
    // The icon and the caption follow the cover's alpha: at t = 0.25 a fade from 0 to 1 gives
    // 0.25, and one from 1 to 0 gives 0.75. The caption's colour is a copy, so a theme change
    // during the fade does not reach it.
    auto setDisplay = [this, text, from = fromColor.a, to = toColor.a](float t) {
      const float alpha = from + (to - from) * t;
      if (loadIcon) loadIcon->color = WithAlpha(engine::Color::White(), alpha);
      if (loadText) loadText->color = WithAlpha(text, alpha);
    };
    setDisplay(0);
    engine::Tweens::Value(*this, 0, 1, duration, setDisplay);
  }
  // The fade group carries the alpha, the picture the colour; both move with the default ease.
  engine::Tweens::Value(*this, fromColor.a, toColor.a, duration, [this](float alpha) {
    if (fullScreenCoverCG) fullScreenCoverCG->alpha = alpha;
  });
  // From clear white to opaque black, the half-way picture is an opaque mid grey, shown at the
  // group's own alpha of that moment.
  auto colour = engine::Tweens::Value(*this, 0, 1, duration, [this, fromColor, toColor](float t) {
    if (fullScreenCover) fullScreenCover->color = Opaque(engine::Color::Lerp(fromColor, toColor, t));
  });
  // The end of the whole fade hangs on this one tween; the others run for the same duration. The
  // flag and the input are released before the callback, so a callback that wants the input
  // blocked has to block it again itself.
  colour->OnComplete([this, onComplete = std::move(onComplete)] {
    fading = false;
    UnblockInput();
    if (onComplete) onComplete();
  });
  coverTween_ = colour;
}

// ---- scenes --------------------------------------------------------------------------------------

void GlobalManager::LoadScene(const std::string& sceneName, OnLoadingProgress onLoadingProgress,
                              engine::Action onComplete) {
  StartRoutine(LoadSceneAsync(sceneName, std::move(onLoadingProgress), std::move(onComplete)));
}

// The name and the callbacks are taken by value because the routine lives on over many frames,
// long after the strings of LoadScene's caller may be gone.
engine::Routine GlobalManager::LoadSceneAsync(std::string sceneName, OnLoadingProgress onLoadingProgress,
                                              engine::Action onComplete) {
  // A second load during the first is ignored, and its onComplete never runs.
  if (loadingScene) co_return;
  BlockInput();
  loadingScene = true;
  auto load = engine::World::Instance().LoadSceneAsync(sceneName);
  while (!load->done) {
    if (onLoadingProgress) onLoadingProgress(load->progress);
    co_await engine::NextFrame();
  }
  loadingScene = false;
  // Cleared only after the load is done, so a value left over from the previous scene cannot end
  // the wait below. The new scene has to set it after this point.
  sceneInitialized = false;
  float timer = 0;
  while (!sceneInitialized) {
    co_await engine::NextFrame();
    if (sceneInitialized) break;
    timer += engine::Time::DeltaTime();
    // A reminder and not a time limit: the first message comes after 4 seconds, and the step back
    // to -20 puts about 24 seconds between later ones. The wait goes on and the input stays
    // blocked until the scene reports itself.
    if (timer > 4) {
      engine::Log::Info("You may forget to change the sceneInitialized variable after chaning a scene");
      timer = -20;
    }
  }
  UnblockInput();
  if (onComplete) onComplete();
}

void GlobalManager::ChangedActiveScene(const std::string&, const std::string&) {
  // A canvas that still has a camera keeps it; one without takes the main camera of the moment.
  for (auto* canvasObject : {globalCanvas.Get(), dialogCanvas.Get()}) {
    auto* canvas = canvasObject ? canvasObject->Get<engine::Canvas>() : nullptr;
    if (canvas && !canvas->camera) canvas->camera = engine::Camera::Main();
  }
}

// ---- camera --------------------------------------------------------------------------------------

void GlobalManager::LerpCameraPosition(glm::vec3 target, float duration, engine::Action onComplete) {
  auto* camera = engine::Camera::Main();
  // Without a main camera nothing moves and onComplete is not called; LerpCameraSize does the
  // same.
  if (!camera) return;
  auto tween = engine::Tweens::Move(camera->GetTransform(), target, duration);
  if (onComplete) tween->OnComplete(std::move(onComplete));
}

void GlobalManager::LerpCameraSize(float target, float duration, engine::Action onComplete) {
  auto* camera = engine::Camera::Main();
  if (!camera) return;
  // The camera may go away with its scene while the tween runs, so both functions reach it through
  // a weak reference: reading then gives 0 and writing does nothing.
  engine::Weak<engine::Camera> weak(camera);
  auto tween = engine::Tweens::To<float>(
      *camera, [weak] { return weak ? weak->orthographicSize : 0.f; },
      [weak](float size) {
        if (weak) weak->orthographicSize = size;
      },
      target, duration);
  if (onComplete) tween->OnComplete(std::move(onComplete));
}

// ---- settings ------------------------------------------------------------------------------------

void GlobalManager::SetLoadingTheme(const std::string& theme) {
  // These colours are read when a fade is started, so a change shows from the next fade on. A name
  // other than the two leaves everything as it is.
  if (theme == "White") {
    colorToFade = normalLoadingThemeColor;
    textColorToFade = normalLoadingTextColor;
    if (healthCareChina) healthCareChina->color = engine::Color::Black();
  } else if (theme == "Black") {
    colorToFade = darkLoadingThemeColor;
    textColorToFade = darkLoadingTextColor;
    if (healthCareChina) healthCareChina->color = engine::Color::White();
  }
}

void GlobalManager::SetTeleportEffect(const std::string& name) {
  // An unknown name keeps the effect set before.
  if (name == "Flashing") effect = TeleportEffect::Flashing;
  if (name == "Darkening") effect = TeleportEffect::Darkening;
}

void GlobalManager::OpenLoadingWindow() {
  if (loadingWindow) loadingWindow->OpenWindow();
}
