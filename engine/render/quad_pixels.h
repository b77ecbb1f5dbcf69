#pragma once

// Internal to the SDL backend: where a quad lands in output pixels. SDL types do not leave
// engine/render.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/draw_list.h"

namespace engine {

// std::lround without the library call (a few of them per quad): halves away from zero (in
// double, where adding the half is exact), without a branch.
inline int Round(float x) {
  double d = std::clamp(static_cast<double>(x), -1e9, 1e9);
  return static_cast<int>(d + std::copysign(0.5, d));
}

// A plain quad's corners (as IsPlainQuad accepts them: `v` is its first vertex) in output
// pixels, `ppu` pixels a world unit from (cx, cy), y down: x, y, width, height.
struct PixelRectF {
  float x, y, w, h;
};
inline PixelRectF PixelRect(const DrawVertex* v, float cx, float cy, float ppu) {
  return {cx + v[1].position.x * ppu, cy - v[1].position.y * ppu,
          (v[3].position.x - v[1].position.x) * ppu, (v[1].position.y - v[3].position.y) * ppu};
}

// The pixels [x0, x1) × [y0, y1) a plain quad is copied onto: each edge of its PixelRect
// rounded (empty when x1 <= x0 or y1 <= y0).
struct QuadPixels {
  int x0, y0, x1, y1;
};
inline QuadPixels RoundedPixels(const DrawVertex* v, float cx, float cy, float ppu) {
  const PixelRectF r = PixelRect(v, cx, cy, ppu);
  return {Round(r.x), Round(r.y), Round(r.x + r.w), Round(r.y + r.h)};
}

// Whether the pixels [x0, x1) × [y0, y1) lie wholly outside `clip`: nothing of a copy there
// shows, and its scaled copy would be made at full size (an effect's particle flung far off
// screen asked for gigabytes).
inline bool Outside(const SDL_Rect& clip, int x0, int y0, int x1, int y1) {
  return clip.w <= 0 || clip.h <= 0 || x0 >= clip.x + clip.w || clip.x >= x1 ||
         y0 >= clip.y + clip.h || clip.y >= y1;
}

#if defined(__SSE2__)
// RoundedPixels four edges at once, with the same arithmetic (float where it is float, the
// rounding in double), as (x0, y0, x1, y1). `centre` is (cx, cy, ·, ·), `scale` ppu in every
// lane.
inline __m128i RoundedEdges4(const DrawVertex* v, __m128 centre, __m128 scale) {
  const __m128 flipY = _mm_castsi128_ps(_mm_setr_epi32(0, INT32_MIN, 0, 0));
  const __m128 a = _mm_setr_ps(v[1].position.x, v[1].position.y, 0, 0);
  const __m128 b = _mm_setr_ps(v[3].position.x, v[3].position.y, 0, 0);
  // (cx + x * ppu, cy - y * ppu): cy - t is cy + (-t) exactly.
  const __m128 near = _mm_add_ps(centre, _mm_xor_ps(_mm_mul_ps(a, scale), flipY));
  // ((x3 - x1) * ppu, (y1 - y3) * ppu)
  const __m128 size = _mm_mul_ps(_mm_sub_ps(_mm_move_ss(a, b), _mm_move_ss(b, a)), scale);
  const __m128 edges = _mm_movelh_ps(near, _mm_add_ps(near, size));
  const __m128d lo = _mm_set1_pd(-1e9), hi = _mm_set1_pd(1e9), half = _mm_set1_pd(0.5);
  const __m128d sign = _mm_set1_pd(-0.0);
  auto round2 = [&](__m128d d) {
    // std::clamp: a value below -1e9 gives -1e9, one above 1e9 gives 1e9, a NaN stays.
    d = _mm_max_pd(lo, _mm_min_pd(hi, d));
    return _mm_cvttpd_epi32(_mm_add_pd(d, _mm_or_pd(_mm_and_pd(d, sign), half)));
  };
  const __m128i first = round2(_mm_cvtps_pd(edges));
  const __m128i second = round2(_mm_cvtps_pd(_mm_movehl_ps(edges, edges)));
  return _mm_unpacklo_epi64(first, second);
}

inline QuadPixels RoundedPixels4(const DrawVertex* v, __m128 centre, __m128 scale) {
  alignas(16) int out[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(out), RoundedEdges4(v, centre, scale));
  return {out[0], out[1], out[2], out[3]};
}

// Whether the edges (x0, y0, x1, y1) hold pixels inside the clip whose (x, y) are `clipNear`'s
// first two lanes and (x + w, y + h) every pair of `clipFar`'s: x0 < x1 and y0 < y1, and
// x1 > clip x, y1 > clip y, x0 < clip x + w, y0 < clip y + h.
inline bool ShowsIn(__m128i edges, __m128i clipNear, __m128i clipFar) {
  const __m128i far = _mm_shuffle_epi32(edges, _MM_SHUFFLE(3, 2, 3, 2));
  const __m128i near = _mm_shuffle_epi32(edges, _MM_SHUFFLE(1, 0, 1, 0));
  const __m128i past = _mm_cmpgt_epi32(far, _mm_unpacklo_epi64(edges, clipNear));
  const __m128i before = _mm_cmpgt_epi32(clipFar, near);
  return _mm_movemask_epi8(_mm_and_si128(past, before)) == 0xffff;
}
#endif

}  // namespace engine
