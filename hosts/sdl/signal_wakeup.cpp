#include "hosts/sdl/signal_wakeup.h"

#include <SDL.h>

namespace qvs {

SignalWakeup::SignalWakeup() {
  Uint32 type = SDL_RegisterEvents(1);
  if (type == static_cast<Uint32>(-1)) type = SDL_USEREVENT;
  // The event carries nothing: waking the wait is all it is for, and the
  // flag it follows is read after every wait.
  watcher_ = std::make_unique<StopSignalWatcher>([type] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  });
}

}  // namespace qvs
