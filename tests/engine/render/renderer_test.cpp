/*
 * Draws small scenes into an offscreen SDL target and reads pixels back to check placement, order,
 * clipping, bars and screenshots; other tests cover the viewport fit, the draw list's record of
 * plain quads and the headless renderer. In the pixel tests, boxes or pictures are added to the
 * scene, a tick makes the installed renderer draw them, and single pixels are then read, so a
 * change to the scene shows only after another tick. The draw list tests need no engine, but call
 * Finish before they look at the commands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/renderable.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sorting_group.h"
#include "support/engine_test.h"
#include "support/plain_quads.h"

namespace {

using engine::Color;
using engine::Vec2;

// Draws an axis-aligned world rect in one colour, optionally at its own sorting order.
class Box : public engine::Renderable {
 public:
  engine::Rect rect;
  Color color;
  bool ownOrder = false;
  int order = 0;
  bool clipChildren = false;
  void Draw(engine::DrawList& list) override {
    // The order is state of the list, not of the quad: unless it is put back, whatever draws next
    // would inherit this box's order.
    int saved = list.sortingOrder();
    if (ownOrder) list.SetSortingOrder(order);
    Vec2 c[4] = {{rect.x, rect.y},
                 {rect.x, rect.y + rect.height},
                 {rect.x + rect.width, rect.y + rect.height},
                 {rect.x + rect.width, rect.y}};
    list.AddQuad({}, c, {0, 0, 1, 1}, color);
    list.SetSortingOrder(saved);
    // Pushed after the box's own quad, so the box itself is not clipped. DrawAfterChildren pops
    // it, so clipChildren must not change between the two calls or the pushes and pops no longer
    // pair up.
    if (clipChildren) list.PushClip(rect);
  }
  void DrawAfterChildren(engine::DrawList& list) override {
    if (clipChildren) list.PopClip();
  }
};

// A texture drawn at any size over a world rect.
class Picture : public engine::Renderable {
 public:
  engine::TextureRef texture;
  engine::Rect rect;
  void Draw(engine::DrawList& list) override {
    Vec2 c[4] = {{rect.x, rect.y},
                 {rect.x, rect.y + rect.height},
                 {rect.x + rect.width, rect.y + rect.height},
                 {rect.x + rect.width, rect.y}};
    list.AddQuad(texture, c, {0, 0, 1, 1}, Color::White());
  }
};

class RendererTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto r = std::make_unique<engine::SdlRenderer>(*engine);
    // The view is 10 units high and 5 wide here, with world (0, 0) at pixel (50, 100). A failure
    // stops the setup, and the test body is then not run.
    ASSERT_TRUE(r->CreateOffscreen(100, 200));  // 20 pixels per world unit
    r->SetClearColor(Color::Black());
    renderer = &engine->Install<engine::Renderer>(std::move(r));
  }
  Box& AddBox(const char* name, engine::Rect rect, Color color,
              engine::GameObject* parent = nullptr) {
    Box& b = engine->scene().CreateObject(name, parent).AddComponent<Box>();
    b.rect = rect;
    b.color = color;
    return b;
  }
  // Reads the whole target back and picks one RGBA pixel, counting rows from the top, so y runs
  // against the world's y. The position must lie inside the target. The bytes are returned by
  // value because the buffer ends with the call.
  std::array<std::uint8_t, 4> Pixel(int x, int y) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(px, w, h));
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  engine::Renderer* renderer = nullptr;
};

TEST(FitViewportTest, WideOutputsGetBarsAndNarrowOnesFillTheScreen) {
  struct Case {
    Vec2 output;
    engine::Rect expected;
  };
  // The game is 9 wide to 16 high. At 1920 by 1080 the width is 1080 * 9 / 16 = 607.5, rounded to
  // 608, and the bars share the rest: (1920 - 608) / 2 = 656. An output narrower than that shape
  // is used whole.
  const Case cases[] = {
      {{540, 960}, {0, 0, 540, 960}},
      {{1080, 2340}, {0, 0, 1080, 2340}},
      {{1920, 1080}, {656, 0, 608, 1080}},
      {{800, 960}, {130, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    engine::Rect r = engine::FitViewport(c.output);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

// Upright one-colour quads are copied as rects; anything else must be drawn as triangles. The
// draw list notes which are which as they come, and must find exactly what reading every quad
// back would.
TEST(DrawListTest, QuadsCopiedAsRectsAreToldApartFromOtherTriangles) {
  using engine::DrawList;
  using engine::DrawVertex;
  using engine::IndexSpan;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec2 upright[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Vec2 turned[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
  const Vec2 flat[4] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}};
  const Vec2 upsideDown[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const Vec2 notANumber[4] = {{0, 0}, {0, nan}, {1, nan}, {1, 0}};
  const engine::Rect uv{0, 0, 1, 1};
  auto quads = [&](DrawList& l, std::initializer_list<const Vec2*> shapes) {
    for (const Vec2* c : shapes) l.AddQuad({}, c, uv, Color::White());
  };
  const std::vector<DrawVertex> triangle = {{{0, 0}, {0, 0}, Color::White()},
                                            {{0, 1}, {0, 0}, Color::White()},
                                            {{1, 0}, {0, 0}, Color::White()}};
  // A triangle, then an upright quad over the vertices after it.
  std::vector<DrawVertex> triangleThenQuad = triangle;
  for (int k = 0; k < 4; ++k) triangleThenQuad.push_back({upright[k], {0, 0}, Color::White()});
  // Nine indices, so the quad inside starts at the fourth, and a quad added later starts at an
  // index that is not a multiple of six. Runs of plain quads must still be found there.
  const std::vector<std::uint16_t> triangleThenQuadIndices = {0, 1, 2, 3, 4, 5, 3, 5, 6};
  auto corners = [&](int from, int to) {
    std::vector<DrawVertex> v;
    for (int k = from; k < to; ++k) v.push_back({upright[k], {0, 0}, Color::White()});
    return v;
  };
  engine::KeptMesh kept;
  kept.AddQuad(upright, uv, Color::White());
  kept.AddQuad(turned, uv, Color::White());
  kept.AddQuad(upright, uv, Color::White());
  kept.Seal();
  // Reserves four vertices and six indices a quad, then writes them in place. The indices count
  // from the start of the command, not of the batch, hence firstVertex: with firstVertex 0 the
  // second quad gets 4, 5, 6, 4, 6, 7. AddTriangles differs, as it takes indices relative to its
  // own vertices.
  auto batch = [&](DrawList& l, std::initializer_list<const Vec2*> shapes) {
    DrawList::Batch b = l.AddBatch({}, shapes.size() * 4, shapes.size() * 6);
    std::size_t q = 0;
    for (const Vec2* c : shapes) {
      for (int k = 0; k < 4; ++k) b.vertices[q * 4 + k] = {c[k], {0, 0}, Color::White()};
      for (int k : {0, 1, 2, 0, 2, 3})
        *b.indices++ = static_cast<std::uint16_t>(b.firstVertex + q * 4 + k);
      ++q;
    }
  };
  struct Case {
    const char* name;
    std::function<void(DrawList&)> add;
    bool plain;  // every quad of the command
  } cases[] = {
      {"upright quads",
       [&](DrawList& l) {
         quads(l, {upright, upright});
       },
       true},
      {"a turned quad among them",
       [&](DrawList& l) {
         quads(l, {upright, turned, upright});
       },
       false},
      {"a quad of no height",
       [&](DrawList& l) {
         quads(l, {upright, flat});
       },
       false},
      {"a quad upside down",
       [&](DrawList& l) {
         quads(l, {upsideDown, upright});
       },
       false},
      {"a corner that is not a number",
       [&](DrawList& l) {
         quads(l, {upright, notANumber});
       },
       false},
      {"a mirrored texture",
       [&](DrawList& l) {
         quads(l, {upright});
         l.AddQuad({}, upright, {1, 0, -1, 1}, Color::White());
       },
       false},
      {"a colour that is not a number",
       [&](DrawList& l) {
         // NaN is unequal even to itself, so four corners given this same colour still do not
         // compare as one colour.
         l.AddQuad({}, upright, uv, {1, nan, 1, 1});
       },
       false},
      {"a triangle after a quad",
       [&](DrawList& l) {
         quads(l, {upright});
         l.AddTriangles({}, triangle, {0, 1, 2});
       },
       false},
      {"two colours in one quad",
       [&](DrawList& l) {
         std::vector<DrawVertex> v;
         for (int k = 0; k < 4; ++k) v.push_back({upright[k], {0, 0}, Color::White()});
         v[2].color = Color::Black();
         l.AddTriangles({}, v, {0, 1, 2, 0, 2, 3});
       },
       false},
      {"an upright quad given as triangles, after a triangle",
       [&](DrawList& l) {
         quads(l, {upright});
         l.AddTriangles({}, triangleThenQuad, triangleThenQuadIndices);
         quads(l, {upright});
       },
       false},
      // Indices of one call that name another call's vertices: what they make is only known
      // once all are in.
      {"triangles naming a vertex after their own",
       [&](DrawList& l) {
         // Index 3 names a vertex that does not exist yet; the next call brings it without indices
         // of its own. Together they make one upright quad, so judging the first call alone would
         // go wrong.
         l.AddTriangles({}, corners(0, 3), {0, 1, 2, 0, 2, 3});
         l.AddTriangles({}, corners(3, 4), {});
       },
       true},
      {"triangles naming vertices before their own",
       [&](DrawList& l) {
         l.AddTriangles({}, corners(0, 3), {0, 1, 2});
         // Sixteen-bit sums wrap at 65536: 3 + 65533 gives 0 and 3 + 65535 gives 2, which is how a
         // call reaches back to vertices before its own.
         l.AddTriangles({}, corners(3, 4), {65533, 65535, 0});  // 3 + these: 0, 2, 3
       },
       true},
      {"a kept mesh after a quad",
       [&](DrawList& l) {
         quads(l, {upright});
         l.Add(kept);
       },
       false},
      {"quads written into a batch",
       [&](DrawList& l) {
         batch(l, {upright, upright});
       },
       true},
      {"a batch with a turned quad, then a quad",
       [&](DrawList& l) {
         batch(l, {upright, turned, upright});
         quads(l, {upright});
       },
       false},
  };
  for (const Case& c : cases) {
    DrawList list;
    c.add(list);
    list.Finish();
    ASSERT_EQ(list.commands().size(), 1u) << c.name;
    const engine::DrawCommand& command = list.commands()[0];
    // Tested first because a count such as 9 leaves a last group of three: once plain is false,
    // the && below keeps IsPlainQuad from being asked about a group that is cut short.
    bool plain = command.indices.size() % 6 == 0;
    for (std::size_t i = 0; i < command.indices.size(); i += 6)
      plain = plain && DrawList::IsPlainQuad(command, i);
    EXPECT_EQ(plain, c.plain) << c.name;
    std::vector<IndexSpan> runs;
    DrawList::PlainRuns(command, runs);
    EXPECT_EQ(runs, testing_support::PlainQuadsReadBack(command)) << c.name;
  }
}

// Indices are sixteen bits: triangles over more vertices than they can name are refused
// rather than drawn over the wrong vertices.
TEST(DrawListTest, MoreVerticesThanSixteenBitIndicesNameAreRefused) {
  engine::DrawList list;
  std::vector<engine::DrawVertex> many(engine::DrawList::kMaxBatchVertices + 1);
  std::vector<std::uint16_t> indices = {0, 1, 2};
  list.AddTriangles({}, many, indices);
  // A refused batch is told by null vertices, so a caller must check them before writing.
  EXPECT_EQ(list.AddBatch({}, many.size(), 6).vertices, nullptr);
  list.Finish();
  for (const engine::DrawCommand& c : list.commands()) EXPECT_TRUE(c.vertices.empty());
  // As many as they name are taken whole.
  many.pop_back();
  // The same list goes on being used after the refusals and a Finish, so neither may leave it
  // unable to take more.
  list.AddTriangles({}, many, indices);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].vertices.size(), engine::DrawList::kMaxBatchVertices);
}

TEST_F(RendererTest, WorldUnitsMapThroughTheCameraAndSortingOrderBeatsHierarchy) {
  // Red first in the hierarchy but at a higher sorting order: it stays on top.
  Box& red = AddBox("Red", {-1, -1, 2, 2}, {1, 0, 0, 1});
  red.ownOrder = true;
  red.order = 5;
  AddBox("Blue", {-1, -1, 2, 2}, {0, 0, 1, 1});
  AddBox("Green", {2, 2, 1, 1}, {0, 1, 0, 1});
  engine->Tick();
  EXPECT_EQ(Pixel(50, 100)[0], 255);
  // 20 px per unit from the centre (50, 100), y up: world (2.25, 2.5) is pixel (95, 50).
  EXPECT_EQ(Pixel(95, 50)[1], 255);
  EXPECT_EQ(Pixel(45, 110)[0], 255);
  EXPECT_EQ(Pixel(5, 5)[0], 0);
}

TEST_F(RendererTest, ACanvasSortingOverrideOrdersItsWholeSubtree) {
  engine::GameObject& top = engine->scene().CreateObject("Top");
  auto& group = top.AddComponent<engine::SortingGroup>();
  group.SetOverrideSorting(true);
  group.SetSortingOrder(10);
  AddBox("UnderTop", {-1, -1, 2, 2}, {1, 0, 0, 1}, &top);
  AddBox("Later", {-1, -1, 2, 2}, {0, 0, 1, 1});
  engine->Tick();
  EXPECT_EQ(Pixel(50, 100)[0], 255);
  // Without the override the subtree falls back to hierarchy order, where the later blue box
  // covers the red one.
  group.SetOverrideSorting(false);
  engine->Tick();
  EXPECT_EQ(Pixel(50, 100)[2], 255);
}

TEST_F(RendererTest, ClipRectsLimitTheChildrenOnly) {
  Box& frame = AddBox("Frame", {-1, -1, 2, 2}, {0, 0, 1, 1});
  frame.clipChildren = true;
  // Unclipped, this child would span pixels 10 to 90 across; the frame spans 30 to 70. Pixel 25
  // therefore lies on the child but outside the clip, and stays black only if the clip was
  // applied.
  AddBox("Wide", {-2, -0.5f, 4, 1}, {1, 0, 0, 1}, &frame.gameObject());
  AddBox("After", {1.5f, 2, 0.5f, 0.5f}, {0, 1, 0, 1});
  engine->Tick();
  EXPECT_EQ(Pixel(50, 100)[0], 255);  // inside the frame
  EXPECT_EQ(Pixel(25, 100)[0], 0);    // the wide child, clipped at x = -1
  EXPECT_EQ(Pixel(85, 55)[1], 255);   // a sibling after the frame is not clipped
}

TEST_F(RendererTest, ACopyOutsideTheViewMakesNoScaledCopy) {
  auto& sdl = static_cast<engine::SdlRenderer&>(*renderer);
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
  engine::TextureRef texture = renderer->CreateTexture(4, 4, rgba);
  auto add = [&](const char* name, engine::Rect rect) {
    Picture& p = engine->scene().CreateObject(name).AddComponent<Picture>();
    p.texture = texture;
    p.rect = rect;
  };
  // 5,000 pixels a side and far off screen: a copy at that size would be 100 MB.
  add("Flung", {900, -400, 250, 250});
  engine->Tick();
  EXPECT_EQ(sdl.scaledCopies(), 0u);
  add("Shown", {-1, -1, 2, 2});  // 40 pixels a side, on screen
  engine->Tick();
  // Flung is still in the scene during this second tick, so the single copy is the one made for
  // Shown.
  EXPECT_EQ(sdl.scaledCopies(), 1u);
  EXPECT_EQ(Pixel(50, 100)[0], 255);
}

TEST_F(RendererTest, AWideOutputGetsBlackBarsThatNothingDrawsInto) {
  RestartEngine();
  auto wide = std::make_unique<engine::SdlRenderer>(*engine);
  ASSERT_TRUE(wide->CreateOffscreen(300, 200));  // viewport x 93..205, 20 pixels per unit
  // Green, unlike the bars' black, so that a bar pixel can be told from one that was merely
  // cleared.
  wide->SetClearColor({0, 1, 0, 1});
  renderer = &engine->Install<engine::Renderer>(std::move(wide));
  AddBox("Wide", {-20, -1, 40, 2}, {1, 0, 0, 1});    // far wider than the viewport
  AddBox("Veil", {-20, 3, 40, 1}, {0, 0, 1, 0.5f});  // see-through: y 20..40
  // Were the first frame not cleared away, the see-through veil would blend over itself and its
  // green would drop from about 128 to about 64.
  for (int frame = 0; frame < 2; ++frame) {          // the second frame over the first
    engine->Tick();
    EXPECT_EQ(Pixel(150, 100), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    auto veil = Pixel(150, 30);  // half blue over the clear colour
    EXPECT_EQ(veil[0], 0);
    EXPECT_NEAR(veil[1], 128, 1);
    EXPECT_NEAR(veil[2], 128, 1);
    EXPECT_EQ(Pixel(150, 5), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));  // the clear colour
    // Columns 92 and 206 are the bar pixels right beside the viewport, where a box drawn one pixel
    // too wide would show; 0 and 299 are the outer edges.
    for (int x : {0, 92, 206, 299}) {
      for (int y : {5, 30, 100})
        EXPECT_EQ(Pixel(x, y), (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << x << "," << y;
    }
  }
}

TEST_F(RendererTest, ScreenshotsOfTheSameFrameAreByteIdentical) {
  AddBox("Red", {-1, -1, 2, 2}, {1, 0, 0, 0.5f});
  testing_support::TempDir dir;
  engine->Tick();
  ASSERT_TRUE(renderer->SaveScreenshot(dir.path() / "a.png"));
  engine->Tick();
  ASSERT_TRUE(renderer->SaveScreenshot(dir.path() / "b.png"));
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string a = read(dir.path() / "a.png");
  EXPECT_GT(a.size(), 8u);
  // A PNG file starts with an eight-byte signature whose second to fourth bytes are these letters.
  EXPECT_EQ(a.substr(1, 3), "PNG");
  EXPECT_EQ(a, read(dir.path() / "b.png"));
  EXPECT_FALSE(renderer->SaveScreenshot(dir.path() / "missing" / "c.png"));
}

TEST_F(RendererTest, NoDisplayGivesAClearMessageAndFalse) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer; after that, old only tells whether the
  // variable was set, so that an unset one is removed again at the end.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  engine::SdlRenderer windowed(*engine);
  EXPECT_FALSE(windowed.CreateWindow(540, 960, "Brick Volley"));
  EXPECT_FALSE(windowed.hasWindow());
  EXPECT_TRUE(LogContains("cannot start the video system"));
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(RendererTest, HeadlessRendererBookkeepsTexturesAndDrawsNothing) {
  engine::Engine other;
  auto& headless =
      other.Install<engine::Renderer>(std::make_unique<engine::HeadlessRenderer>(other));
  // 4 by 2 pixels at four bytes each make the 32 bytes.
  engine::TextureRef t = headless.CreateTexture(4, 2, std::vector<std::uint8_t>(32, 255));
  EXPECT_NE(t.id, 0u);
  EXPECT_EQ(t.width, 4);
  EXPECT_FALSE(headless.isDrawing());
  other.Tick();
  EXPECT_TRUE(headless.drawList().commands().empty());
  EXPECT_EQ(other.Get<engine::Camera>().screenSize(), (Vec2{1080, 1920}));
}

}  // namespace
