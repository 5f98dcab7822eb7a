// The mixer on SDL's sound device, and the silent clock that stands in for a missing one.
#include "engine/audio/mixer.h"

#include "engine/audio/mixer_state.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

SDL_AudioDeviceID gDevice = 0;

}  // namespace

struct MixerDevice {
  static void Callback(void* user, Uint8* stream, int length) {
    tMixing = true;
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream),
                                      length / static_cast<int>(sizeof(float) * Mixer::kChannels));
    tMixing = false;
  }
};

Mixer::Mode Mixer::Restart() {
  switch (mode_) {
    case Mode::Closed: break;
    case Mode::Manual: OpenManual(); break;
    case Mode::Device:
    case Mode::Silent: {
      const MixerOptions options = options_;
      Open(options);
      break;
    }
  }
  return mode_;
}

Mixer::Mode Mixer::Open(const MixerOptions& options) {
  Close();
  options_ = options;
  EnsureHook();
  MixerState& s = *state_;
  int frames = 64;
  while (frames < std::min(options.bufferFrames, 8192)) frames *= 2;
  s.bufferFrames = frames;

  if (!options.driver.empty())
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
  bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initialised) {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(frames);
    want.callback = &MixerDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always runs
    // at its own rate and the clock counts its samples.
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (gDevice == 0) {
    Log::Warningf("No sound device ({}): the game runs without sound.", SDL_GetError());
    if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.silentStart = Clocks::Frame().Now();
    s.silentBase = 0;
    s.silentBuffer.assign(static_cast<size_t>(frames) * kChannels, 0.0f);
    ReopenBuses();
    mode_ = Mode::Silent;
    return mode_;
  }
  ReopenBuses();
  mode_ = Mode::Device;
  SDL_PauseAudioDevice(gDevice, 0);
  return mode_;
}

void Mixer::Close() {
  if (mode_ == Mode::Device) {
    // Returns once the callback has finished; from here no other thread mixes.
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (mode_ != Mode::Closed) Reset();
}

}  // namespace engine
