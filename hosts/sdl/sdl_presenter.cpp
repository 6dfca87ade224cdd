#include "hosts/sdl/sdl_presenter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "hosts/common/text_cursor_drawing.h"
#include "hosts/common/window_geometry.h"
#include "hosts/images/screen_image.h"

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
  texture_ = nullptr;
  texture_synced_ = false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_renderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    max_texture_ = std::min(info.max_texture_width, info.max_texture_height);
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) max_texture_ = -1;
  }
  // The software renderer draws most pictures without it: made when first
  // wanted.
  return software_renderer_ || SyncTexture();
}

namespace {

// `area` cut to the frame.
PixelRect InFrame(const Frame& frame, PixelRect area) {
  const int x1 = std::min(area.x + area.w, frame.width),
            y1 = std::min(area.y + area.h, frame.height);
  area.x = std::max(area.x, 0);
  area.y = std::max(area.y, 0);
  area.w = std::max(x1 - area.x, 0);
  area.h = std::max(y1 - area.y, 0);
  return area;
}

}  // namespace

void SdlPresenter::TakeScreen(const Pc& pc) {
  if (screen_made_from_ != pc.ScreenVersion()) {
    // Drawn over the old picture, in its memory: one picture at a time,
    // and none allocated anew.
    RgbImage image;
    image.pixels = std::move(frame_.pixels);
    RenderScreenInto(pc, image);
    PlaceScreen(std::move(image), frame_);
    under_cursor_.reset();
    under_pointer_.reset();
    screen_made_from_ = pc.ScreenVersion();
  }
}

void SdlPresenter::DrawOnTop(const Seen& shown) {
  // Taken off in the order opposite to drawing: the pointer lies over the cursor.
  for (std::optional<Under>* under : {&under_pointer_, &under_cursor_}) {
    if (!*under) continue;
    const PixelRect& a = (*under)->area;
    for (int y = 0; y < a.h; ++y)
      std::copy_n((*under)->pixels.begin() + y * a.w, a.w,
                  frame_.pixels.begin() + (a.y + y) * frame_.width + a.x);
    under->reset();
  }
  const auto keep_under = [this](const PixelRect& area) {
    Under under{InFrame(frame_, area), {}};
    const PixelRect& a = under.area;
    under.pixels.reserve(static_cast<std::size_t>(a.w) * a.h);
    for (int y = a.y; y < a.y + a.h; ++y) {
      auto row = frame_.pixels.begin() + y * frame_.width + a.x;
      under.pixels.insert(under.pixels.end(), row, row + a.w);
    }
    return under;
  };
  if (shown.cursor) {
    under_cursor_ = keep_under(TextCursorRect(*shown.cursor));
    DrawTextCursor(frame_, *shown.cursor);
  }
  // The pointer moves over the 640x480 picture; the text screen has fewer rows.
  if (shown.pointer_shown) {
    const int y = shown.pointer_y * frame_.height / kScreenHeight;
    under_pointer_ =
        keep_under(PixelRect{shown.pointer_x, y, kPointerArrowWidth, kPointerArrowHeight});
    DrawPointerArrow(frame_, shown.pointer_x, y);
  }
}

std::optional<RowSpan> SdlPresenter::UpdateFrame(const Seen& shown) {
  // A blink alone, the pointer hidden: only the cursor's cells change, and
  // a blinking text screen costs next to nothing.
  if (in_texture_ && in_texture_->screen_version == shown.screen_version &&
      !in_texture_->pointer_shown && !shown.pointer_shown) {
    const std::optional<TextCursor> cells[] = {in_texture_->cursor, shown.cursor};
    DrawOnTop(shown);
    RowSpan changed{frame_.height, -1};
    std::optional<PixelRect> box;
    for (const auto& cell : cells) {
      PixelRect area = cell ? TextCursorRect(*cell) : PixelRect{};
      if (area.w == 0) continue;
      if (!box) {
        box = area;
      } else {
        const int x1 = std::max(box->x + box->w, area.x + area.w);
        const int y1 = std::max(box->y + box->h, area.y + area.h);
        box->x = std::min(box->x, area.x);
        box->y = std::min(box->y, area.y);
        box->w = x1 - box->x;
        box->h = y1 - box->y;
      }
      changed.first = std::min(changed.first, area.y);
      changed.last = std::max(changed.last, area.y + area.h - 1);
    }
    in_texture_ = shown;
    changed_area_ = box.value_or(PixelRect{});
    return changed;
  }
  changed_area_.reset();
  DrawOnTop(shown);
  in_texture_ = shown;
  return std::nullopt;
}

bool SdlPresenter::SyncTexture() {
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texture_synced_ = false;
  }
  const int pitch = frame_.width * static_cast<int>(sizeof(std::uint32_t));
  // Only the cells of a blink, where the texture holds the frame before it.
  PixelRect area{0, 0, frame_.width, frame_.height};
  if (texture_synced_ && changed_area_) area = *changed_area_;
  if (area.w > 0 && area.h > 0) {
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_UpdateTexture(texture_, &rect, frame_.pixels.data() + area.y * frame_.width + area.x,
                      pitch);
  }
  texture_synced_ = true;
  return true;
}

SDL_Surface* SdlPresenter::StraightSurface(const PicturePlan& plan, bool rows_only) const {
  if (!software_renderer_) return nullptr;
  const PixelRect& t = plan.target;
  const bool whole_blocks = plan.direct ? t.w % frame_.width == 0 && t.h % frame_.height == 0 &&
                                              t.w >= frame_.width && t.h >= frame_.height
                                        : rows_only;
  if (!whole_blocks) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
  if (!surface || !surface->format || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
      t.x < 0 || t.y < 0 || t.x + t.w > surface->w || t.y + t.h > surface->h)
    return nullptr;
  return surface;
}

void SdlPresenter::DrawStraight(SDL_Surface* surface, const PicturePlan& plan, bool rows_only,
                                const PixelRect& area) {
  const PixelRect& t = plan.target;
  const int sx = rows_only ? plan.prescale_x : t.w / frame_.width;
  const int sy = rows_only ? 1 : t.h / frame_.height;
  if (rows_only &&
      (row_taps_.size() != static_cast<std::size_t>(t.h) || blended_from_rows_ != frame_.height)) {
    row_taps_ = SharpRowTaps(frame_.height, t.h);
    blended_from_rows_ = frame_.height;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::vector<std::uint32_t> blended(rows_only ? static_cast<std::size_t>(frame_.width) : 0);
  // The area lies on whole blocks of the picture.
  const int first_col = (area.x - t.x) / sx, end_col = (area.x + area.w - t.x) / sx;
  const std::size_t row_bytes =
      static_cast<std::size_t>(end_col - first_col) * sx * sizeof(std::uint32_t);
  // The row drawn last, and the row of the frame it shows.
  const std::uint32_t* drawn_row = nullptr;
  int drawn_from = -1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int row = y - t.y;
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch) +
               t.x + first_col * sx;
    // A picture scaled up repeats each row of the frame: copied, not drawn again.
    if (!rows_only && row / sy == drawn_from) {
      std::memcpy(to, drawn_row, row_bytes);
      continue;
    }
    const std::uint32_t* from = nullptr;
    if (rows_only) {
      BlendRowsInto(frame_, row_taps_, RowSpan{row, row}, blended.data(), frame_.width);
      from = blended.data();
    } else {
      from = frame_.pixels.data() + static_cast<std::size_t>(row / sy) * frame_.width;
      drawn_from = row / sy;
      drawn_row = to;
    }
    for (int col = first_col; col < end_col; ++col)
      for (int k = 0; k < sx; ++k) *to++ = from[col];
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlPresenter::DrawBlendedRows(const PicturePlan& plan, std::optional<RowSpan> changed,
                                   const std::optional<BlockCopy>& part) {
  const int rows = plan.target.h;
  // Anything else than the last picture's rows, blended for this size:
  // all rows again.
  if (!blended_current_ || !blended_texture_ || blended_h_ != rows || blended_w_ != frame_.width ||
      blended_from_rows_ != frame_.height) {
    changed.reset();
  }
  if (!blended_texture_ || blended_h_ != rows || blended_w_ != frame_.width) {
    if (blended_texture_) SDL_DestroyTexture(blended_texture_);
    blended_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, frame_.width, rows);
    blended_w_ = frame_.width;
    blended_h_ = rows;
    if (!blended_texture_) return;
  }
  if (!changed) {
    row_taps_ = SharpRowTaps(frame_.height, rows);
    blended_from_rows_ = frame_.height;
  }
  const RowSpan span =
      changed ? OutputRowsReading(row_taps_, changed->first, changed->last) : RowSpan{0, rows - 1};
  if (span.first <= span.last) {
    const SDL_Rect band{0, span.first, blended_w_, span.last - span.first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(blended_texture_, &band, &pixels, &pitch) != 0) {
      blended_current_ = false;
      return;
    }
    BlendRowsInto(frame_, row_taps_, span, static_cast<std::uint32_t*>(pixels),
                  pitch / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(blended_texture_);
  }
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  if (part && changed) {
    const SDL_Rect from{part->source.x, part->source.y, part->source.w, part->source.h};
    const SDL_Rect to{part->output.x, part->output.y, part->output.w, part->output.h};
    SDL_RenderCopy(renderer_, blended_texture_, &from, &to);
  } else {
    SDL_RenderCopy(renderer_, blended_texture_, nullptr, &target);
  }
  blended_current_ = true;
}

void SdlPresenter::Present(const Seen& shown, int out_w, int out_h, ScaleMode scale,
                           bool window_holds_last) {
  const std::optional<RowSpan> changed = UpdateFrame(shown);
  const SDL_Rect source{0, 0, frame_.width, frame_.height};
  PicturePlan plan =
      PlanPicture(out_w, out_h, frame_.width, frame_.height, scale, std::max(max_texture_, 0));
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  // Columns in whole blocks (the text screen at a whole scale): only the
  // rows need blending, done here so a blink redraws a few of them.
  const bool rows_only = !plan.direct && frame_.width * plan.prescale_x == plan.target.w;
  if (!rows_only) blended_current_ = false;
  // A blink on a picture the window still shows, drawn in whole blocks:
  // only its cells are drawn and sent, not the whole window. The rows'
  // blending reaches a row or two past them.
  std::optional<BlockCopy> part;
  if (software_renderer_ && changed_area_ && window_holds_last && last_target_ == plan.target &&
      (plan.direct || rows_only)) {
    const PixelRect damage =
        OutputRectOf(*changed_area_, frame_.width, frame_.height, plan.target, rows_only ? 3 : 0);
    part = plan.direct ? WholeBlocksOf(damage, plan.target, plan.target.w / frame_.width,
                                       plan.target.h / frame_.height)
                       : WholeBlocksOf(damage, plan.target, plan.prescale_x, 1);
    if (part->output.w == 0) return;  // nothing changed after all
  }
  last_target_ = plan.target;
  const auto sdl_rect = [](const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; };
  SDL_Surface* straight = StraightSurface(plan, rows_only);
  // A picture drawn straight over the whole window leaves no border to clear.
  const bool fills = straight && plan.target.x == 0 && plan.target.y == 0 &&
                     plan.target.w == straight->w && plan.target.h == straight->h;
  if (!part && !fills) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (SDL_Surface* surface = straight) {
    // The software renderer's pixels are the window's: the picture goes
    // straight there, with no texture of its own between.
    SDL_RenderFlush(renderer_);
    DrawStraight(surface, plan, rows_only, part ? part->output : plan.target);
    texture_synced_ = false;
    blended_current_ = false;
  } else if (!SyncTexture()) {
    // No texture, no picture: the window stays black.
  } else if (plan.direct) {
    if (part) {
      const SDL_Rect from = sdl_rect(part->source), to = sdl_rect(part->output);
      SDL_RenderCopy(renderer_, texture_, &from, &to);
    } else {
      SDL_RenderCopy(renderer_, texture_, &source, &target);
    }
  } else if (rows_only) {
    DrawBlendedRows(plan, changed, part);
  } else {
    const int w = frame_.width * plan.prescale_x, h = frame_.height * plan.prescale_y;
    if (max_texture_ >= 0 && (w != prescaled_w_ || h != prescaled_h_)) {
      if (prescaled_) SDL_DestroyTexture(prescaled_);
      prescaled_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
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
  if (part) {
    // The software renderer draws into the window's surface: send just
    // the part.
    SDL_RenderFlush(renderer_);
    const SDL_Rect sent = sdl_rect(part->output);
    SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), &sent, 1);
  } else {
    SDL_RenderPresent(renderer_);
  }
}

}  // namespace qvs
