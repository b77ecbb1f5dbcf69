#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Where each row of a source has anything to draw. Texels outside a row's [begin, end) are
// fully clear, and a clear texel leaves its pixel as it was whatever the tint and mode, so a
// copy need not visit them: glyph runs are mostly empty space above and below the glyphs,
// soft discs mostly empty corners.
struct InkRows {
  struct Span {
    int begin = 0, end = 0;  // begin == end: nothing in the row
    // Every texel of [begin, end) is `texel` (a gradient's rows, a flat panel's): the copy
    // need not read the source row from memory.
    bool solid = false;
    std::uint32_t texel = 0;
  };
  std::vector<Span> rows;  // one a row of the source, top down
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
void TintedBlit(const SDL_Surface& src, SDL_Rect from, SDL_Surface& dst, SDL_Point to,
                const SDL_Rect& clip, SDL_Color tint, SDL_BlendMode mode, bool noAlpha = false,
                const InkRows* ink = nullptr);

}  // namespace engine
