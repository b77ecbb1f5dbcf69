#include "engine/render/quad_pixels.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::DrawVertex;
using engine::Vec2;

// The four edges at once must land on the very pixels the edges one at a time do: halves
// away from zero, far-off and broken coordinates clamped or left as the single rounding
// leaves them.
TEST(QuadPixelsTest, AllEdgesAtOnceRoundAsEachAlone) {
#if defined(__SSE2__)
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vec2 upperLeft, lowerRight;  // world units
    float cx, cy, ppu;
  } cases[] = {
      {{0.5f, 2.5f}, {3.5f, -1.5f}, 0, 0, 1},         // every edge on a half
      {{-2.5f, -0.5f}, {-0.5f, -3.5f}, 0, 0, 1},      // halves below zero
      {{0.025f, 0.05f}, {1.1f, -0.3f}, 100, 50, 20},  // a little off the halves
      {{-0.0f, 0.0f}, {0.0f, -0.0f}, 0, 0, 1},        // signed zeros
      {{1e-30f, 1e-30f}, {2e-30f, -1e-30f}, 540.5f, 960.5f, 192},
      {{3e9f, -3e9f}, {4e9f, -4e9f}, 0, 0, 1},  // past what a pixel holds
      {{1e30f, 1e30f}, {-1e30f, -1e30f}, 540, 960, 192},
      {{nan, 0}, {1, nan}, 0, 0, 1},
      {{-inf, inf}, {inf, -inf}, 0, 0, 1},
      {{0.1f, 0.2f}, {0.3f, 0.1f}, 540.25f, 960.75f, 37.5f},
  };
  for (const Case& c : cases) {
    DrawVertex v[4];
    v[1].position = c.upperLeft;
    v[3].position = c.lowerRight;
    const engine::QuadPixels one = engine::RoundedPixels(v, c.cx, c.cy, c.ppu);
    const engine::QuadPixels four =
        engine::RoundedPixels4(v, _mm_setr_ps(c.cx, c.cy, 0, 0), _mm_set1_ps(c.ppu));
    EXPECT_EQ(four.x0, one.x0) << c.upperLeft.x;
    EXPECT_EQ(four.y0, one.y0) << c.upperLeft.y;
    EXPECT_EQ(four.x1, one.x1) << c.lowerRight.x;
    EXPECT_EQ(four.y1, one.y1) << c.lowerRight.y;
  }
#else
  GTEST_SKIP() << "no SSE2";
#endif
}

// A copy shows when its pixels are not empty and not wholly outside the clip; the four edges
// at once must tell so as the edges one at a time do, at the clip's very edges too.
TEST(QuadPixelsTest, WhetherACopyShowsIsToldAsEdgeByEdge) {
#if defined(__SSE2__)
  const SDL_Rect clip{10, 20, 30, 40};  // x 10..40, y 20..60
  const engine::QuadPixels cases[] = {
      {0, 0, 5, 5},
      {5, 25, 10, 30},
      {5, 25, 11, 30},
      {39, 59, 45, 65},
      {40, 30, 45, 35},
      {20, 60, 25, 65},
      {20, 19, 25, 20},
      {20, 19, 25, 21},
      {15, 25, 15, 30},
      {15, 30, 20, 30},
      {20, 30, 15, 35},
      {0, 0, 100, 100},
      {-2147483647 - 1, 0, 2147483647, 100},
  };
  const __m128i near = _mm_setr_epi32(clip.x, clip.y, 0, 0);
  const int x1 = clip.x + clip.w, y1 = clip.y + clip.h;
  const __m128i far = _mm_setr_epi32(x1, y1, x1, y1);
  for (const engine::QuadPixels& q : cases) {
    const bool shows = q.x1 > q.x0 && q.y1 > q.y0 && !engine::Outside(clip, q.x0, q.y0, q.x1, q.y1);
    EXPECT_EQ(engine::ShowsIn(_mm_setr_epi32(q.x0, q.y0, q.x1, q.y1), near, far), shows)
        << q.x0 << "," << q.y0 << " " << q.x1 << "," << q.y1;
  }
#else
  GTEST_SKIP() << "no SSE2";
#endif
}

}  // namespace
