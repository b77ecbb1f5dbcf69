// The blitter's loops sixteen bytes wider: the same lane arithmetic as the SSE2 loops in
// tinted_blit.cpp, on eight pixels at once. Built for AVX2 whatever the compiler's default,
// and only called once the processor has said it runs it.
#include "engine/render/blend_rows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>

namespace engine::blend_rows {

namespace {
bool useAvx2 = __builtin_cpu_supports("avx2");
}

bool HasAvx2() {
  return useAvx2;
}
void UseAvx2(bool on) {
  useAvx2 = on && __builtin_cpu_supports("avx2");
}

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// Sixteen-bit lanes: x / 255 truncated, for x up to 255 * 255 (x * 0x8081 >> 23).
inline __m256i Div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each pixel's alpha lane copied to its four lanes.
inline __m256i AlphaLanes(__m256i s) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
}

inline __m256i AlphaLaneMask(short v) {
  return _mm256_set_epi16(v, 0, 0, 0, v, 0, 0, 0, v, 0, 0, 0, v, 0, 0, 0);
}

template <bool keepAlpha>
inline __m256i Premultiply(__m256i s, __m256i tint) {
  s = Div255x16(_mm256_mullo_epi16(s, tint));
  __m256i a = AlphaLanes(s);
  if constexpr (keepAlpha) a = _mm256_or_si256(a, AlphaLaneMask(255));
  return Div255x16(_mm256_mullo_epi16(s, a));
}

inline __m256i Over(__m256i s, __m256i d) {
  __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaLanes(s));
  return _mm256_add_epi16(s, Div255x16(_mm256_mullo_epi16(d, keep)));
}

inline __m256i PlainMix(__m256i s16, __m256i d16) {
  const __m256i full = _mm256_set1_epi16(255);
  __m256i a = AlphaLanes(s16);
  __m256i m = _mm256_or_si256(a, AlphaLaneMask(255));
  __m256i keep = _mm256_xor_si256(a, full);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, m), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d16, keep), 8));
}

inline __m256i PlainBlend(__m256i s, __m256i d, __m256i sAlpha, __m256i alphaBytes) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i opaque = _mm256_cmpeq_epi32(sAlpha, alphaBytes);
  __m256i clear = _mm256_cmpeq_epi32(sAlpha, zero);
  __m256i mixed =
      _mm256_packus_epi16(PlainMix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                          PlainMix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
  __m256i out = _mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_and_si256(clear, d));
  return _mm256_or_si256(out, _mm256_andnot_si256(_mm256_or_si256(opaque, clear), mixed));
}

// The constants of one copy, and its rows eight texels at a time.
template <Kind kKind>
struct Blender {
  __m256i zero, tint, alphaBytes, outMask;
  bool opaqueTint;

  explicit Blender(const Tint& t)
      : zero(_mm256_setzero_si256()),
        tint(_mm256_set1_epi64x(static_cast<long long>(
            (std::uint64_t{t.a} << 48) | (std::uint64_t{t.r} << 32) | (t.g << 16) | t.b))),
        alphaBytes(_mm256_set1_epi32(static_cast<int>(0xff000000u))),
        outMask(_mm256_set1_epi32(static_cast<int>(t.outMask))),
        opaqueTint(t.opaque) {}

  // Eight texels over eight pixels; `loadDst` reads the pixels only when they are needed.
  template <class LoadDst>
  __m256i Blend8(__m256i s, __m256i sAlpha, LoadDst loadDst) const {
    bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, alphaBytes)) == -1;
    if constexpr (kKind == Kind::Plain) {
      return opaque ? s : PlainBlend(s, loadDst(), sAlpha, alphaBytes);
    } else if constexpr (kKind == Kind::Added) {
      return _mm256_and_si256(_mm256_adds_epu8(loadDst(), _mm256_andnot_si256(alphaBytes, s)),
                              outMask);
    } else if constexpr (kKind == Kind::Over) {
      // The alpha is the tinted one: under an opaque tint, the source's own.
      if (opaque && opaqueTint) return _mm256_and_si256(s, outMask);
      __m256i d = loadDst();
      return _mm256_and_si256(
          _mm256_packus_epi16(Over(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                              Over(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero))),
          outMask);
    } else {
      constexpr bool keepAlpha = kKind == Kind::Tinted;
      __m256i sLo = Premultiply<keepAlpha>(_mm256_unpacklo_epi8(s, zero), tint);
      __m256i sHi = Premultiply<keepAlpha>(_mm256_unpackhi_epi8(s, zero), tint);
      __m256i out;
      if constexpr (kKind == Kind::Additive) {
        out = _mm256_adds_epu8(loadDst(),
                               _mm256_andnot_si256(alphaBytes, _mm256_packus_epi16(sLo, sHi)));
      } else if (opaque && opaqueTint) {
        out = _mm256_packus_epi16(sLo, sHi);
      } else {
        __m256i d = loadDst();
        out = _mm256_packus_epi16(Over(sLo, _mm256_unpacklo_epi8(d, zero)),
                                  Over(sHi, _mm256_unpackhi_epi8(d, zero)));
      }
      return _mm256_and_si256(out, outMask);
    }
  }

  // A row of n texels read from `src`, or all `texel` when kSolid.
  template <bool kSolid>
  void Row(const std::uint32_t* src, std::uint32_t texel, std::uint32_t* dst, int n) const {
    const __m256i one = _mm256_set1_epi32(static_cast<int>(texel));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      __m256i s = kSolid ? one : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      __m256i sAlpha = _mm256_and_si256(s, alphaBytes);
      // Fully transparent texels change nothing.
      if (!kSolid && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, zero)) == -1) continue;
      auto* at = reinterpret_cast<__m256i*>(dst + i);
      _mm256_storeu_si256(at, Blend8(s, sAlpha, [at] { return _mm256_loadu_si256(at); }));
    }
    if (i == n) return;
    // The last one to seven pixels, through a mask: the texels past the row read as clear and
    // the pixels past it are neither read nor written.
    __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    __m256i s = kSolid ? _mm256_and_si256(one, mask)
                       : _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    __m256i sAlpha = _mm256_and_si256(s, alphaBytes);
    int* at = reinterpret_cast<int*>(dst + i);
    __m256i out = Blend8(s, sAlpha, [at, mask] { return _mm256_maskload_epi32(at, mask); });
    _mm256_maskstore_epi32(at, mask, out);
  }
};

// Whether row `y` of the copy has ink within its columns. Premultiplied texels need not ask:
// each is as clear as its source's, which the loops skip all the same.
template <Kind kKind>
inline bool Inked(const Copy& c, int y) {
  if (kKind == Kind::Over || kKind == Kind::Added || !c.ink) return true;
  const Span& span = c.ink[y];
  return std::max(span.begin, c.column) < std::min(span.end, c.column + c.width);
}

inline __m256i TwoRows(const std::uint32_t* a, const std::uint32_t* b, __m128i mask) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_maskload_epi32(reinterpret_cast<const int*>(a), mask)),
      _mm_maskload_epi32(reinterpret_cast<const int*>(b), mask), 1);
}

// NOTE: a trail's particles are copies a few pixels wide, thousands a frame. Those up to four
// wide go two rows to a register and those up to sixteen a row at a time, through one mask for
// every row, their clear texels blended too (which leaves their pixels as they are).
template <Kind kKind>
void NarrowRows(const Blender<kKind>& b, const Copy& c) {
  const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(c.width), _mm_setr_epi32(0, 1, 2, 3));
  const std::uint32_t* s = c.src;
  std::uint32_t* d = c.dst;
  for (int y = 0; y < c.rows; y += 2, s += 2 * c.srcStride, d += 2 * c.dstStride) {
    const bool pair = y + 1 < c.rows;
    if (!Inked<kKind>(c, y) && !(pair && Inked<kKind>(c, y + 1))) continue;
    const std::uint32_t* s1 = pair ? s + c.srcStride : s;
    std::uint32_t* d1 = pair ? d + c.dstStride : d;
    __m256i sv = TwoRows(s, s1, mask);
    __m256i sAlpha = _mm256_and_si256(sv, b.alphaBytes);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, b.zero)) == -1) continue;
    __m256i out = b.Blend8(sv, sAlpha, [&] { return TwoRows(d, d1, mask); });
    _mm_maskstore_epi32(reinterpret_cast<int*>(d), mask, _mm256_castsi256_si128(out));
    if (pair)
      _mm_maskstore_epi32(reinterpret_cast<int*>(d1), mask, _mm256_extracti128_si256(out, 1));
  }
}

// Rows of five to sixteen texels: a whole vector when there are more than eight, then the rest
// through one mask for every row.
template <Kind kKind>
void ShortRows(const Blender<kKind>& b, const Copy& c) {
  const int whole = c.width > 8 ? 8 : 0;
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(c.width - whole),
                                          _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const std::uint32_t* s = c.src;
  std::uint32_t* d = c.dst;
  for (int y = 0; y < c.rows; ++y, s += c.srcStride, d += c.dstStride) {
    if (!Inked<kKind>(c, y)) continue;
    if (whole) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
      __m256i sAlpha = _mm256_and_si256(sv, b.alphaBytes);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, b.zero)) != -1) {
        auto* at = reinterpret_cast<__m256i*>(d);
        _mm256_storeu_si256(at, b.Blend8(sv, sAlpha, [at] { return _mm256_loadu_si256(at); }));
      }
    }
    __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + whole), mask);
    __m256i sAlpha = _mm256_and_si256(sv, b.alphaBytes);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, b.zero)) == -1) continue;
    int* at = reinterpret_cast<int*>(d + whole);
    _mm256_maskstore_epi32(
        at, mask, b.Blend8(sv, sAlpha, [at, mask] { return _mm256_maskload_epi32(at, mask); }));
  }
}

template <Kind kKind>
void Rows(const Copy& c, const Tint& t) {
  const Blender<kKind> b(t);
  if (c.width <= 4) return NarrowRows(b, c);
  if (c.width <= 16) return ShortRows(b, c);
  // Premultiplied texels are not the ink's solid texel.
  constexpr bool kSolid = kKind != Kind::Over && kKind != Kind::Added;
  EachRow<kSolid>(
      c,
      [&](const std::uint32_t* s, std::uint32_t* d, int n) { b.template Row<false>(s, 0, d, n); },
      [&](std::uint32_t texel, std::uint32_t* d, int n) {
        if (kKind == Kind::Plain && (texel >> 24) == 255) {
          std::fill(d, d + n, texel);  // an opaque texel is copied whole
          return;
        }
        b.template Row<true>(nullptr, texel, d, n);
      });
}

}  // namespace

CopyLoop Avx2Loop(Kind kind) {
  switch (kind) {
    case Kind::Tinted:
      return &Rows<Kind::Tinted>;
    case Kind::Additive:
      return &Rows<Kind::Additive>;
    case Kind::Plain:
      return &Rows<Kind::Plain>;
    case Kind::Over:
      return &Rows<Kind::Over>;
    case Kind::Added:
      return &Rows<Kind::Added>;
  }
  return &Rows<Kind::Plain>;
}

#pragma GCC pop_options

}  // namespace engine::blend_rows

#else

namespace engine::blend_rows {

bool HasAvx2() {
  return false;
}
void UseAvx2(bool) {}
CopyLoop Avx2Loop(Kind) {
  return nullptr;
}

}  // namespace engine::blend_rows

#endif
