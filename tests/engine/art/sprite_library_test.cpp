/*
 * Checks the sprite library from both ends: the pictures that come with the engine's default
 * options, and small art folders written by the tests themselves. A fixture with its own art
 * writes it in MakeOptions and returns options whose assetsDir names the folder, so the library
 * reads those files instead. Tests then ask for a sprite by name and look at its raw RGBA pixels,
 * its texture id, the library's error list or the engine's log lines. RecordingFactory is a local
 * that the library keeps using once set, so each test that sets it clears it again before
 * returning.
 */
#include "engine/art/sprite_library.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "catalogue_names.h"
#include "support/engine_test.h"

namespace {

using engine::SpriteLibrary;
using testing_support::EngineTest;
using testing_support::TempDir;

// Distinct colours among the opaque-enough pixels, and how many pixels are see-through.
struct PixelStats {
  size_t colours = 0;
  // Counts the pixels that can be seen, those with an alpha of 16 or more.
  size_t visible = 0;
};

PixelStats Stats(const std::vector<std::uint8_t>& rgba) {
  std::set<std::uint32_t> colours;
  PixelStats s;
  // Four bytes make a pixel; testing i + 3 keeps the last read inside the buffer and makes an
  // empty one give zero for both counts.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i + 3] < 16) continue;
    ++s.visible;
    // Packs the four channels into one key: 255, 77, 77, 255 becomes 0xFF4D4DFF. Alpha is part of
    // it, so the same red at two alphas counts as two colours.
    colours.insert(rgba[i] << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3]);
  }
  s.colours = colours.size();
  return s;
}

class SpriteLibraryTest : public EngineTest {};

TEST_F(SpriteLibraryTest, EveryCatalogueNameIsDescribedAndPainted) {
  auto& lib = SpriteLibrary::Of();
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
  for (const std::string& name : CatalogueSpriteNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(lib.Has(name));
    int w = 0, h = 0;
    const auto* px = lib.Pixels(name, &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(lib.Get(name)->name, name);
    PixelStats s = Stats(*px);
    // At least about a fiftieth of the box must be visible: for 64 by 64 the whole-number division
    // gives 4096 / 50 = 81, so 82 pixels pass.
    EXPECT_GT(s.visible, static_cast<size_t>(w * h) / 50) << "nearly empty";
    EXPECT_GE(s.colours, 3u) << "a flat box";
  }
  // Looked at again after the loop, so an error recorded while the pictures were being fetched
  // fails the test too.
  EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
}

TEST_F(SpriteLibraryTest, BandsAndFlashesDiffer) {
  auto& lib = SpriteLibrary::Of();
  auto centre = [&](const std::string& name) {
    int w = 0, h = 0;
    const auto& px = *lib.Pixels(name, &w, &h);
    // Samples the middle column two thirds of the way down. The row is rounded down before it is
    // multiplied by the width: at 90 by 90 this is row 60, column 45, so byte (60 * 90 + 45) * 4 =
    // 21780.
    size_t at = (static_cast<size_t>(h) * 2 / 3 * w + w / 2) * 4;
    return std::vector<int>{px[at], px[at + 1], px[at + 2]};
  };
  for (int b = 1; b <= 6; ++b) {
    std::string band = "brick_img_square_" + std::to_string(b);
    // The flash picture repeats the band's number, as in brick_img_square_3_3 for band 3.
    auto base = centre(band), flash = centre(band + "_" + std::to_string(b));
    // The margin of 60 is over the three channels together, an average of 20 each, so a flash that
    // is barely lighter fails.
    EXPECT_GT(flash[0] + flash[1] + flash[2], base[0] + base[1] + base[2] + 60) << band;
    if (b > 1) {
      EXPECT_NE(centre("brick_img_square_" + std::to_string(b - 1)), base);
    }
  }
}

TEST_F(SpriteLibraryTest, TrianglesFillTheirOwnCorner) {
  auto& lib = SpriteLibrary::Of();
  // Alpha near each corner of the box: lower left, upper left, upper right, lower right.
  for (int k = 1; k <= 4; ++k) {
    int w = 0, h = 0;
    const auto& px = *lib.Pixels("brick_img_tri_" + std::to_string(k) + "_3", &w, &h);
    auto alphaAt = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    // The points lie 20 pixels in from both edges. Rows run from 0 to h - 1, so the lower one is h
    // - 1 - 20 = h - 21, and the same goes for columns. The order matches the comment above, which
    // the index arithmetic below relies on.
    int corners[4] = {alphaAt(20, h - 21), alphaAt(20, 20), alphaAt(w - 21, 20),
                      alphaAt(w - 21, h - 21)};
    int full = (k == 1) ? 0 : (k == 2) ? 1 : (k == 3) ? 2 : 3;
    // Corners are listed going round the box, so two steps on is the opposite one: 0, lower left,
    // gives 2, upper right, and 3 gives 5 % 4 = 1. The other two corners are not checked.
    int empty = (full + 2) % 4;
    EXPECT_GT(corners[full], 200) << "triangle " << k;
    EXPECT_LT(corners[empty], 20) << "triangle " << k;
  }
}

TEST_F(SpriteLibraryTest, UnknownNameLogsOnceAndShowsTheFallback) {
  auto& lib = SpriteLibrary::Of();
  const engine::Sprite* a = lib.Get("no_such_picture");
  const engine::Sprite* b = lib.Get("no_such_picture");
  ASSERT_NE(a, nullptr);
  // Both calls must give the same shared fallback sprite, which carries its own name and not the
  // one asked for.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->name, "missing");
  EXPECT_GT(a->size.x, 0);
  EXPECT_FALSE(lib.Has("no_such_picture"));
  // Unlike Get, Pixels has no fallback: an unknown name gives null. The size pointers may be null
  // as well.
  EXPECT_EQ(lib.Pixels("no_such_picture", nullptr, nullptr), nullptr);
  size_t lines = 0;
  // The comparison adds 0 or 1, so a line counts once however often it holds the name. The two Get
  // calls, Has and Pixels together may leave only one such line.
  for (const auto& l : logLines) lines += l.find("no_such_picture") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  EXPECT_NE(lib.Get(""), nullptr);
}

TEST_F(SpriteLibraryTest, NineSliceBordersComeFromTheDescription) {
  const engine::Sprite* panel = SpriteLibrary::Of().Get("bg_dialog");
  EXPECT_TRUE(panel->hasBorder());
  EXPECT_FALSE(SpriteLibrary::Of().Get("brick_img_square_1")->hasBorder());
}

// A factory that records what it was asked for.
class RecordingFactory : public engine::TextureFactory {
 public:
  engine::TextureRef CreateTexture(int width, int height,
                                   const std::vector<std::uint8_t>& rgba) override {
    EXPECT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
    // Ids start at 1, because 0 is what a sprite without a texture carries.
    return {++created, width, height};
  }
  void DestroyTexture(engine::TextureRef) override {}
  std::uint32_t created = 0;
};

TEST_F(SpriteLibraryTest, TexturesComeFromTheFactoryOnceItIsSet) {
  auto& lib = SpriteLibrary::Of();
  const engine::Sprite* early = lib.Get("pop_ic_play");
  // With no factory the sprite has no texture id yet, but its texture size is already filled in.
  EXPECT_EQ(early->texture.id, 0u);
  EXPECT_EQ(early->texture.width, static_cast<int>(early->size.x));
  RecordingFactory factory;
  lib.SetTextureFactory(&factory);
  EXPECT_NE(early->texture.id, 0u) << "painted sprites are uploaded when the factory arrives";
  const engine::Sprite* late = lib.Get("pop_ic_home");
  EXPECT_NE(late->texture.id, 0u);
  EXPECT_NE(late->texture.id, early->texture.id);
  // Clearing the factory resets the ids, and has to happen while the local factory still exists.
  lib.SetTextureFactory(nullptr);
  EXPECT_EQ(late->texture.id, 0u);
}

// An art folder of our own: a description, a PNG that overrides it and broken entries.
class OwnArtTest : public EngineTest {
 protected:
  engine::EngineOptions MakeOptions() override {
    auto art = assets.path() / "art";
    std::filesystem::create_directories(art / "png");
    // The order of the entries matters: the error checks name them by index, such as sprites[2]
    // for bad_colour, so a new entry belongs at the end. The "each" entry makes plain_1 with
    // lift=0.1 and plain_2 with lift=0.2.
    std::ofstream(art / "test.json") << R"({
      "palette": {"hot": "#FF4D4D"},
      "sprites": [
        {"name": "disc", "size": [32, 32], "shape": "circle", "fill": "$hot", "highlight": 0.4},
        {"name": "plain_{n}", "each": {"n": [1, 2]}, "size": [16, 16], "fill": "$hot:lift=0.{n}",
         "layers": [{"shape": "roundrect", "fill": "#000000", "radius": 4}]},
        {"name": "bad_colour", "size": [16, 16], "fill": "#12"},
        {"name": "bad_shape", "size": [16, 16], "layers": [{"shape": "hexagon"}]},
        {"name": "bad_path", "size": [16, 16], "shape": "icon", "path": "M 1 2 Q 3"}
      ]})";
    std::ofstream(art / "broken.json") << "{ not json";
    // What a hostile file tries: 4 GB of star points, a size past int, an arc walked for ever,
    // an "each" that multiplies past any use, and nesting deep enough to break a recursive walk.
    std::string values;
    // Builds "0,1,...,69". Used for both a and b it asks for 70 * 70 = 4900 sprites, above the
    // limit of 4096.
    for (int i = 0; i < 70; ++i) values += (i ? "," : "") + std::to_string(i);
    std::ofstream(art / "hostile.json") << R"({"sprites": [
        {"name": "huge_star", "size": [16, 16], "shape": "star", "points": 1e8},
        {"name": "huge_size", "size": [1e39, 16]},
        {"name": "huge_arc", "size": [16, 16], "shape": "icon", "path": "A 0 50 40 -50 1e30"},
        {"name": "many_{a}_{b}", "size": [4, 4], "each": {"a": [)"
                                        << values << "], \"b\": [" << values << "]}}]}";
    std::ofstream(art / "deep.json") << std::string(50000, '[') << std::string(50000, ']');
    WritePng(art / "png" / "disc.png", 8, 4);
    auto o = EngineTest::MakeOptions();
    o.assetsDir = assets.path();
    return o;
  }
  static void WritePng(const std::filesystem::path& file, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0, 1, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
  }
  TempDir assets;
};

TEST_F(OwnArtTest, PngOverridesTheDescription) {
  int w = 0, h = 0;
  const auto* px = SpriteLibrary::Of().Pixels("disc", &w, &h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  // Pure green shows that the PNG was used, since the description of disc fills it with a red; the
  // size is 8 by 4 instead of 32 by 32 for the same reason.
  EXPECT_EQ((*px)[0], 0);
  EXPECT_EQ((*px)[1], 255);
  EXPECT_EQ((*px)[3], 255);
  EXPECT_EQ(SpriteLibrary::Of().Get("disc")->size.x, 8);
}

TEST_F(OwnArtTest, BadEntriesNameTheirFileAndPlaceAndTheRestLoads) {
  auto& lib = SpriteLibrary::Of();
  EXPECT_TRUE(lib.Has("plain_1"));
  EXPECT_TRUE(lib.Has("plain_2"));
  EXPECT_FALSE(lib.Has("bad_colour"));
  EXPECT_FALSE(lib.Has("bad_shape"));
  EXPECT_FALSE(lib.Has("bad_path"));  // its path is checked as it is read
  // Both texts must be in the same error, so a file name from one entry cannot pair up with a
  // place from another.
  auto mentions = [&](const std::string& a, const std::string& b) {
    for (const auto& e : lib.errors()) {
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("test.json", "sprites[2].fill")) << "bad colour";
  EXPECT_TRUE(mentions("test.json", "sprites[3].layers[0].shape")) << "bad shape";
  // Tokens count from 0: in "M 1 2 Q 3" number 3 is the Q, which has too few numbers after it. In
  // huge_arc's path number 5 is the 1e30.
  EXPECT_TRUE(mentions("test.json", "sprites[4].path: token 3")) << "bad path";
  EXPECT_TRUE(mentions("broken.json", "not valid JSON"));
  EXPECT_FALSE(lib.Has("huge_star"));
  EXPECT_FALSE(lib.Has("huge_size"));
  // An entry that expands too far is dropped whole, so even an early combination is absent.
  EXPECT_FALSE(lib.Has("many_1_1"));
  EXPECT_FALSE(lib.Has("huge_arc"));
  EXPECT_TRUE(mentions("hostile.json", "sprites[0].points: expected a whole number 3 to 64"));
  EXPECT_TRUE(mentions("hostile.json", "sprites[1].size: size out of 1..2048"));
  EXPECT_TRUE(mentions("hostile.json", "sprites[2].path: token 5"));
  EXPECT_TRUE(mentions("hostile.json", "expands to more than 4096"));
  EXPECT_TRUE(mentions("deep.json", "nested deeper than 64 levels"));
  // The layers list wins over the inline layer: plain_1 is black.
  const auto* px = lib.Pixels("plain_1", nullptr, nullptr);
  // Red byte of pixel (8, 8) in a picture 16 wide: (8 * 16 + 8) * 4 = 544. The inline fill would
  // leave a high red value here.
  EXPECT_EQ((*px)[(8 * 16 + 8) * 4], 0);
}

// Pictures with words: a keyed text paints exactly what the same words written in paint.
class WordedArtTest : public EngineTest {
 protected:
  engine::EngineOptions MakeOptions() override {
    auto art = assets.path() / "art";
    std::filesystem::create_directories(art);
    // All four pictures share size, position and path apart from the words, so any difference in
    // pixels comes from the text.
    std::ofstream(art / "words.json") << R"({"sprites": [
        {"name": "keyed", "size": [128, 40], "shape": "icon", "path": "T 50 50 62 \"@hello\" S 6"},
        {"name": "latin", "size": [128, 40], "shape": "icon", "path": "T 50 50 62 \"Hi!\" S 6"},
        {"name": "hanzi", "size": [128, 40], "shape": "icon",
         "path": "T 50 50 62 \"你好！\" S 6"},
        {"name": "hanzi2", "size": [128, 40], "shape": "icon",
         "path": "T 50 50 62 \"你们！\" S 6"}]})";
    auto o = EngineTest::MakeOptions();
    o.assetsDir = assets.path();
    return o;
  }
  TempDir assets;
};

TEST_F(WordedArtTest, KeyedWordsArePaintedInTheSourcesLanguageAndRepaintedWhenItChanges) {
  auto& lib = SpriteLibrary::Of();
  // Returns a copy, so what was read earlier stays as it was when the library repaints the sprite.
  auto pixels = [&](const char* name) { return *lib.Pixels(name, nullptr, nullptr); };
  const engine::Sprite* keyed = lib.Get("keyed");
  const auto bare = pixels("keyed");
  EXPECT_TRUE(bare != pixels("latin")) << "without a source the key itself is painted";

  RecordingFactory factory;
  lib.SetTextureFactory(&factory);
  // Read after the factory is set, so uploads of pictures painted before do not count as the
  // repaint.
  const std::uint32_t uploads = factory.created;
  lib.SetTextSource([](std::string_view key) { return key == "hello" ? "Hi!" : "?"; });
  EXPECT_EQ(lib.Get("keyed"), keyed) << "repainted in place";
  EXPECT_TRUE(pixels("keyed") == pixels("latin"));
  EXPECT_GT(factory.created, uploads) << "the new words reach the screen";

  lib.SetTextSource([](std::string_view) { return "你好！"; });
  EXPECT_TRUE(pixels("keyed") == pixels("hanzi"));
  // The two texts differ only in their second character; if both were drawn as empty boxes, the
  // pixels would match.
  EXPECT_TRUE(pixels("hanzi") != pixels("hanzi2"))
      << "Chinese words are painted in their glyphs, not in the Latin face's empty boxes";
  lib.SetTextureFactory(nullptr);
}

}  // namespace
