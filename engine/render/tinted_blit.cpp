/*
 * Blends rows of ARGB pixels in software, with SSE2 where the build has it and one pixel at a time
 * elsewhere. Blitter's constructor asks LoopFor for a loop per kind of blend; its inline Copy then
 * clips each quad and hands the chosen loop the rows, the tint and any ink spans. InkRows::Of
 * finds those spans beforehand. Premultiply prepares tinted texels that the Over and Added loops
 * can blend without multiplying by the tint again. Both builds truncate after each product in the
 * same order, which their results depend on.
 */
#include "engine/render/tinted_blit.h"

#include "engine/render/blend_rows.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

using blend_rows::Kind;
using blend_rows::Tint;

#if defined(__SSE2__)

// Sixteen-bit lanes: x / 255 truncated, for x up to 255 * 255 (x * 0x8081 >> 23).
inline __m128i Div255x8(__m128i x) {
  // The high-half multiply already shifts by 16, so 7 more make 23. For 255 the high half is 128,
  // giving 1; for 254 it is 127, giving 0. The constant is negative as a short, but the multiply
  // reads it as unsigned.
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels in sixteen-bit lanes (b, g, r, a, b, g, r, a): tinted and premultiplied. With
// `keepAlpha` the alpha lanes come out as the tinted alpha; without, they are left unused.
template <bool keepAlpha>
inline __m128i PremultiplyLanes(__m128i s, __m128i tint) {
  // A product is at most 255 * 255 = 65025, which still fits an unsigned sixteen-bit lane. Colour
  // 200 with alpha 255 under a tint of 128 in both becomes 100 and 128 here, then 100 * 128 / 255
  // = 50 below.
  s = Div255x8(_mm_mullo_epi16(s, tint));
  // Selector 0xff copies lane 3, the alpha, over all four lanes of each pixel.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
  // The alpha lane times 255 (a | 255 is 255) keeps it.
  if constexpr (keepAlpha) a = _mm_or_si128(a, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  return Div255x8(_mm_mullo_epi16(s, a));
}

// Over: src + dst * (255 - srcA) / 255 on every lane, alpha included.
inline __m128i Over(__m128i s, __m128i d) {
  // Needs premultiplied `s`: no colour is then above its alpha, so the sum stays within 255. At
  // alpha 0 the sum is exactly `d`, because d * 255 / 255 loses nothing.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
  __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, keep)));
}

// Four texels of an untinted alpha blend, as SDL_BlitSurface's MMX loop mixes them.
inline __m128i PlainBlend(__m128i s, __m128i d, __m128i alphaBytes) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sAlpha = _mm_and_si128(s, alphaBytes);
  // Both ends are picked out because the shift by 8 is not exact: 255 * 255 >> 8 is 254, so opaque
  // texels, and pixels under clear ones, would each lose one.
  __m128i opaque = _mm_cmpeq_epi32(sAlpha, alphaBytes), clear = _mm_cmpeq_epi32(sAlpha, zero);
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i full = _mm_set1_epi16(255);
  auto mix = [&](__m128i s16, __m128i d16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    // Colours are multiplied by the texel's alpha but the alpha lane by 255, or alpha would be
    // squared.
    __m128i m = _mm_or_si128(a, _mm_and_si128(alphaLane, full));
    // For a value from 0 to 255, the exclusive or with 255 equals 255 minus it. Colour 200 at
    // alpha 128 over 100 gives (200 * 128 >> 8) + (100 * 127 >> 8) = 100 + 49 = 149.
    __m128i keep = _mm_xor_si128(a, full);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, m), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, keep), 8));
  };
  __m128i mixed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                   mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
  __m128i out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d));
  return _mm_or_si128(out, _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed));
}

// The tint in sixteen-bit lanes, as PremultiplyLanes multiplies two pixels by it.
inline __m128i TintLanes(const Tint& t) {
  // Arguments run from the highest lane down, so this lies in memory as b, g, r, a twice, the
  // order of an unpacked ARGB8888 pixel.
  return _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                       static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                       static_cast<short>(t.g), static_cast<short>(t.b));
}

// The kind is a template argument, so its tests are settled at compile time and cost nothing per
// group. Groups of four are blended in place; the rest of the row goes through the same `blend4`
// with partial loads and stores.
template <Kind kKind>
void BlendRowSimd(const std::uint32_t* src, std::uint32_t* dst, int n, const Tint& t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = TintLanes(t);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i outMask = _mm_set1_epi32(static_cast<int>(t.outMask));
  // Four texels over four pixels.
  auto blend4 = [&](__m128i s, __m128i sAlpha, __m128i d) {
    if constexpr (kKind == Kind::Plain) {
      // All sixteen mask bits set means all four texels are opaque, so the pixels beneath need no
      // mixing.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaBytes)) == 0xffff) return s;
      return PlainBlend(s, d, alphaBytes);
    } else if constexpr (kKind == Kind::Added) {
      // The texels were multiplied by tint and alpha in Premultiply, so only a saturating add is
      // left. Their alpha is masked off to keep that of the pixels.
      return _mm_and_si128(_mm_adds_epu8(d, _mm_andnot_si128(alphaBytes, s)), outMask);
    } else if constexpr (kKind == Kind::Over) {
      // The alpha is the tinted one: under an opaque tint, the source's own.
      if (t.opaque && _mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaBytes)) == 0xffff)
        return _mm_and_si128(s, outMask);
      return _mm_and_si128(
          _mm_packus_epi16(Over(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                           Over(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))),
          outMask);
    } else {
      // The additive blend throws the alpha lanes away, so it skips the work of keeping them.
      constexpr bool keepAlpha = kKind == Kind::Tinted;
      __m128i sLo = PremultiplyLanes<keepAlpha>(_mm_unpacklo_epi8(s, zero), tint);
      __m128i sHi = PremultiplyLanes<keepAlpha>(_mm_unpackhi_epi8(s, zero), tint);
      __m128i out;
      if constexpr (kKind == Kind::Tinted) {
        // Opaque texels under an opaque tint hide the pixels: the tinted texels themselves
        // (Over leaves src exactly when its alpha is 255).
        if (t.opaque && _mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaBytes)) == 0xffff)
          return _mm_and_si128(_mm_packus_epi16(sLo, sHi), outMask);
      }
      if constexpr (kKind == Kind::Additive) {
        // Colour adds with saturation; the alpha lanes are cleared so dst alpha stays.
        out = _mm_adds_epu8(d, _mm_andnot_si128(alphaBytes, _mm_packus_epi16(sLo, sHi)));
      } else {
        out = _mm_packus_epi16(Over(sLo, _mm_unpacklo_epi8(d, zero)),
                               Over(sHi, _mm_unpackhi_epi8(d, zero)));
      }
      return _mm_and_si128(out, outMask);
    }
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Fully transparent texels change nothing (the common case at a soft sprite's edge).
    __m128i sAlpha = _mm_and_si128(s, alphaBytes);
    // Tests the source's alpha before any tinting, so a skipped group is neither blended nor
    // stored.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, zero)) == 0xffff) continue;
    auto* at = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(at, blend4(s, sAlpha, _mm_loadu_si128(at)));
  }
  if (i == n) return;
  // The last one to three pixels, padded with clear texels (which leave a pixel as it is).
  auto load = [&](const std::uint32_t* p) {
    // Reads exactly as many pixels as remain, since a full load could run past the end of the row
    // or of the surface.
    __m128i first = _mm_cvtsi32_si128(static_cast<int>(p[0]));
    if (n - i == 1) return first;
    __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if (n - i == 2) return two;
    return _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(static_cast<int>(p[2])));
  };
  __m128i s = load(src + i);
  __m128i out = blend4(s, _mm_and_si128(s, alphaBytes), load(dst + i));
  if (n - i == 1) {
    dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(out));
    return;
  }
  // Stores the first two pixels only; a third is shifted down from the upper half and stored
  // alone, so nothing beyond `n` is written.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), out);
  if (n - i == 3)
    dst[i + 2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
}

// A solid row blends from a short run of its texel, which stays in cache.
template <class Blend>
void SolidFromRun(std::uint32_t texel, std::uint32_t* d, int n, Blend blend) {
  // A row of 150 pixels is blended as 64, 64 and 22, each time from the start of the same run. A
  // shorter row fills only as much of the run as it uses.
  constexpr int kRun = 64;
  std::uint32_t run[kRun];
  std::fill(run, run + std::min(n, kRun), texel);
  for (int at = 0; at < n; at += kRun) blend(run, d + at, std::min(kRun, n - at));
}

// Turns a blend of one row into a loop over a whole copy: EachRow is given one function for spans
// read from the source and one for solid spans.
template <Kind kKind>
void SimdLoop(const blend_rows::Copy& c, const Tint& t) {
  auto row = [&](const std::uint32_t* s, std::uint32_t* d, int n) {
    BlendRowSimd<kKind>(s, d, n, t);
  };
  // Premultiplied texels are not the ink's solid texel.
  constexpr bool kSolid = kKind != Kind::Over && kKind != Kind::Added;
  blend_rows::EachRow<kSolid>(c, row, [&](std::uint32_t texel, std::uint32_t* d, int n) {
    if (kKind == Kind::Plain && (texel >> 24) == 255) {
      std::fill(d, d + n, texel);  // an opaque texel is copied whole
      return;
    }
    SolidFromRun(texel, d, n, row);
  });
}

// The loop for every row of one copy.
blend_rows::CopyLoop LoopFor(Kind kind) {
  // Building with SSE2 does not tell whether the processor has AVX2, so that is asked at run time.
  if (blend_rows::HasAvx2()) return blend_rows::Avx2Loop(kind);
  switch (kind) {
    case Kind::Tinted:
      return &SimdLoop<Kind::Tinted>;
    case Kind::Additive:
      return &SimdLoop<Kind::Additive>;
    case Kind::Plain:
      return &SimdLoop<Kind::Plain>;
    case Kind::Over:
      return &SimdLoop<Kind::Over>;
    case Kind::Added:
      return &SimdLoop<Kind::Added>;
  }
  return &SimdLoop<Kind::Plain>;
}

}  // namespace

// Writes rows packed at `width` pixels, while `srcStride` steps the source in pixels, not bytes.
// Kept outside the unnamed namespace because a member of `blend_rows` can only be defined in a
// namespace that encloses it; the unnamed one is reopened below to match the closing brace that
// both builds share.
void blend_rows::Premultiply(const std::uint32_t* src, std::ptrdiff_t srcStride, int width,
                             int rows, const Tint& t, bool additive, std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = TintLanes(t);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  auto four = [&](__m128i s) {
    if (additive) {
      __m128i p = _mm_packus_epi16(PremultiplyLanes<false>(_mm_unpacklo_epi8(s, zero), tint),
                                   PremultiplyLanes<false>(_mm_unpackhi_epi8(s, zero), tint));
      // Additive texels carry the source's own alpha in the top byte. The Added loop does not add
      // it, but uses it to skip groups of clear texels.
      return _mm_or_si128(_mm_andnot_si128(alphaBytes, p), _mm_and_si128(s, alphaBytes));
    }
    return _mm_packus_epi16(PremultiplyLanes<true>(_mm_unpacklo_epi8(s, zero), tint),
                            PremultiplyLanes<true>(_mm_unpackhi_epi8(s, zero), tint));
  };
  for (int y = 0; y < rows; ++y, src += srcStride, out += width) {
    int i = 0;
    for (; i + 4 <= width; i += 4) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four(s));
    }
    if (i == width) continue;
    // The last one to three texels go through a padded local array, so neither the source nor
    // `out` is touched past the row. At width 6, one group of four is done directly and two texels
    // pass through here.
    std::uint32_t last[4] = {};
    std::copy(src + i, src + width, last);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last),
                     four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(last))));
    std::copy(last, last + (width - i), out + i);
  }
}

namespace {

#else

// x / 255, truncated, for x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
  // For 255, t is 256 and (256 + 1) >> 8 is 1; for 254, t is 255 and 255 >> 8 is 0.
  std::uint32_t t = x + 1;
  return (t + (t >> 8)) >> 8;
}

// Tints, premultiplies and blends one pixel, truncating after the tint and again after the alpha
// as PremultiplyLanes does; folding both into one division would round differently.
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, const Tint& t, bool additive) {
  std::uint32_t sa = Div255((s >> 24) * t.a);
  // Returns the pixel before `outMask` is applied, so its top byte stays too.
  if (sa == 0) return d;
  std::uint32_t sr = Div255(Div255(((s >> 16) & 0xff) * t.r) * sa);
  std::uint32_t sg = Div255(Div255(((s >> 8) & 0xff) * t.g) * sa);
  std::uint32_t sb = Div255(Div255((s & 0xff) * t.b) * sa);
  std::uint32_t da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
  if (additive) {
    dr = std::min(dr + sr, 255u);
    dg = std::min(dg + sg, 255u);
    db = std::min(db + sb, 255u);
  } else {
    // No clamp is needed here: a premultiplied colour is at most `sa`, and the pixel's share at
    // most 255 - `sa`. With `sa` 128 and `sr` 50 over 100, the result is 50 + 49 = 99.
    std::uint32_t keep = 255 - sa;
    dr = sr + Div255(dr * keep);
    dg = sg + Div255(dg * keep);
    db = sb + Div255(db * keep);
    da = sa + Div255(da * keep);
  }
  return ((da << 24) | (dr << 16) | (dg << 8) | db) & t.outMask;
}

// SDL's own loop for an untinted alpha blend: products shifted down by 8 rather than
// divided by 255, opaque texels copied whole.
inline std::uint32_t PlainBlendPixel(std::uint32_t s, std::uint32_t d) {
  std::uint32_t sa = s >> 24;
  if (sa == 0) return d;
  if (sa == 255) return s;
  std::uint32_t keep = 255 - sa, out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Alpha is weighted by 255 rather than by itself. Alpha 128 over 255 gives 127 + 126 = 253, so
    // an opaque pixel comes out slightly less than opaque.
    std::uint32_t m = shift == 24 ? 255 : sa;
    std::uint32_t v = ((((s >> shift) & 0xff) * m) >> 8) + ((((d >> shift) & 0xff) * keep) >> 8);
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

// Whatever is neither Plain nor Additive is blended as Tinted, which expects texels that are not
// yet premultiplied; LoopFor hands out no scalar loop for the other kinds.
void BlendRowScalar(const std::uint32_t* src, std::uint32_t* dst, int n, const Tint& t, Kind kind) {
  if (kind == Kind::Plain) {
    for (int i = 0; i < n; ++i) dst[i] = PlainBlendPixel(src[i], dst[i]);
  } else {
    bool additive = kind == Kind::Additive;
    for (int i = 0; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i], t, additive);
  }
}

template <Kind kKind>
void ScalarLoop(const blend_rows::Copy& c, const Tint& t) {
  auto row = [&](const std::uint32_t* s, std::uint32_t* d, int n) {
    BlendRowScalar(s, d, n, t, kKind);
  };
  // A solid span reads its one texel again for each pixel and never touches the source row.
  blend_rows::EachRow(c, row, [&](std::uint32_t texel, std::uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) row(&texel, d + i, 1);
  });
}

blend_rows::CopyLoop LoopFor(Kind kind) {
  switch (kind) {
    case Kind::Tinted:
      return &ScalarLoop<Kind::Tinted>;
    case Kind::Additive:
      return &ScalarLoop<Kind::Additive>;
    case Kind::Plain:
      return &ScalarLoop<Kind::Plain>;
    case Kind::Over:
    case Kind::Added:
      break;  // only the vector loops blend premultiplied texels: the blitter keeps none
  }
  // Blitter's `premultiplied_` is then null, so Copy blends from the source surface even when it
  // was given a TintedCopies.
  return nullptr;
}

}  // namespace

// Uses the same two truncations as BlendPixel. For additive texels the top byte is the source's
// alpha, otherwise the tinted one.
void blend_rows::Premultiply(const std::uint32_t* src, std::ptrdiff_t srcStride, int width,
                             int rows, const Tint& t, bool additive, std::uint32_t* out) {
  for (int y = 0; y < rows; ++y, src += srcStride, out += width) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t s = src[x], sa = Div255((s >> 24) * t.a);
      std::uint32_t r = Div255(Div255(((s >> 16) & 0xff) * t.r) * sa);
      std::uint32_t g = Div255(Div255(((s >> 8) & 0xff) * t.g) * sa);
      std::uint32_t b = Div255(Div255((s & 0xff) * t.b) * sa);
      out[x] = ((additive ? s >> 24 : sa) << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

namespace {

#endif

}  // namespace

InkRows InkRows::Of(const SDL_Surface& src) {
  static std::atomic<std::uint64_t> lastPixels{0};
  InkRows ink;
  // Counting starts at 1, which leaves 0 to mean unnumbered rows, as Blitter::Copy tests. The
  // counter is atomic so that calls on different threads cannot draw the same number. Pixels
  // changed after this call need a new one, since both spans and number describe them as read
  // here.
  ink.pixels = ++lastPixels;
  // One span for each row: Blitter::Copy ignores ink whose row count differs from the source's
  // height.
  ink.rows.resize(static_cast<std::size_t>(std::max(src.h, 0)));
  const auto* bytes = static_cast<const std::uint8_t*>(src.pixels);
  for (int y = 0; y < src.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * src.pitch);
    // Trims clear texels from both ends, so alphas 0, 0, 9, 5, 0 give [2, 4). Clear texels between
    // inked ones stay inside the span. A wholly clear row ends with both at the width, an empty
    // span.
    int begin = 0, end = src.w;
    while (begin < end && (row[begin] >> 24) == 0) ++begin;
    while (end > begin && (row[end - 1] >> 24) == 0) --end;
    // An empty span is never solid, which also keeps `row[begin]` from being read past the row.
    // The texel of a solid span always has some alpha, as the trimming stopped on it.
    bool solid = end > begin && std::all_of(row + begin, row + end,
                                            [&](std::uint32_t v) { return v == row[begin]; });
    ink.rows[y] = {begin, end, solid, solid ? row[begin] : 0u};
  }
  return ink;
}

bool TintedBlitMatchesSdl(SDL_Color tint, SDL_BlendMode mode) {
  if (mode == SDL_BLENDMODE_ADD) return true;
  if (mode != SDL_BLENDMODE_BLEND) return false;
  // One channel below 255 is enough to count as tinted, the same split Blitter::Copy makes between
  // its plain and tinted loops.
  if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) return true;
#if defined(__x86_64__) || defined(__i386__)
  // SDL picks its MMX loop for this wherever the processor has MMX; elsewhere its loops
  // round differently.
  static const bool mmx = SDL_HasMMX() == SDL_TRUE;
  return mmx;
#else
  return false;
#endif
}

// Chooses the loops once, so that each Copy only picks among stored pointers. It keeps a raw
// pointer to the target's pixels, so the surface must outlive the Blitter and keep its pixel
// memory. The pitch is divided by 4 to step in pixels, and a mode other than ADD is blended as
// BLEND.
Blitter::Blitter(SDL_Surface& dst, SDL_BlendMode mode, bool noAlpha, TintedCopies* copies)
    : pixels_(static_cast<std::uint32_t*>(dst.pixels)),
      stride_(dst.pitch / 4),
      width_(dst.w),
      height_(dst.h),
      additive_(mode == SDL_BLENDMODE_ADD),
      noAlpha_(noAlpha),
      copies_(copies) {
  tinted_ = LoopFor(additive_ ? Kind::Additive : Kind::Tinted);
  // ADD has no separate untinted loop; a white tint gives the same result through the tinted one.
  plain_ = additive_ ? tinted_ : LoopFor(Kind::Plain);
  if (copies_) premultiplied_ = LoopFor(additive_ ? Kind::Added : Kind::Over);
}

void TintedBlit(const SDL_Surface& src, SDL_Rect from, SDL_Surface& dst, SDL_Point to,
                const SDL_Rect& clip, SDL_Color tint, SDL_BlendMode mode, bool noAlpha,
                const InkRows* ink) {
  // Passes no TintedCopies, so a single call like this blends straight from `src` and keeps
  // nothing afterwards.
  Blitter(dst, mode, noAlpha).Copy(src, ink, from, to, clip, tint);
}

}  // namespace engine
