#pragma once
// The PC speaker on SDL audio. The device is opened at the first tone and
// closed again once the speaker has been quiet for a while, so an idle
// editor keeps no audio thread streaming silence. Without an audio device
// every tone is silent and nothing is reported.
#include <chrono>
#include <optional>

#include <SDL.h>

namespace qvs {

class Speaker {
 public:
  using Clock = std::chrono::steady_clock;

  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker();

  // Replaces any tone still sounding; returns at once.
  void Play(int hz, double seconds);
  // Called now and then; closes the device after a quiet spell.
  void Tick();
  // How long until Tick has something to do; nothing while the device is
  // closed.
  std::optional<Clock::duration> UntilTick(Clock::time_point now) const;
  // Ends any tone and lets go of the audio subsystem; before SDL_Quit.
  void Close();

 private:
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  bool unavailable_ = false;  // opening failed once; stay silent
  bool subsystem_up_ = false;
  Clock::time_point quiet_after_{};
};

}  // namespace qvs
