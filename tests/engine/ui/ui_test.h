#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "support/engine_test.h"

namespace ui_test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// An engine drawing offscreen into a small surface, with a root canvas fitted to it.
class UiTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallRenderer();
  }

  // A fresh engine with a fresh renderer (for tables of cases).
  void Reset() {
    RestartEngine();
    InstallRenderer();
  }

  void InstallRenderer() {
    auto r = std::make_unique<engine::SdlRenderer>(*engine);
    ASSERT_TRUE(r->CreateOffscreen(kWidth, kHeight));
    r->SetClearColor(engine::Color::Black());
    renderer = &engine->Install<engine::Renderer>(std::move(r));
  }

  // A root canvas of 1080 × 1920 canvas units over the whole surface.
  engine::GameObject& MakeCanvas() {
    engine::GameObject& root = engine->scene().CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    return root;
  }

  // A child of `parent` placed by its rect in canvas units: centre (cx, cy) from the canvas
  // centre, size w × h.
  engine::GameObject& MakeBox(engine::GameObject& parent, const char* name, float cx, float cy,
                              float w, float h) {
    engine::GameObject& g = engine->scene().CreateObject(name, &parent);
    g.transform().SetAnchoredPosition({cx, cy});
    g.transform().SetSizeDelta({w, h});
    return g;
  }

  void Render() {
    engine->Tick();
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
  }

  Rgba At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // Pixels in [x0, x1) × [y0, y1) that `match`.
  template <class Pred>
  int Count(int x0, int y0, int x1, int y1, Pred match) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
    }
    return n;
  }

  // Every vertex of the last frame's draw list, in drawing order.
  std::vector<engine::DrawVertex> DrawnVertices() const {
    std::vector<engine::DrawVertex> out;
    for (const engine::DrawCommand& c : renderer->drawList().commands())
      out.insert(out.end(), c.vertices.begin(), c.vertices.end());
    return out;
  }

  // Whether two frames' vertices are the same, place, texture coordinates and colour.
  static bool SameVertices(const std::vector<engine::DrawVertex>& a,
                           const std::vector<engine::DrawVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].position != b[i].position || a[i].uv != b[i].uv || a[i].color != b[i].color)
        return false;
    }
    return true;
  }

  // A drawing kept from frame to frame must follow every change at once: the scene `make`
  // builds is drawn twice, changed by `change` and drawn again, then built afresh in an engine
  // of its own, changed and drawn once; both draws must give the same vertices and pixels.
  // With `hiddenFrames`, the scene's `box` is hidden for that many frames before the change.
  template <class Scene, class Make, class Change>
  void ExpectKeptDrawsAsFresh(Make make, Change change, int hiddenFrames = 0) {
    Reset();
    Scene kept;
    make(kept);
    Render();
    Render();  // drawn from what it kept
    if (hiddenFrames > 0) {
      kept.box->SetActive(false);
      for (int i = 0; i < hiddenFrames; ++i) Render();
      kept.box->SetActive(true);
    }
    change(kept);
    Render();
    const std::vector<engine::DrawVertex> keptVertices = DrawnVertices();
    const std::vector<std::uint8_t> keptPixels = pixels;

    Reset();
    Scene fresh;
    make(fresh);
    change(fresh);
    Render();
    ASSERT_FALSE(keptVertices.empty());
    EXPECT_TRUE(SameVertices(keptVertices, DrawnVertices()));
    EXPECT_TRUE(keptPixels == pixels);
  }

  // 108 × 192: one pixel is 10 canvas units.
  static constexpr int kWidth = 108;
  static constexpr int kHeight = 192;
  engine::Renderer* renderer = nullptr;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

inline bool IsRed(Rgba p) {
  return p.r > 200 && p.g < 60 && p.b < 60;
}
inline bool IsGreen(Rgba p) {
  return p.g > 200 && p.r < 60 && p.b < 60;
}
inline bool IsBlue(Rgba p) {
  return p.b > 200 && p.r < 60 && p.g < 60;
}
inline bool IsBlack(Rgba p) {
  return p.r < 20 && p.g < 20 && p.b < 20;
}

}  // namespace ui_test
