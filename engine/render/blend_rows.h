#pragma once

// Internal to the SDL backend's blitter (tinted_blit.cpp and its AVX2 loops).

#include <cstddef>
#include <cstdint>

namespace engine::blend_rows {

// Tinted and Additive tint and premultiply each texel as they blend it; Over and Added blend
// texels Premultiply has already made (of a tinted BLEND and an ADD), the rest of the same
// arithmetic with the same bits.
enum class Kind { Tinted, Additive, Plain, Over, Added };

struct Tint {
  std::uint32_t r, g, b, a;
  std::uint32_t outMask;  // clears the top byte of a target without alpha
  bool opaque;            // a == 255
};

// Where a source row has ink, as InkRows keeps it (see tinted_blit.h).
struct Span {
  int begin = 0, end = 0;  // begin == end: nothing in the row
  bool solid = false;      // every texel of [begin, end) is `texel`
  std::uint32_t texel = 0;
};

// One copy, clipped: `rows` rows of `width` texels from `src` (its first texel) onto `dst`
// (its first pixel), with the source's ink spans from `ink` (the span of the copy's first
// row; null for none), the columns of which are counted from `column`, the source column of
// the copy's first texel.
struct Copy {
  const std::uint32_t* src = nullptr;
  std::ptrdiff_t srcStride = 0;  // texels
  std::uint32_t* dst = nullptr;
  std::ptrdiff_t dstStride = 0;  // pixels
  int width = 0, rows = 0;
  const Span* ink = nullptr;
  int column = 0;
};

// Whether the AVX2 loops are used: when this processor runs them, unless turned off (tests
// turn them off to check the SSE2 loops against SDL too).
bool HasAvx2();
void UseAvx2(bool on);

// A loop that blends every row of one copy of one kind, its set-up done once for all of them.
using CopyLoop = void (*)(const Copy& copy, const Tint& t);
// The loop of `kind` eight texels at a time, exactly as the SSE2 loops do. Only call it when
// HasAvx2().
CopyLoop Avx2Loop(Kind kind);

// Tints and premultiplies `width` × `rows` texels of `src` into `out` (`width` a row) as the
// Tinted (`additive` false) or Additive loops do before blending: what Over or Added then
// blend. An Added texel keeps the source's alpha (the loops skip what is clear in the source).
void Premultiply(const std::uint32_t* src, std::ptrdiff_t srcStride, int width, int rows,
                 const Tint& t, bool additive, std::uint32_t* out);

// Walks the rows of `c`, each cut to its ink: `row(src, dst, n)` for rows read from the
// source, `solid(texel, dst, n)` for rows of one texel (with `kSolid`: otherwise they are read
// as the rest, the source being made from the one the ink describes).
template <bool kSolid = true, class Row, class Solid>
inline __attribute__((always_inline)) void EachRow(const Copy& c, Row row, Solid solid) {
  const std::uint32_t* s = c.src;
  std::uint32_t* d = c.dst;
  if (!c.ink) {
    for (int y = 0; y < c.rows; ++y, s += c.srcStride, d += c.dstStride) row(s, d, c.width);
    return;
  }
  const Span* span = c.ink;
  const int first = c.column, last = c.column + c.width;
  for (int y = 0; y < c.rows; ++y, s += c.srcStride, d += c.dstStride, ++span) {
    const int begin = span->begin > first ? span->begin : first;
    const int end = span->end < last ? span->end : last;
    if (end <= begin) continue;
    if (kSolid && span->solid)
      solid(span->texel, d + (begin - first), end - begin);
    else
      row(s + (begin - first), d + (begin - first), end - begin);
  }
}

}  // namespace engine::blend_rows
