#include "hosts/sdl/audio.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <vector>

#include "hosts/sdl/square_wave.h"
#include "os/signal_hold.h"

namespace qvs {

namespace {

constexpr std::int16_t kAmplitude = 6000;
// Long enough for the device to play out what it already holds, and for
// a run of beeps to share one opening.
constexpr auto kKeepOpen = std::chrono::seconds(2);

#ifdef __linux__
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA reports a machine without a sound card on standard error, several
// lines at the first tone; a silent speaker is all that should come of it.
// SDL loads ALSA itself, and the handler set here holds for that instance.
// Other systems have no ALSA.
void SilenceAlsaMessages() {
#ifdef __linux__
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // no ALSA, nothing to silence; kept loaded for SDL
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(IgnoreAlsaMessage);
#endif
}

}  // namespace

Speaker::~Speaker() { Close(); }

bool Speaker::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  // The audio threads start here and keep the mask they start with: no
  // signal for them (see SdlHost::Open).
  SignalHold no_signals_for_audio_threads;
  if (!subsystem_up_) {
    SilenceAlsaMessages();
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
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_up_ = false;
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
  quiet_after_ =
      Clock::now() +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played)) +
      kKeepOpen;
}

std::optional<Speaker::Clock::duration> Speaker::UntilTick(Clock::time_point now) const {
  if (device_ == 0) return std::nullopt;
  return now >= quiet_after_ ? Clock::duration::zero() : quiet_after_ - now;
}

void Speaker::Tick() {
  // The subsystem stays up: reopening a device is quick, starting the
  // subsystem again is not.
  if (device_ != 0 && Clock::now() >= quiet_after_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

}  // namespace qvs
