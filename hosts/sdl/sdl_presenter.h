#pragma once
// What the window shows, put on screen: the emulated PC's picture with
// its text cursor and pointer, scaled to the window (whole blocks, or any
// size kept sharp by a whole-factor step and a linear one; the text
// screen's rows blended here, so a blink redraws only a few of them).
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "pc/pc.h"
#include "hosts/common/frame.h"
#include "hosts/common/present_rule.h"
#include "hosts/sdl/row_blend.h"
#include "hosts/sdl/scaling.h"

namespace qvs {

class SdlPresenter {
 public:
  // Draws with `renderer`, which outlives it.
  explicit SdlPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Makes the textures, again after the renderer lost them; false when
  // it cannot.
  bool MakeTextures();
  // The textures' pixels may be gone: the next frame sends all of them.
  void PixelsLost() {
    in_texture_.reset();
    texture_synced_ = false;
  }

  // The screen's picture, remade only when its version moves.
  void TakeScreen(const Pc& pc);
  // Draws the screen as `shown` into an output of out_w x out_h pixels
  // and presents it. `window_holds_last`: the window still shows the last
  // frame presented (not resized or uncovered since), so a blink may send
  // only its cells.
  void Present(const Seen& shown, int out_w, int out_h, ScaleMode scale, bool window_holds_last);

 private:
  // The frame rows that changed; nothing when all may have.
  std::optional<RowSpan> UpdateFrame(const Seen& shown);
  // The texture made if need be and holding frame_; false when it cannot be made.
  bool SyncTexture();
  // The window's own pixels, where the software renderer draws the
  // picture in whole blocks; else nothing.
  SDL_Surface* StraightSurface(const PicturePlan& plan, bool rows_only) const;
  // `area` of the picture (on whole blocks) drawn into `surface`.
  void DrawStraight(SDL_Surface* surface, const PicturePlan& plan, bool rows_only,
                    const PixelRect& area);
  // frame_ as the screen alone, then with `shown`'s cursor and pointer.
  void DrawOnTop(const Seen& shown);
  // The text screen at a whole scale: its rows blended here, `changed`
  // rows only when the rest is already blended.
  // `part`: only those blocks go to the window (the rest is there already).
  void DrawBlendedRows(const PicturePlan& plan, std::optional<RowSpan> changed,
                       const std::optional<BlockCopy>& part);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;    // the screen, at its own size
  bool texture_synced_ = false;       // it holds frame_ as last presented
  SDL_Texture* prescaled_ = nullptr;  // enlarged by whole factors for sharp scaling
  int prescaled_w_ = 0, prescaled_h_ = 0;
  // The text screen's rows, blended straight into the texture's memory:
  // no copy of them of our own.
  SDL_Texture* blended_texture_ = nullptr;
  int blended_w_ = 0, blended_h_ = 0;
  std::vector<RowTap> row_taps_;
  int blended_from_rows_ = 0;
  bool blended_current_ = false;  // the texture holds frame_ as last presented
  int max_texture_ = 0;  // the renderer's largest texture side; 0 for no limit, -1 no targets
  // The software renderer draws into the window's surface: a frame that
  // changes a few cells sends only those to the window.
  bool software_renderer_ = false;
  std::optional<PixelRect> changed_area_;  // of frame_, by the last UpdateTexture; nothing: all
  std::optional<PixelRect> last_target_;   // where the last frame was drawn

  // The screen, remade only when its version moves, with the text cursor
  // and the pointer drawn on top; what lay under them is kept, so the
  // screen alone needs no copy of its own.
  Frame frame_;
  std::optional<std::uint64_t> screen_made_from_;
  struct Under {
    PixelRect area;
    std::vector<std::uint32_t> pixels;
  };
  std::optional<Under> under_cursor_, under_pointer_;
  std::optional<Seen> in_texture_;  // what frame_ showed when last presented
};

}  // namespace qvs
