#pragma once

// Internal to the SDL backend's blitter (tinted_blit.cpp and its AVX2 loops).

#include <cstdint>

namespace engine::blend_rows {

enum class Kind { Tinted, Additive, Plain };

struct Tint {
  std::uint32_t r, g, b, a;
  std::uint32_t outMask;  // clears the top byte of a target without alpha
  bool opaque;            // a == 255
};

// Whether the AVX2 loops are used: when this processor runs them, unless turned off (tests
// turn them off to check the SSE2 loops against SDL too).
bool HasAvx2();
void UseAvx2(bool on);

// A loop that blends a whole row of n texels of one kind, chosen once for every row of a
// copy; returns how many it blended (all of them).
using RowLoop = int (*)(const std::uint32_t* src, std::uint32_t* dst, int n, const Tint& t);
// The loop of `kind` eight texels at a time, exactly as the SSE2 loops do. Only call it when
// HasAvx2().
RowLoop Avx2Loop(Kind kind);

}  // namespace engine::blend_rows
