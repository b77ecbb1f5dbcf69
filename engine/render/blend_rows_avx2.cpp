// The blitter's loops sixteen bytes wider: the same lane arithmetic as the SSE2 loops in
// tinted_blit.cpp, on eight pixels at once. Built for AVX2 whatever the compiler's default,
// and only called once the processor has said it runs it.
#include "engine/render/blend_rows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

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

template <Kind kKind>
int Rows(const std::uint32_t* src, std::uint32_t* dst, int n, const Tint& t) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tint =
      _mm256_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                       static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                       static_cast<short>(t.g), static_cast<short>(t.b), static_cast<short>(t.a),
                       static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                       static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                       static_cast<short>(t.b));
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i outMask = _mm256_set1_epi32(static_cast<int>(t.outMask));
  // Eight texels over eight pixels; `loadDst` reads the pixels only when they are needed.
  auto blend8 = [&](__m256i s, __m256i sAlpha, auto loadDst) {
    bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, alphaBytes)) == -1;
    if constexpr (kKind == Kind::Plain) {
      return opaque ? s : PlainBlend(s, loadDst(), sAlpha, alphaBytes);
    } else {
      constexpr bool keepAlpha = kKind == Kind::Tinted;
      __m256i sLo = Premultiply<keepAlpha>(_mm256_unpacklo_epi8(s, zero), tint);
      __m256i sHi = Premultiply<keepAlpha>(_mm256_unpackhi_epi8(s, zero), tint);
      __m256i out;
      if constexpr (kKind == Kind::Additive) {
        out = _mm256_adds_epu8(loadDst(),
                               _mm256_andnot_si256(alphaBytes, _mm256_packus_epi16(sLo, sHi)));
      } else if (opaque && t.opaque) {
        out = _mm256_packus_epi16(sLo, sHi);
      } else {
        __m256i d = loadDst();
        out = _mm256_packus_epi16(Over(sLo, _mm256_unpacklo_epi8(d, zero)),
                                  Over(sHi, _mm256_unpackhi_epi8(d, zero)));
      }
      return _mm256_and_si256(out, outMask);
    }
  };
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i sAlpha = _mm256_and_si256(s, alphaBytes);
    // Fully transparent texels change nothing.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, zero)) == -1) continue;
    auto* at = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(at, blend8(s, sAlpha, [at] { return _mm256_loadu_si256(at); }));
  }
  if (i == n) return n;
  // The last one to seven pixels, through a mask: the texels past the row read as clear and
  // the pixels past it are neither read nor written.
  __m256i mask =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
  __m256i sAlpha = _mm256_and_si256(s, alphaBytes);
  int* at = reinterpret_cast<int*>(dst + i);
  __m256i out = blend8(s, sAlpha, [at, mask] { return _mm256_maskload_epi32(at, mask); });
  _mm256_maskstore_epi32(at, mask, out);
  return n;
}

}  // namespace

RowLoop Avx2Loop(Kind kind) {
  switch (kind) {
    case Kind::Tinted:
      return &Rows<Kind::Tinted>;
    case Kind::Additive:
      return &Rows<Kind::Additive>;
    case Kind::Plain:
      return &Rows<Kind::Plain>;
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
RowLoop Avx2Loop(Kind) {
  return nullptr;
}

}  // namespace engine::blend_rows

#endif
