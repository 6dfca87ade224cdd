// qvs-bench-sdl-window: the least an SDL2 program does to show a window
// the size qvsedit opens on this desktop: the baseline beside which
// qvsedit's start-up time and memory are read. Fills the window grey,
// then waits on events until closed or sent SIGTERM.
//
//   qvs-bench-sdl-window surface   the path qvsedit takes: no OpenGL
//                                  behind the window, its surface drawn
//                                  by the CPU
//   qvs-bench-sdl-window gl        SDL's default renderer, OpenGL
#include <cstring>

#include <SDL.h>

#include "pc/display.h"
#include "hosts/sdl/scaling.h"

namespace {

struct Painter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // null on the surface path

  void Paint() const {
    if (renderer != nullptr) {
      SDL_SetRenderDrawColor(renderer, 0xAA, 0xAA, 0xAA, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xAA, 0xAA, 0xAA));
    SDL_UpdateWindowSurface(window);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool gl = argc == 2 && std::strcmp(argv[1], "gl") == 0;
  if (argc != 2 || (!gl && std::strcmp(argv[1], "surface") != 0)) {
    SDL_Log("usage: qvs-bench-sdl-window surface|gl");
    return 2;
  }
  if (!gl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Rect display{0, 0, 2 * qvs::kScreenWidth, 2 * qvs::kScreenHeight};
  SDL_GetDisplayBounds(0, &display);
  SDL_Rect usable = display;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  const qvs::StartGeometry start =
      qvs::ChooseStartGeometry(display.w, display.h, usable.w, usable.h, 0, 0);
  Painter painter;
  painter.window =
      SDL_CreateWindow("QVSEDIT-BASELINE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       qvs::kScreenWidth * start.scale, qvs::kScreenHeight * start.scale, 0);
  if (painter.window == nullptr) return 1;
  if (gl) {
    painter.renderer = SDL_CreateRenderer(painter.window, -1, 0);
    if (painter.renderer == nullptr) return 1;
  } else if (SDL_GetWindowSurface(painter.window) == nullptr) {
    return 1;
  }
  painter.Paint();
  // A frame presented before the window is mapped can be lost; present
  // again on every window event and, for the first seconds, now and then.
  SDL_Event event;
  for (int idle = 0;;) {
    bool any = idle < 40 ? SDL_WaitEventTimeout(&event, 50) : SDL_WaitEvent(&event);
    if (!any) {
      ++idle;
      painter.Paint();
      continue;
    }
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT) painter.Paint();
  }
  if (painter.renderer != nullptr) SDL_DestroyRenderer(painter.renderer);
  SDL_DestroyWindow(painter.window);
  SDL_Quit();
  return 0;
}
