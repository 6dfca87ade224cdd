// qvs-bench-sdl-window: the least an SDL2 program does to show a 640x480
// window: the baseline beside which qvsedit's start-up time and memory
// are read. Fills the window grey, then waits on events until closed or
// sent SIGTERM.
#include <SDL.h>

#include "pc/display.h"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("QVSEDIT-BASELINE", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, qvs::kScreenWidth, qvs::kScreenHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) return 1;
  SDL_SetRenderDrawColor(renderer, 0xAA, 0xAA, 0xAA, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  // A frame presented before the window is mapped can be lost; present
  // again on every window event and, for the first seconds, now and then.
  SDL_Event event;
  for (int idle = 0;;) {
    bool any = idle < 40 ? SDL_WaitEventTimeout(&event, 50) : SDL_WaitEvent(&event);
    if (!any) {
      ++idle;
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      continue;
    }
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT) {
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
