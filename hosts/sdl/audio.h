#pragma once
// The PC speaker on SDL audio. The device is opened at the first tone and
// closed again once the speaker has been quiet for a while, so an idle
// editor keeps no audio thread streaming silence. Without an audio device
// every tone is silent and nothing is reported.
#include <SDL.h>

#include <chrono>

namespace qvs {

class Speaker {
 public:
  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker();

  // Replaces any tone still sounding; returns at once.
  void Play(int hz, double seconds);
  // Called now and then; closes the device after a quiet spell.
  void Tick();
  // Ends any tone and lets go of the audio subsystem; before SDL_Quit.
  void Close();

 private:
  using Clock = std::chrono::steady_clock;
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  bool unavailable_ = false;  // opening failed once; stay silent
  bool subsystem_up_ = false;
  Clock::time_point quiet_after_{};
};

}  // namespace qvs
