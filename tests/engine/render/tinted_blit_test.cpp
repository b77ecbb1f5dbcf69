#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/blend_rows.h"
#include "engine/render/renderable.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sdl_texture_store.h"
#include "engine/render/tinted_blit.h"
#include "engine/render/tinted_copies.h"
#include "support/engine_test.h"

namespace {

using engine::Color;
using engine::Vec2;

std::uint32_t Next(std::uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface MakeSurface(int w, int h, Uint32 format) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

// Random texels across the whole range, with rows of the alphas that take shortcuts: all
// clear, all opaque, alternating, one colour (opaque and not), and clear margins of several
// widths on either side of the ink.
Surface RandomSource(int w, int h) {
  Surface s = MakeSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
  std::uint32_t seed = 11;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t a = y == 0 ? 0 : y == 1 ? 255 : y == 2 ? (x % 2 ? 255 : 0) : Next(seed) & 0xff;
      std::uint32_t rgb = Next(seed) & 0xffffff;
      if (y == 3 || y == 4) {
        a = y == 3 ? 255 : 140;
        rgb = 0x3a7fd0;
      }
      bool margin = y >= 5 && (x < (y * 3) % 11 || x >= w - (y * 5) % 13);
      Row(s.get(), y)[x] = margin ? rgb : (a << 24) | rgb;
    }
  }
  return s;
}

// Rows of one colour each (a panel's gradient), wider than the blitter's runs of one texel.
Surface SolidRows(int w, int h) {
  Surface s = MakeSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
  const std::uint32_t rows[] = {0xff203060u, 0x8040a0f0u, 0x01ffffffu, 0xfe102030u};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Row(s.get(), y)[x] = rows[y % 4];
  return s;
}

// Copies `src` with every tint, mode, placement, clip and region onto targets of both formats,
// with and without its ink rows, and counts the tints compared with SDL's own copies.
int CompareWithSdl(const Surface& src, int w, int h, const std::vector<SDL_Point>& places,
                   const std::vector<SDL_Rect>& clips, const std::vector<SDL_Rect>& froms) {
  const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 200}, {255, 230, 100, 255},
                             {92, 255, 138, 176},  {1, 2, 3, 4},         {0, 0, 0, 255},
                             {200, 100, 50, 254},  {255, 255, 255, 0}};
  const engine::InkRows ink = engine::InkRows::Of(*src);
  int compared = 0;
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    Surface ours = MakeSurface(w, h, format), theirs = MakeSurface(w, h, format);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs.get());
    EXPECT_NE(sdl, nullptr) << SDL_GetError();
    if (!sdl) return compared;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, src.get());
    EXPECT_NE(tex, nullptr) << SDL_GetError();
    bool noAlpha = format == SDL_PIXELFORMAT_RGB888;
    for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
      for (const SDL_Color& tint : tints) {
        if (!tex || !engine::TintedBlitMatchesSdl(tint, mode)) continue;
        ++compared;
        for (const SDL_Point& at : places) {
          for (const SDL_Rect& clip : clips) {
            for (const SDL_Rect& from : froms) {
              for (const engine::InkRows* rows :
                   {static_cast<const engine::InkRows*>(nullptr), &ink}) {
                std::uint32_t seed = 5;
                for (int y = 0; y < h; ++y) {
                  for (int x = 0; x < w; ++x) {
                    std::uint32_t v = Next(seed) | (Next(seed) << 24);
                    Row(ours.get(), y)[x] = Row(theirs.get(), y)[x] = noAlpha ? v & 0xffffff : v;
                  }
                }
                SDL_SetTextureBlendMode(tex, mode);
                SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(tex, tint.a);
                SDL_RenderSetClipRect(sdl, &clip);
                SDL_Rect to{at.x, at.y, from.w, from.h};
                SDL_RenderCopy(sdl, tex, &from, &to);
                SDL_RenderFlush(sdl);
                engine::TintedBlit(*src, from, *ours, at, clip, tint, mode, noAlpha, rows);
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                  wrong += std::memcmp(Row(ours.get(), y), Row(theirs.get(), y), w * 4) != 0;
                EXPECT_EQ(wrong, 0)
                    << "format " << SDL_GetPixelFormatName(format) << " mode " << mode << " tint "
                    << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a)
                    << " at " << at.x << "," << at.y << " clip " << clip.x << " from " << from.x
                    << (rows ? " with ink rows" : "");
              }
            }
          }
        }
      }
    }
    if (tex) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(sdl);
  }
  return compared;
}

TEST(TintedBlitTest, GivesSdlsPixelsForEveryTintPlacementAndTarget) {
  for (bool avx2 : {true, false}) {
    SCOPED_TRACE(avx2 ? "AVX2 loops where the processor has them" : "SSE2 loops");
    engine::blend_rows::UseAvx2(avx2);
    // Odd sizes leave pixels for the loops' tails; the copy is placed inside, over each edge
    // of the target and across a clip.
    int compared = CompareWithSdl(
        RandomSource(37, 23), 64, 48, {{10, 12}, {-9, -5}, {45, 40}, {-40, 0}, {60, 70}},
        {{0, 0, 64, 48}, {14, 15, 17, 9}}, {{0, 0, 37, 23}, {3, 2, 30, 19}});
    // Additive and tinted copies always take our blitter; the plain blend where it can.
    EXPECT_GE(compared, 2 * 13);
    // Rows of one colour, long and cut short by a clip.
    CompareWithSdl(SolidRows(300, 8), 320, 10, {{0, 1}, {-7, 0}},
                   {{0, 0, 320, 10}, {3, 0, 261, 10}}, {{0, 0, 300, 8}, {1, 3, 290, 5}});
    // Copies a few pixels wide, as a trail's particles are (up to four wide two rows go
    // together, up to sixteen a row at a time through one mask): odd and even rows, cut by the
    // clip and the edges.
    CompareWithSdl(RandomSource(13, 11), 24, 16, {{3, 2}, {-2, -3}, {20, 9}},
                   {{0, 0, 24, 16}, {4, 3, 3, 10}}, {{0, 0, 13, 11}, {1, 0, 3, 7}, {0, 2, 6, 6}});
  }
  engine::blend_rows::UseAvx2(true);
}

// Fills both targets with the same random pixels, the top byte included (a plain copy writes
// it into a target without alpha).
void Scramble(SDL_Surface* a, SDL_Surface* b, std::uint32_t seed) {
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) Row(a, y)[x] = Row(b, y)[x] = Next(seed) | (Next(seed) << 24);
}

int WrongRows(SDL_Surface* a, SDL_Surface* b) {
  int wrong = 0;
  for (int y = 0; y < a->h; ++y) wrong += std::memcmp(Row(a, y), Row(b, y), a->w * 4) != 0;
  return wrong;
}

// Copies blended from kept premultiplied texels against the same copies blended straight, on
// each loop (two rows to a register, a row through one mask, whole vectors), each kind and
// target: a copy is asked for three times (seen, then kept, then found), and every time the
// pixels must be the same.
TEST(TintedBlitTest, KeptCopiesGiveTheSamePixelsAsStraightOnes) {
  struct Source {
    int w, h;
    SDL_Rect from;  // within the source; empty for the whole of it
  };
  const Source sources[] = {{1, 1, {}},
                            {2, 3, {}},
                            {3, 5, {}},
                            {4, 4, {}},
                            {5, 2, {}},
                            {8, 8, {}},
                            {9, 7, {}},
                            {13, 11, {}},
                            {13, 11, {1, 2, 3, 7}},
                            {16, 16, {}},
                            {17, 9, {}},
                            {37, 23, {}},
                            {37, 23, {3, 2, 30, 19}}};
  const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 230, 100, 255}, {92, 255, 138, 176},
                             {1, 2, 3, 4},         {0, 0, 0, 255},       {200, 100, 50, 254},
                             {255, 255, 255, 1}};
  const SDL_Point places[] = {{6, 5}, {-3, -2}, {40, 33}};
  const SDL_Rect clips[] = {{0, 0, 48, 40}, {7, 6, 5, 9}};
  std::size_t keptCopies = 0;
  for (bool avx2 : {true, false}) {
    SCOPED_TRACE(avx2 ? "AVX2 loops where the processor has them" : "SSE2 loops");
    engine::blend_rows::UseAvx2(avx2);
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
      const bool noAlpha = format == SDL_PIXELFORMAT_RGB888;
      Surface straight = MakeSurface(48, 40, format), kept = MakeSurface(48, 40, format);
      for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
        engine::TintedCopies copies;
        const engine::Blitter plain(*straight, mode, noAlpha);
        const engine::Blitter keeping(*kept, mode, noAlpha, &copies);
        for (const Source& source : sources) {
          Surface src = RandomSource(source.w, source.h);
          const engine::InkRows ink = engine::InkRows::Of(*src);
          const SDL_Rect from =
              source.from.w == 0 ? SDL_Rect{0, 0, source.w, source.h} : source.from;
          for (const SDL_Color& tint : tints) {
            for (const SDL_Point& at : places) {
              for (const SDL_Rect& clip : clips) {
                for (int ask = 0; ask < 3; ++ask) {
                  Scramble(straight.get(), kept.get(), 5 + ask);
                  plain.Copy(*src, &ink, from, at, clip, tint);
                  keeping.Copy(*src, &ink, from, at, clip, tint);
                  EXPECT_EQ(WrongRows(straight.get(), kept.get()), 0)
                      << SDL_GetPixelFormatName(format) << " mode " << mode << " source "
                      << source.w << "x" << source.h << " from " << from.x << "," << from.y
                      << " tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << ","
                      << int(tint.a) << " at " << at.x << "," << at.y << " clip " << clip.x
                      << " ask " << ask;
                }
              }
            }
          }
        }
        keptCopies += copies.Count();
      }
    }
  }
  engine::blend_rows::UseAvx2(true);
  // The copies were kept, not all blended straight.
  EXPECT_GT(keptCopies, 100u);
}

// Kept copies are found by their source's pixels, not by where those lie or by a texture's id:
// new pixels under a texture id, pixels written anew where the old ones were, a texture
// destroyed and another made, and a scaled copy dropped and made anew from other pixels, are
// never blended from the old ones.
TEST(TintedBlitTest, KeptCopiesNeverOutliveTheirSourcesPixels) {
  auto disc = [](std::uint8_t red) {
    std::vector<std::uint8_t> rgba(12 * 10 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = red;
      rgba[i + 1] = static_cast<std::uint8_t>(i * 7);
      rgba[i + 2] = 90;
      rgba[i + 3] = static_cast<std::uint8_t>(40 + i);
    }
    return rgba;
  };
  using Pixels = engine::SdlTextureStore::Pixels;
  struct Case {
    const char* what;
    // Changes the store after the first pixels were kept; returns the pixels drawn then (in
    // `own` when not the store's).
    std::function<const Pixels*(engine::SdlTextureStore&, Pixels& own)> change;
  };
  const SDL_Rect whole{0, 0, 12, 10};
  const Case cases[] = {
      {"new pixels under the same id",
       [&](engine::SdlTextureStore& store, Pixels&) {
         store.Create(1, 12, 10, disc(250));
         return store.PixelsOf(1);
       }},
      {"pixels written anew in place",
       [&](engine::SdlTextureStore& store, Pixels& own) {
         SDL_Surface* s = store.PixelsOf(1)->surface;
         for (int y = 0; y < s->h; ++y)
           for (int x = 0; x < s->w; ++x) Row(s, y)[x] ^= 0x5a00ff00u;
         own = {s, engine::InkRows::Of(*s)};
         return &own;
       }},
      {"destroyed, another made",
       [&](engine::SdlTextureStore& store, Pixels&) {
         store.Destroy(1);
         store.Create(2, 12, 10, disc(250));
         return store.PixelsOf(2);
       }},
      {"scaled copy dropped, another made",
       [&](engine::SdlTextureStore& store, Pixels&) {
         store.Trim(1000, 1);
         store.Create(2, 12, 10, disc(250));
         return store.ScaledPixels(2, whole, 7, 6, 1001);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SdlTextureStore store;
    ASSERT_TRUE(store.Create(1, 12, 10, disc(10)));
    // The first pixels, scaled where the case's last are.
    const bool scaled = std::string(c.what).find("scaled") != std::string::npos;
    const Pixels* first = scaled ? store.ScaledPixels(1, whole, 7, 6, 0) : store.PixelsOf(1);
    ASSERT_NE(first, nullptr);
    Surface straight = MakeSurface(20, 20, SDL_PIXELFORMAT_ARGB8888);
    Surface kept = MakeSurface(20, 20, SDL_PIXELFORMAT_ARGB8888);
    engine::TintedCopies copies;
    const engine::Blitter plain(*straight, SDL_BLENDMODE_ADD, false);
    const engine::Blitter keeping(*kept, SDL_BLENDMODE_ADD, false, &copies);
    const SDL_Rect clip{0, 0, 20, 20};
    const SDL_Color tint{200, 180, 255, 230};
    auto draw = [&](const Pixels& p) {
      const SDL_Rect from{0, 0, p.surface->w, p.surface->h};
      Scramble(straight.get(), kept.get(), 3);
      plain.Copy(*p.surface, &p.ink, from, {2, 3}, clip, tint);
      keeping.Copy(*p.surface, &p.ink, from, {2, 3}, clip, tint);
      return WrongRows(straight.get(), kept.get());
    };
    for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(draw(*first), 0);
    ASSERT_EQ(copies.Count(), 1u);
    Pixels own;
    const Pixels* next = c.change(store, own);
    ASSERT_NE(next, nullptr);
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(draw(*next), 0) << "ask " << ask;
  }
}

// What the kept copies hold: never more than their budget, nothing of a source once it is
// forgotten, and nothing unused for a few frames.
TEST(TintedBlitTest, KeptCopiesStayWithinTheirMemory) {
  Surface src = RandomSource(16, 16);
  const engine::InkRows ink = engine::InkRows::Of(*src);
  const std::size_t copyBytes = 16 * 16 * 4;
  engine::TintedCopies copies(10 * copyBytes);
  auto ask = [&](std::uint8_t alpha) {
    const SDL_Rect whole{0, 0, 16, 16};
    copies.Find(*src, ink.pixels, whole, {255, 255, 255, alpha}, true);
    return copies.Find(*src, ink.pixels, whole, {255, 255, 255, alpha}, true);
  };
  for (int a = 1; a <= 12; ++a) {
    EXPECT_EQ(ask(static_cast<std::uint8_t>(a)) != nullptr, a <= 10) << "tint alpha " << a;
    EXPECT_LE(copies.Bytes(), 10 * copyBytes);
  }
  EXPECT_EQ(copies.Count(), 10u);
  copies.EndFrame();
  // Once the budget turns one away, the least recently used go after the frame, down to half
  // of it; not those the frame drew.
  EXPECT_NE(ask(9), nullptr);
  EXPECT_NE(ask(10), nullptr);
  EXPECT_EQ(ask(11), nullptr);
  copies.EndFrame();
  EXPECT_EQ(copies.Count(), 5u);
  EXPECT_NE(ask(9), nullptr);
  EXPECT_NE(ask(10), nullptr);
  // A forgotten source's copies go at the end of the frame.
  copies.Forget(ink.pixels);
  copies.EndFrame();
  EXPECT_EQ(copies.Count(), 0u);
  EXPECT_EQ(copies.Bytes(), 0u);
  // Copies unused for a while go.
  ask(1);
  EXPECT_EQ(copies.Count(), 1u);
  for (int frame = 0; frame < engine::TintedCopies::kKeepFrames + 10; ++frame) copies.EndFrame();
  EXPECT_EQ(copies.Count(), 0u);
}

// Soft discs as sprites and effects draw them: tinted and plain, scaled up and down, additive
// and alpha-blended (an additive quad at another size than its texture once came out
// alpha-blended), some over the edges of the viewport, some inside a clip rect and some
// turned among the upright ones.
class SpriteSpray : public engine::Renderable {
 public:
  engine::TextureRef disc;
  void Draw(engine::DrawList& list) override {
    const Color tints[] = {{1, 0.9f, 0.4f, 0.8f},
                           {0.36f, 1, 0.54f, 0.69f},
                           {1, 1, 1, 1},
                           {1, 1, 1, 0.3f},
                           {0.2f, 0.4f, 1, 1}};
    for (int i = 0; i < 60; ++i) {
      float x = -3 + (i % 10) * 0.63f, y = -5.4f + (i / 10) * 1.9f;
      float w = 0.05f + (i % 7) * 0.37f, h = 0.05f + (i % 5) * 0.41f;
      if (i == 30) list.PushClip({-1.1f, -0.7f, 1.9f, 1.3f});
      if (i == 42) list.PopClip();
      Vec2 c[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
      // Some turned a quarter, as the wheel's labels are: SDL draws their triangles.
      if (i % 10 == 5) {
        c[0] = {x + w, y};
        c[1] = {x, y};
        c[2] = {x, y + h};
        c[3] = {x + w, y + h};
      }
      engine::Rect uv =
          i % 4 == 3 ? engine::Rect{0.25f, 0.25f, 0.5f, 0.5f} : engine::Rect{0, 0, 1, 1};
      list.AddQuad(disc, c, uv, tints[i % 5],
                   i % 3 == 0 ? engine::BlendMode::Alpha : engine::BlendMode::Additive);
    }
  }
};

class DirectWritesTest : public testing_support::EngineTest {
 protected:
  // The same frame drawn with our blitters and by SDL alone.
  void ExpectSameFrame(std::unique_ptr<engine::SdlRenderer> owned) {
    engine::SdlRenderer& r = *owned;
    engine::Renderer& renderer = engine->Install<engine::Renderer>(std::move(owned));
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        float d = std::hypot(x - 7.5f, y - 7.5f) / 8;
        std::uint8_t* p = &rgba[(y * 16 + x) * 4];
        p[0] = 255;
        p[1] = static_cast<std::uint8_t>(100 + x * 9);
        p[2] = static_cast<std::uint8_t>(40 + y * 13);
        p[3] = d >= 1 ? 0 : static_cast<std::uint8_t>(255 * (1 - d * d));
      }
    }
    auto& spray = engine->scene().CreateObject("Spray").AddComponent<SpriteSpray>();
    spray.disc = renderer.CreateTexture(16, 16, rgba);
    renderer.SetClearColor({0.07f, 0.11f, 0.24f, 1});
    std::vector<std::uint8_t> direct, sdl;
    int w = 0, h = 0;
    // (The third frame blends the copies kept since the second.)
    for (int frame = 0; frame < 3; ++frame) renderer.RenderFrame();
    ASSERT_TRUE(renderer.ReadPixels(direct, w, h));
    r.SetDirectWrites(false);
    renderer.RenderFrame();
    ASSERT_TRUE(renderer.ReadPixels(sdl, w, h));
    ASSERT_EQ(direct.size(), sdl.size());
    int wrong = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) wrong += direct[i] != sdl[i];
    EXPECT_EQ(wrong, 0);
    // The frame is not blank: the spray drew.
    int lit = 0;
    for (std::size_t i = 0; i < direct.size(); i += 4) lit += direct[i] > 100;
    EXPECT_GT(lit, 500);
  }
};

TEST_F(DirectWritesTest, OffscreenFramesMatchSdlsOwnDrawing) {
  auto r = std::make_unique<engine::SdlRenderer>(*engine);
  ASSERT_TRUE(r->CreateOffscreen(100, 200));
  ExpectSameFrame(std::move(r));
}

TEST_F(DirectWritesTest, WindowFramesMatchSdlsOwnDrawing) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto r = std::make_unique<engine::SdlRenderer>(*engine);
  bool made = r->CreateWindow(130, 200, "Brick Volley");
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (!made) GTEST_SKIP() << "no dummy video driver";
  ExpectSameFrame(std::move(r));
}

}  // namespace
