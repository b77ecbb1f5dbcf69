#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/sdl_texture_store.h"

namespace {

// A sprite drawn at one size frame after frame is scaled once and kept; copies past their
// budget of memory go, oldest first, but never one the frame just drawn used.
TEST(SdlTextureStoreTest, ScaledCopiesAreKeptWhileDrawnWithinTheirMemory) {
  constexpr std::size_t kCopy = 20 * 20 * 4;
  engine::SdlTextureStore store(3 * kCopy);
  ASSERT_TRUE(store.Create(1, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)));
  const SDL_Rect all{0, 0, 8, 8};
  const engine::SdlTextureStore::Pixels* ball = store.ScaledPixels(1, all, 20, 20, 0);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->surface->w, 20);
  for (std::int64_t frame = 1; frame < 5; ++frame) {
    EXPECT_EQ(store.ScaledPixels(1, all, 20, 20, frame), ball);
    store.Trim(frame, 120);
  }
  EXPECT_EQ(store.CopyCount(), 1u);

  // Two frames of bursts at other sizes: over the budget, the older burst goes.
  for (std::int64_t frame : {5, 6}) {
    store.ScaledPixels(1, all, 20, 20, frame);
    for (int h : {21, 22})
      ASSERT_NE(store.ScaledPixels(1, all, 20, h + 2 * (frame - 5), frame), nullptr);
  }
  store.Trim(6, 120);
  EXPECT_EQ(store.CopyCount(), 3u);  // all of the last frame's, over the budget as they are
  store.ScaledPixels(1, all, 20, 20, 7);
  store.Trim(7, 120);
  EXPECT_FALSE(store.OverBudget());
  EXPECT_LE(store.CopyBytes(), 3 * kCopy);
  EXPECT_EQ(store.ScaledPixels(1, all, 20, 20, 8), ball);

  // Long unused, every copy goes; a texture gone takes its copies along.
  store.Trim(8 + 121, 120);
  EXPECT_EQ(store.CopyCount(), 0u);
  EXPECT_EQ(store.CopyBytes(), 0u);
  store.ScaledPixels(1, all, 30, 30, 200);
  store.Destroy(1);
  EXPECT_EQ(store.CopyCount(), 0u);
  EXPECT_EQ(store.CopyBytes(), 0u);
  EXPECT_EQ(store.ScaledPixels(1, all, 30, 30, 201), nullptr);
}

}  // namespace
