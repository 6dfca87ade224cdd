#include "hosts/sdl/audio.h"

#include <vector>

#include "hosts/sdl/square_wave.h"

namespace qvs {

namespace {

constexpr std::int16_t kAmplitude = 6000;
// Long enough for the device to play out what it already holds, and for
// a run of beeps to share one opening.
constexpr auto kKeepOpen = std::chrono::seconds(2);

}  // namespace

Speaker::~Speaker() {
  Close();
  if (subsystem_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speaker::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (!subsystem_up_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      unavailable_ = true;
      return false;
    }
    subsystem_up_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // a short buffer keeps the beep's start prompt
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    unavailable_ = true;
    return false;
  }
  sample_rate_ = have.freq;
  return true;
}

void Speaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Speaker::Play(int hz, double seconds) {
  if (!Open()) return;
  std::vector<std::int16_t> samples = SquareWave(hz, seconds, sample_rate_, kAmplitude);
  SDL_ClearQueuedAudio(device_);
  if (!samples.empty()) {
    SDL_QueueAudio(device_, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  }
  SDL_PauseAudioDevice(device_, 0);
  double played = samples.size() / static_cast<double>(sample_rate_);
  quiet_after_ = Clock::now() +
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played)) +
                 kKeepOpen;
}

void Speaker::Tick() {
  if (device_ != 0 && Clock::now() >= quiet_after_) Close();
}

}  // namespace qvs
