#include "hosts/sdl/sdl_presenter.h"

#include <algorithm>

#include "hosts/common/screen_image.h"
#include "hosts/common/text_cursor.h"
#include "hosts/common/window_geometry.h"

namespace qvs {

SdlPresenter::~SdlPresenter() {
  if (blended_texture_) SDL_DestroyTexture(blended_texture_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
}

bool SdlPresenter::MakeTextures() {
  if (blended_texture_) SDL_DestroyTexture(blended_texture_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  blended_texture_ = nullptr;
  blended_current_ = false;
  prescaled_ = nullptr;
  prescaled_w_ = prescaled_h_ = 0;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_ = std::min(info.max_texture_width, info.max_texture_height);
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) max_texture_ = -1;
  }
  return true;
}

void SdlPresenter::TakeScreen(const Pc& pc) {
  if (screen_made_from_ != pc.ScreenVersion()) {
    PlaceScreen(RenderScreen(pc), screen_);
    screen_made_from_ = pc.ScreenVersion();
  }
}

std::optional<RowSpan> SdlPresenter::UpdateTexture(const Seen& shown) {
  const int pitch = screen_.width * static_cast<int>(sizeof(std::uint32_t));
  // A blink alone, the pointer hidden: only the cursor's cells change, and
  // a blinking text screen costs next to nothing.
  if (in_texture_ && in_texture_->screen_version == shown.screen_version &&
      !in_texture_->pointer_shown && !shown.pointer_shown) {
    const std::optional<TextCursor> cells[] = {in_texture_->cursor, shown.cursor};
    for (const auto& cell : cells)
      if (cell) CopyArea(screen_, frame_, TextCursorRect(*cell));
    if (shown.cursor) DrawTextCursor(frame_, *shown.cursor);
    RowSpan changed{frame_.height, -1};
    for (const auto& cell : cells) {
      PixelRect area = cell ? TextCursorRect(*cell) : PixelRect{};
      if (area.w == 0) continue;
      SDL_Rect rect{area.x, area.y, area.w, area.h};
      SDL_UpdateTexture(texture_, &rect, frame_.pixels.data() + area.y * frame_.width + area.x,
                        pitch);
      changed.first = std::min(changed.first, area.y);
      changed.last = std::max(changed.last, area.y + area.h - 1);
    }
    in_texture_ = shown;
    return changed;
  }
  frame_ = screen_;
  if (shown.cursor) DrawTextCursor(frame_, *shown.cursor);
  // The pointer moves over the 640x480 picture; the text screen has fewer rows.
  if (shown.pointer_shown)
    DrawPointerArrow(frame_, shown.pointer_x, shown.pointer_y * frame_.height / kScreenHeight);
  const SDL_Rect whole{0, 0, frame_.width, frame_.height};
  SDL_UpdateTexture(texture_, &whole, frame_.pixels.data(), pitch);
  in_texture_ = shown;
  return std::nullopt;
}

void SdlPresenter::DrawBlendedRows(const PicturePlan& plan, std::optional<RowSpan> changed) {
  const int rows = plan.target.h;
  // Anything else than the last picture's rows, blended for this size:
  // all rows again.
  if (!blended_current_ || !blended_texture_ || blended_.height != rows ||
      blended_.width != frame_.width || blended_from_rows_ != frame_.height) {
    changed.reset();
  }
  if (!blended_texture_ || blended_.height != rows || blended_.width != frame_.width) {
    if (blended_texture_) SDL_DestroyTexture(blended_texture_);
    blended_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, frame_.width, rows);
    blended_.width = frame_.width;
    blended_.height = rows;
    blended_.pixels.assign(static_cast<std::size_t>(frame_.width) * rows, 0u);
    if (!blended_texture_) return;
  }
  if (!changed) {
    row_taps_ = SharpRowTaps(frame_.height, rows);
    blended_from_rows_ = frame_.height;
  }
  const RowSpan span = changed ? OutputRowsReading(row_taps_, changed->first, changed->last)
                               : RowSpan{0, rows - 1};
  if (span.first <= span.last) {
    BlendRows(frame_, row_taps_, span, blended_);
    const SDL_Rect band{0, span.first, blended_.width, span.last - span.first + 1};
    SDL_UpdateTexture(blended_texture_, &band,
                      blended_.pixels.data() + static_cast<std::size_t>(span.first) * blended_.width,
                      blended_.width * static_cast<int>(sizeof(std::uint32_t)));
  }
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  SDL_RenderCopy(renderer_, blended_texture_, nullptr, &target);
  blended_current_ = true;
}

void SdlPresenter::Present(const Seen& shown, int out_w, int out_h, ScaleMode scale) {
  const std::optional<RowSpan> changed = UpdateTexture(shown);
  const SDL_Rect source{0, 0, frame_.width, frame_.height};
  PicturePlan plan = PlanPicture(out_w, out_h, frame_.width, frame_.height, scale,
                                 std::max(max_texture_, 0));
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Columns in whole blocks (the text screen at a whole scale): only the
  // rows need blending, done here so a blink redraws a few of them.
  const bool rows_only = !plan.direct && frame_.width * plan.prescale_x == plan.target.w;
  if (!rows_only) blended_current_ = false;
  if (plan.direct) {
    SDL_RenderCopy(renderer_, texture_, &source, &target);
  } else if (rows_only) {
    DrawBlendedRows(plan, changed);
  } else {
    const int w = frame_.width * plan.prescale_x, h = frame_.height * plan.prescale_y;
    if (max_texture_ >= 0 && (w != prescaled_w_ || h != prescaled_h_)) {
      if (prescaled_) SDL_DestroyTexture(prescaled_);
      prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
      prescaled_w_ = prescaled_ ? w : 0;
      prescaled_h_ = prescaled_ ? h : 0;
    }
    if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
      SDL_RenderCopy(renderer_, texture_, &source, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
    } else {
      // Without render targets there is no sharp step; linear alone stands in.
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, texture_, &source, &target);
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace qvs
