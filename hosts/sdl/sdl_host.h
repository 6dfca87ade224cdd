#pragma once
// The real window: shows the emulated PC's screen, feeds it keys and the
// mouse, plays its tones and keeps its clock in real time. Between input
// polls it sleeps on the event queue instead of spinning.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/sdl/audio.h"
#include "hosts/sdl/button_queue.h"
#include "hosts/sdl/frame.h"
#include "hosts/sdl/frame_pacer.h"
#include "hosts/sdl/key_map.h"
#include "pc/pc.h"

namespace qvs {

class SdlHost : public Host {
 public:
  // Nothing, with SDL's reason in *error, when there is no display or the
  // window cannot be made.
  static std::unique_ptr<SdlHost> Open(std::string* error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Poll(Pc& pc) override;
  void Pause(Pc& pc, double seconds) override;
  void Tone(Pc& pc, int hz, double ticks) override;

 private:
  using Clock = FramePacer::Clock;

  // What the program could see change between two polls.
  struct Seen {
    std::uint64_t screen_version = 0;
    bool pointer_shown = false;
    int pointer_x = -1, pointer_y = -1;
    int keys_waiting = 0;
    bool operator==(const Seen&) const = default;
  };

  explicit SdlHost(int refresh_hz);
  bool MakeWindow(std::string* error);

  void DrainEvents(Pc& pc);
  void Handle(Pc& pc, const SDL_Event& event);
  void WaitForEvent(Pc& pc, Clock::duration longest);
  void ThrowIfStopping() const;

  Seen Look(const Pc& pc) const;
  bool FrameWanted(const Pc& pc) const;
  void PresentIfDue(Pc& pc);
  void Present(Pc& pc);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int window_width_ = kScreenWidth, window_height_ = kScreenHeight;

  FramePacer pacer_;
  Speaker speaker_;
  KeystrokeMerger keystrokes_;
  ButtonQueue buttons_;
  std::optional<HostStop::Reason> stop_;

  Frame screen_;  // the screen alone, remade only when its version moves
  std::optional<std::uint64_t> screen_made_from_;
  Frame frame_;   // screen plus pointer, as last sent to the window
  std::optional<Seen> on_screen_;  // nothing until the first frame, or after a resize
  Seen at_last_poll_;
};

}  // namespace qvs
