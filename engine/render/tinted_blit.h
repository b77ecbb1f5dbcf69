#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

namespace engine {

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
// SDL writes it). Neither may need locking.
void TintedBlit(const SDL_Surface& src, SDL_Rect from, SDL_Surface& dst, SDL_Point to,
                const SDL_Rect& clip, SDL_Color tint, SDL_BlendMode mode, bool noAlpha = false);

}  // namespace engine
