// Music and sound effects that live across scenes: the music player with its fades and the two
// themes, the effect player, and the named effects on the low-latency player (or, for an effect
// the effect package lacks, on an audio player of the scene's library).
#include "app/shell/global_manager.h"

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/low_latency_player.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/slider.h"
#include "framework/debugging/easy_log.h"
#include "platform/settings/settings_store.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr float kOnVolume = 0.5f;

bool SettingOn(const char* key) { return platform::SettingsStore::Instance().GetString(key, "y") == "y"; }

}  // namespace

void GlobalManager::InitialiseNativeAudio() {
  nativePlayer_ = std::make_unique<engine::LowLatencyPlayer>();
  nativePlayer_->Initialise(3);
}

void GlobalManager::PlayAudio(const std::string& name) {
  if (auto native = soundEffectsLibraryNative.find(name); native != soundEffectsLibraryNative.end()) {
    const float volume = (sePlayer ? sePlayer->Volume() : 0) + 0.01f;
    if (nativePlayer_) nativePlayer_->Play(native->second, volume);
    return;
  }
  if (auto source = soundEffectsLibrary.find(name); source != soundEffectsLibrary.end() && source->second)
    source->second->Play();
}

void GlobalManager::ChangeBGMVolume(float amount) {
  if (bgmPlayer) bgmPlayer->SetVolume(amount);
}

void GlobalManager::ChangeSEVolume(float amount) {
  if (sePlayer) sePlayer->SetVolume(amount);
}

void GlobalManager::ApplySettings() {
  auto& settings = platform::SettingsStore::Instance();
  settings.SetString("BGM_ON", bgmPlayer && bgmPlayer->Volume() == 0 ? "n" : "y");
  settings.SetString("SFX_ON", sePlayer && sePlayer->Volume() == 0 ? "n" : "y");
  settings.Save();
}

void GlobalManager::OnBGMChange() {
  if (bgmSlider) ChangeBGMVolume(bgmSlider->Value());
}

void GlobalManager::OnSFXChange() {
  if (sfxSlider) ChangeSEVolume(sfxSlider->Value());
}

// ---- fades ---------------------------------------------------------------------------------------

// A music fade checks the cancellation mark before each step; the mark it was started under is
// its own, so a later theme change stops it and the fades that change starts run on.
engine::Routine GlobalManager::FadeInBGM(engine::Action onEnd) {
  const int generation = ++bgmFadeGeneration_;
  cancelBGMFading = false;
  if (!bgmPlayer) co_return;
  bgmPlayer->Stop();
  bgmPlayer->Play();
  const float target = SettingOn("BGM_ON") ? kOnVolume : 0;
  bgmPlayer->SetVolume(0);
  double elapsed = 0;
  while (bgmPlayer && bgmPlayer->Volume() < target && elapsed < 1) {
    co_await engine::NextFrame();
    if (generation <= bgmFadeCancelledUpTo_ || !bgmPlayer) co_return;
    bgmPlayer->SetVolume(bgmPlayer->Volume() + target * engine::Time::DeltaTime());
    elapsed += engine::Time::DeltaTime();
  }
  if (bgmPlayer) bgmPlayer->SetVolume(target);
  if (onEnd) onEnd();
}

engine::Routine GlobalManager::FadeOutBGM(engine::Action onEnd) {
  const int generation = ++bgmFadeGeneration_;
  cancelBGMFading = false;
  if (!bgmPlayer) co_return;
  const float amount = SettingOn("BGM_ON") ? kOnVolume : 0;
  bgmPlayer->SetVolume(amount);
  while (bgmPlayer && bgmPlayer->Volume() > 0) {
    co_await engine::NextFrame();
    if (generation <= bgmFadeCancelledUpTo_ || !bgmPlayer) co_return;
    bgmPlayer->SetVolume(bgmPlayer->Volume() - amount * engine::Time::DeltaTime());
  }
  if (bgmPlayer) bgmPlayer->SetVolume(0);
  if (onEnd) onEnd();
}

// A theme is minutes of samples, so only the one that plays is held decoded; the other keeps
// only its stored bytes. The theme asked for is decoded once the one playing has faded out and
// let its samples go, so that the two are never held at once, and plays from the moment its
// samples are back (the decode takes a fraction of the fade-in).
void GlobalManager::FadeInTheme(std::shared_ptr<engine::AudioClip>& theme, const char* name) {
  if (!theme) {
    auto asset = engine::Assets::Instance().Find(name, engine::AssetType::Sound);
    if (!asset) {
      engine::Log::Errorf("The theme {} is missing from the packages: the music stays as it is.", name);
      return;
    }
    theme = engine::AudioClip::FromStored(asset->bytes, name);
    if (!theme) return;
  }
  if (!bgmPlayer) return;
  // A change under way takes the theme asked for last, whichever it is.
  if (themeChanging_) {
    themeWanted_ = theme;
    return;
  }
  if (bgmPlayer->Clip() == theme) return;
  ChangeTheme(theme);
}

void GlobalManager::FadeInDark() { FadeInTheme(darkBGM, "DarkBGM"); }

void GlobalManager::FadeInMain() { FadeInTheme(mainBGM, "MainBGM"); }

void GlobalManager::ChangeTheme(const std::shared_ptr<engine::AudioClip>& theme) {
  if (!bgmPlayer || bgmPlayer->Clip() == theme) return;
  cancelBGMFading = true;
  bgmFadeCancelledUpTo_ = bgmFadeGeneration_;
  themeWanted_ = theme;
  themeChanging_ = true;
  StartRoutine(FadeOutBGM([this] {
    themeChanging_ = false;
    if (!bgmPlayer) return;
    bgmPlayer->SetClip(themeWanted_);
    // The theme that went keeps only its stored bytes until it is asked for again; the fade-in's
    // play decodes the one that comes.
    for (auto* slot : {&mainBGM, &darkBGM})
      if (*slot && *slot != themeWanted_ && (*slot)->CanUnloadAudioData()) (*slot)->UnloadAudioData();
    StartRoutine(FadeInBGM(nullptr));
  }));
}

// A song needs the memory: the music's samples go for its length (the music has faded out by
// then) and come back, decoded off the main thread, on the way home.
void GlobalManager::UnloadBGMData() {
  if (!bgmPlayer) return;
  bgmPlayer->Stop();
  const auto& clip = bgmPlayer->Clip();
  if (clip && clip->CanUnloadAudioData()) clip->UnloadAudioData();
}

void GlobalManager::LoadBGMData() {
  if (bgmPlayer && bgmPlayer->Clip()) bgmPlayer->Clip()->LoadAudioData();
}

engine::Routine GlobalManager::FadeInSFX() {
  if (!sePlayer) co_return;
  sePlayer->Play();
  const float target = SettingOn("SFX_ON") ? kOnVolume : 0;
  sePlayer->SetVolume(0);
  double elapsed = 0;
  while (sePlayer && sePlayer->Volume() < target && elapsed < 1) {
    co_await engine::NextFrame();
    if (!sePlayer) co_return;
    sePlayer->SetVolume(sePlayer->Volume() + target * engine::Time::DeltaTime());
    UpdateAudioLibraryVolume();
    elapsed += engine::Time::DeltaTime();
  }
  if (sePlayer) sePlayer->SetVolume(target);
}

engine::Routine GlobalManager::FadeOutSFX() {
  if (!sePlayer) co_return;
  const float amount = SettingOn("SFX_ON") ? kOnVolume : 0;
  sePlayer->SetVolume(amount);
  double elapsed = 0;
  while (sePlayer && sePlayer->Volume() >= 0 && elapsed < 1) {
    co_await engine::NextFrame();
    if (!sePlayer) co_return;
    sePlayer->SetVolume(sePlayer->Volume() - amount * engine::Time::DeltaTime());
    UpdateAudioLibraryVolume();
    elapsed += engine::Time::DeltaTime();
  }
  if (sePlayer) sePlayer->SetVolume(0);
}

// ---- the effect libraries ------------------------------------------------------------------------

void GlobalManager::StartDecodingSFX() {
  if (sfxDecoding) return;
  EasyLog::EasyLogger::RecordTime();
  audioBundle = OpenPlatformPackage("audio");
  std::vector<std::shared_ptr<const engine::Asset>> sounds;
  if (audioBundle) sounds = audioBundle->LoadAll(engine::AssetType::Sound);
  EasyLog::EasyLogger::LogUsedTimeSinceRecorded("Load Audio Bundle");

  // Decoding is the clips' loading of their audio data; it runs off the main thread.
  auto decoding = std::make_shared<SFXDecoding>();
  decoding->expected = sounds.size();
  sfxDecoding = decoding;
  for (const auto& sound : sounds) {
    engine::AudioClip::DecodeAsync(sound->bytes, sound->name, *this,
                                   [decoding](std::shared_ptr<engine::AudioClip> clip) {
                                     ++decoding->arrived;
                                     if (clip) decoding->clips.push_back(std::move(clip));
                                   });
  }
}

engine::Routine GlobalManager::PreloadSFX() {
  StartDecodingSFX();
  const auto decoding = sfxDecoding;
  EasyLog::EasyLogger::RecordTime();
  while (decoding->arrived < decoding->expected) co_await engine::NextFrame();
  sfxDecoding.reset();  // a later load decodes them again
  EasyLog::EasyLogger::LogUsedTimeSinceRecorded("Clip Loading");
  const auto clips = &decoding->clips;

  EasyLog::EasyLogger::RecordTime();
  soundEffectsLibrary.clear();
  soundEffectsLibraryNative.clear();
  if (audioLibrary) {
    for (const auto& child : audioLibrary->Children()) {
      auto* source = child->Get<engine::AudioSource>();
      if (!source) continue;
      if (!soundEffectsLibrary.emplace(child->name, engine::Weak<engine::AudioSource>(source)).second)
        throw std::runtime_error("The sound effect " + child->name + " is in the library twice.");
    }
  }
  for (auto& clip : *clips) {
    if (soundEffectsLibraryNative.count(clip->Name()))
      throw std::runtime_error("The sound effect " + clip->Name() + " is in the effect package twice.");
    // The player holds the samples from here on; our reference goes with this routine.
    if (nativePlayer_) nativePlayer_->Load(clip->Name(), clip);
    soundEffectsLibraryNative.emplace(clip->Name(), clip->Name());
  }
  EasyLog::EasyLogger::LogUsedTimeSinceRecorded("Native Loading");
}

// The library's players give their clips up before a song, which needs the memory, and take
// them again from the packages afterwards.
void GlobalManager::LoadSFX() {
  for (auto& [name, source] : soundEffectsLibrary) {
    if (!source || source->Clip()) continue;
    auto clip = unloadedEffects_.find(name);
    if (clip != unloadedEffects_.end()) source->SetClip(engine::AssetCache::LoadClip(clip->second));
  }
  unloadedEffects_.clear();
}

void GlobalManager::UnloadSFX() {
  for (auto& [name, source] : soundEffectsLibrary) {
    if (!source || !source->Clip()) continue;
    unloadedEffects_[name] = source->Clip()->Name();
    source->SetClip(nullptr);
  }
}
