#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/blend_rows.h"
#include "engine/render/tinted_copies.h"

namespace engine {

// Where each row of a source has anything to draw. Texels outside a row's [begin, end) are
// fully clear, and a clear texel leaves its pixel as it was whatever the tint and mode, so a
// copy need not visit them: glyph runs are mostly empty space above and below the glyphs,
// soft discs mostly empty corners.
struct InkRows {
  // Every texel of [begin, end) may be one `texel` (`solid`: a gradient's rows, a flat
  // panel's): the copy need not read the source row from memory.
  using Span = blend_rows::Span;
  std::vector<Span> rows;  // one a row of the source, top down
  // A number no other rows are given while the game runs: it names the pixels these rows were
  // read from, and what is kept made from them (TintedCopies) is found by it.
  std::uint64_t pixels = 0;
  // The rows of an ARGB8888 surface (which must not need locking).
  static InkRows Of(const SDL_Surface& src);
};

// Whether TintedBlit draws a copy with this tint and blend mode exactly as SDL's software
// renderer does: always for ADD and a tinted BLEND; an untinted BLEND takes a quicker SDL
// loop of its own, followed only where SDL uses its MMX version of it.
bool TintedBlitMatchesSdl(SDL_Color tint, SDL_BlendMode mode);

// Copies the `from` region of `src` onto `dst` with its top left at `to`, unscaled, tinted
// by `tint` (colour and alpha multiplied in) and blended with `mode` (BLEND or ADD), as
// SDL_RenderCopy does. A tinted copy is premultiplied by its alpha, then
//   BLEND: dst = src + dst * (255 - srcA) / 255, alpha likewise;
//   ADD:   dst = min(src + dst, 255), alpha kept,
// each product truncated; an untinted BLEND mixes src * srcA / 256 + dst * (255 - srcA) / 256
// and copies opaque texels whole. Only pixels inside `clip` and `dst` are written. `src` is
// ARGB8888; `dst` is ARGB8888, or RGB888 when `noAlpha` (its unused top byte is written as
// SDL writes it). Neither may need locking. With `ink` (made by InkRows::Of from `src`) the
// clear texels around each row's ink are skipped; the pixels come out the same.
// TintedBlit's set-up for many copies onto one target in one blend mode (a command's quads).
// With `copies`, a tinted copy whose source has numbered ink rows blends texels premultiplied
// once for its tint and kept there; the pixels are the same.
class Blitter {
 public:
  Blitter(SDL_Surface& dst, SDL_BlendMode mode, bool noAlpha, TintedCopies* copies = nullptr);
  // As TintedBlit (inline: a command copies thousands of particles a few pixels each).
  void Copy(const SDL_Surface& src, const InkRows* ink, SDL_Rect from, SDL_Point to,
            const SDL_Rect& clip, SDL_Color tint) const {
    if (tint.a == 0) return;  // SDL's formulas leave every pixel as it was
    // The source region within the source, then the destination within clip and surface.
    if (from.x < 0) {
      to.x -= from.x;
      from.w += from.x;
      from.x = 0;
    }
    if (from.y < 0) {
      to.y -= from.y;
      from.h += from.y;
      from.y = 0;
    }
    from.w = from.w < src.w - from.x ? from.w : src.w - from.x;
    from.h = from.h < src.h - from.y ? from.h : src.h - from.y;
    const int x0 = Max3(to.x, clip.x, 0), y0 = Max3(to.y, clip.y, 0);
    const int x1 = Min3(to.x + from.w, clip.x + clip.w, width_);
    const int y1 = Min3(to.y + from.h, clip.y + clip.h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    const bool plain = !additive_ && (tint.r & tint.g & tint.b & tint.a) == 255;
    // SDL's plain loop writes a target's unused top byte as if it were alpha.
    const blend_rows::Tint t{
        tint.r,       tint.g, tint.b, tint.a, noAlpha_ && !plain ? 0x00ffffffu : 0xffffffffu,
        tint.a == 255};
    const int sx = from.x + (x0 - to.x), sy = from.y + (y0 - to.y);
    blend_rows::Copy c;
    c.dstStride = stride_;
    c.dst = pixels_ + y0 * stride_ + x0;
    c.width = x1 - x0;
    c.rows = y1 - y0;
    // Ink rows that do not belong to this source are not trusted.
    if (ink && ink->rows.size() == static_cast<std::size_t>(src.h)) {
      c.ink = ink->rows.data() + sy;
      c.column = sx;
      // Where a clear texel would not leave a pixel of a target without alpha as it is (a
      // partly clear tint can make a texel clear), the kept texels would skip other pixels.
      if (premultiplied_ && !plain && ink->pixels != 0 && (additive_ || !noAlpha_ || t.opaque)) {
        if (const std::uint32_t* texels = copies_->Find(src, ink->pixels, from, tint, additive_)) {
          c.srcStride = from.w;
          c.src = texels + (sy - from.y) * c.srcStride + (sx - from.x);
          return premultiplied_(c, t);
        }
      }
    }
    c.srcStride = src.pitch / 4;
    c.src = static_cast<const std::uint32_t*>(src.pixels) + sy * c.srcStride + sx;
    (plain ? plain_ : tinted_)(c, t);
  }

 private:
  static int Max3(int a, int b, int c) {
    int m = a > b ? a : b;
    return m > c ? m : c;
  }
  static int Min3(int a, int b, int c) {
    int m = a < b ? a : b;
    return m < c ? m : c;
  }

  std::uint32_t* pixels_;
  std::ptrdiff_t stride_;
  int width_, height_;
  bool additive_, noAlpha_;
  blend_rows::CopyLoop tinted_, plain_;
  TintedCopies* copies_;
  blend_rows::CopyLoop premultiplied_ = nullptr;  // of the kept texels; null when none are
};

void TintedBlit(const SDL_Surface& src, SDL_Rect from, SDL_Surface& dst, SDL_Point to,
                const SDL_Rect& clip, SDL_Color tint, SDL_BlendMode mode, bool noAlpha = false,
                const InkRows* ink = nullptr);

}  // namespace engine
