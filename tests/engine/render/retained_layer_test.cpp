#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/renderable.h"
#include "engine/render/retained_layer.h"
#include "engine/render/sdl_renderer.h"
#include "support/engine_test.h"

namespace {

using engine::Color;
using engine::Vec2;

// A soft disc, its colour running across it, as sprites and effects draw with.
std::vector<std::uint8_t> Disc(int side, std::uint8_t red) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      float d = std::hypot(x - (side - 1) * 0.5f, y - (side - 1) * 0.5f) / (side * 0.5f);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      p[0] = red;
      p[1] = static_cast<std::uint8_t>(90 + x * 5);
      p[2] = static_cast<std::uint8_t>(30 + y * 7);
      p[3] = d >= 1 ? 0 : static_cast<std::uint8_t>(255 * (1 - d * d));
    }
  }
  return rgba;
}

// A brick: opaque, with a lighter rim.
std::vector<std::uint8_t> Tile(int side, std::uint8_t red) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool rim = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      p[0] = red;
      p[1] = rim ? 230 : static_cast<std::uint8_t>(40 + x * 3);
      p[2] = rim ? 230 : static_cast<std::uint8_t>(60 + y * 2);
      p[3] = 255;
    }
  }
  return rgba;
}

Vec2* Corners(Vec2 (&c)[4], float x, float y, float w, float h) {
  c[0] = {x, y};
  c[1] = {x, y + h};
  c[2] = {x + w, y + h};
  c[3] = {x + w, y};
  return c;
}

// A level's frame in miniature, changed by the test between frames: a background, a board of
// bricks (two textures, so each brick is a command of its own), things that move every frame
// (scaled, tinted, additive, clipped and rotated quads) and a head drawn over them.
class MiniLevel : public engine::Renderable {
 public:
  engine::TextureRef disc, brick[2];
  int frame = 0;
  int missingBrick = -1;     // not drawn
  int recolouredBrick = -1;  // drawn in another colour
  Vec2 movedBrick{0, 0};     // brick 3 drawn this far off its place
  bool background = true;    // a backdrop over the whole viewport, or the clear colour
  void Draw(engine::DrawList& list) override {
    Vec2 c[4];
    if (background) {
      list.AddQuad(disc, Corners(c, -2.5f, -5, 5, 10), {0.3f, 0.3f, 0.4f, 0.4f},
                   {0.4f, 0.5f, 0.9f, 1});
    }
    for (int i = 0; i < 24; ++i) {
      if (i == missingBrick) continue;
      float x = -2.3f + (i % 6) * 0.78f, y = 1 + (i / 6) * 0.8f;
      if (i == 3) x += movedBrick.x, y += movedBrick.y;
      Color tint = i == recolouredBrick ? Color{1, 0.3f, 0.2f, 1} : Color{1, 1, 1, 0.9f};
      list.AddQuad(brick[i % 2], Corners(c, x, y, 0.7f, 0.7f), {0, 0, 1, 1}, tint);
    }
    for (int i = 0; i < 30; ++i) {
      float t = static_cast<float>(frame * 7 + i * 13);
      float x = -2.4f + std::fmod(t * 0.11f, 4.6f), y = -4.6f + std::fmod(t * 0.23f, 8.9f);
      float s = 0.1f + (i % 5) * 0.13f;
      if (i == 20) list.PushClip({-1, -2, 2, 3});
      if (i == 26) list.PopClip();
      list.AddQuad(disc, Corners(c, x, y, s, s), {0, 0, 1, 1}, {1, 0.9f, 0.5f, 0.7f},
                   i % 3 ? engine::BlendMode::Additive : engine::BlendMode::Alpha);
    }
    // A quad turned with the frame goes to SDL as triangles.
    float a = frame * 0.3f, ca = std::cos(a) * 0.6f, sa = std::sin(a) * 0.6f;
    Vec2 turned[4] = {
        {-ca + sa, -sa - ca}, {-ca - sa, -sa + ca}, {ca - sa, sa + ca}, {ca + sa, sa - ca}};
    list.AddQuad(disc, turned, {0, 0, 1, 1}, {1, 1, 1, 0.8f});
    list.AddQuad({}, Corners(c, -2.5f, 4.3f, 5, 0.7f), {0, 0, 1, 1}, {0.1f, 0.1f, 0.2f, 0.85f});
  }
};

class RetainedLayerTest : public testing_support::EngineTest {
 protected:
  // The frames of one renderer that keeps the layer against those of one that draws every
  // frame anew; both have the same textures under the same ids.
  void ExpectSameFrames(engine::SdlRenderer& kept, bool windows = false) {
    fresh = std::make_unique<engine::SdlRenderer>(*engine);
    ASSERT_TRUE(windows ? fresh->CreateWindow(size.x, size.y, "fresh")
                        : fresh->CreateOffscreen(size.x, size.y));
    fresh->SetRetainedLayer(false);
    level = &engine->scene().CreateObject("Level").AddComponent<MiniLevel>();
    const std::vector<engine::Renderer*> both{&kept, fresh.get()};
    for (engine::Renderer* r : both) {
      level->disc = r->CreateTexture(16, 16, Disc(16, 255));
      level->brick[0] = r->CreateTexture(24, 24, Tile(24, 60));
      level->brick[1] = r->CreateTexture(20, 20, Tile(20, 200));
    }
    std::size_t keptFrames = 0;
    for (int frame = 0; frame < 14; ++frame) {
      SCOPED_TRACE(frame);
      level->frame = frame;
      if (frame == 3) level->recolouredBrick = 7;
      if (frame == 4) level->recolouredBrick = -1;
      if (frame == 5) level->missingBrick = 10;  // one command fewer
      if (frame == 7) level->missingBrick = -1;  // and back
      if (frame == 8) level->movedBrick = {1.2f, -2.1f};
      if (frame == 9) {
        for (engine::Renderer* r : both) r->SetClearColor({0.2f, 0.05f, 0.1f, 1});
      }
      if (frame == 10) level->background = false;  // the clear colour shows
      if (frame == 11) {
        // A texture gone while still drawn with: what it drew is gone too.
        for (engine::Renderer* r : both) r->DestroyTexture(level->brick[1]);
      }
      if (frame == 12) {
        // A texture the board uses is replaced.
        engine::TextureRef ref;
        for (engine::Renderer* r : both) {
          r->DestroyTexture(level->brick[0]);
          ref = r->CreateTexture(24, 24, Tile(24, 120));
        }
        level->brick[0] = ref;
      }
      std::vector<std::uint8_t> a, b;
      int w = 0, h = 0;
      kept.RenderFrame();
      ASSERT_TRUE(kept.ReadPixels(a, w, h));
      fresh->RenderFrame();
      ASSERT_TRUE(fresh->ReadPixels(b, w, h));
      ASSERT_EQ(a.size(), b.size());
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < a.size(); ++i) wrong += a[i] != b[i];
      EXPECT_EQ(wrong, 0u);
      keptFrames += kept.keptCommands() > 0;
    }
    // The board came from kept pixels in most frames.
    EXPECT_GE(keptFrames, 8u);
  }

  struct {
    int x = 100, y = 200;
  } size;
  std::unique_ptr<engine::SdlRenderer> fresh;
  MiniLevel* level = nullptr;
};

TEST_F(RetainedLayerTest, OffscreenFramesAreThoseDrawnAnew) {
  auto owned = std::make_unique<engine::SdlRenderer>(*engine);
  ASSERT_TRUE(owned->CreateOffscreen(size.x, size.y));
  auto& kept = *owned;
  engine->Install<engine::Renderer>(std::move(owned));
  ExpectSameFrames(kept);
}

TEST_F(RetainedLayerTest, FramesWithBarsBesideTheViewportAreThoseDrawnAnew) {
  size = {180, 200};  // wider than the game: black bars left and right
  auto owned = std::make_unique<engine::SdlRenderer>(*engine);
  ASSERT_TRUE(owned->CreateOffscreen(size.x, size.y));
  auto& kept = *owned;
  engine->Install<engine::Renderer>(std::move(owned));
  ExpectSameFrames(kept);
}

TEST_F(RetainedLayerTest, WindowFramesAreThoseDrawnAnew) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto owned = std::make_unique<engine::SdlRenderer>(*engine);
  bool made = owned->CreateWindow(size.x, size.y, "kept");  // the video driver is chosen now
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (!made) GTEST_SKIP() << "no dummy video driver";
  auto& kept = *owned;
  engine->Install<engine::Renderer>(std::move(owned));
  ExpectSameFrames(kept, true);
}

// A command's bounds hold every pixel it may write: its box in pixels, widened to whole pixels
// (down at the top and left, up at the bottom and right, below zero too) and by two more,
// within the clip; far-off boxes are cut at ten million pixels before the clip.
TEST(RetainedLayerBoundsTest, BoxesGoOutToWholePixelsAndTwoMore) {
  struct Case {
    Vec2 lower, upper;  // world units; 1 px a unit from (0, 0), y down
    SDL_Rect clip, expected;
  } cases[] = {
      {{-0.5f, -1}, {2.5f, 3}, {-100, -100, 200, 200}, {-3, -5, 8, 8}},
      {{1, 2}, {4, 6}, {-100, -100, 200, 200}, {-1, -8, 7, 8}},
      {{-0.0f, -0.0f}, {0.25f, 0.0f}, {-100, -100, 200, 200}, {-2, -2, 5, 4}},
      {{-1e30f, -1e30f}, {1e30f, 1e30f}, {0, 0, 50, 60}, {0, 0, 50, 60}},
      {{-1e30f, 5}, {-1e29f, 6}, {0, 0, 50, 60}, {0, 0, 0, 0}},
      {{1, 1}, {2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::DrawCommand command;
    command.vertices.resize(1);
    command.indices = {0, 0, 0};
    command.lower = c.lower;
    command.upper = c.upper;
    const SDL_Rect b = engine::RetainedLayer::Bounds(command, c.clip, 0, 0, 1);
    EXPECT_EQ(b.x, c.expected.x) << c.lower.x;
    EXPECT_EQ(b.y, c.expected.y) << c.lower.x;
    EXPECT_EQ(b.w, c.expected.w) << c.lower.x;
    EXPECT_EQ(b.h, c.expected.h) << c.lower.x;
  }
}

}  // namespace
