#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/image.h"
#include "ui_test.h"

namespace {

using engine::Image;
using ui_test::IsBlack;
using ui_test::IsRed;

class ImageTest : public ui_test::UiTest {
 protected:
  // A red 400 × 400 filled image centred on the canvas (40 × 40 pixels: x 34..74, y 76..116).
  Image& MakeFilled(Image::FillMethod method, int origin, float amount, bool clockwise = true) {
    engine::GameObject& box = MakeBox(MakeCanvas(), "Fill", 0, 0, 400, 400);
    Image& image = box.AddComponent<Image>();
    image.SetColor({1, 0, 0, 1});
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(method);
    image.SetFillOrigin(origin);
    image.SetFillAmount(amount);
    image.SetFillClockwise(clockwise);
    return image;
  }
  static constexpr int kX0 = 34, kX1 = 74, kY0 = 76, kY1 = 116, kMidX = 54, kMidY = 96;
};

TEST_F(ImageTest, SimpleImageCoversItsRectOnly) {
  engine::GameObject& box = MakeBox(MakeCanvas(), "Box", 0, 0, 400, 400);
  box.AddComponent<Image>().SetColor({1, 0, 0, 1});
  Render();
  EXPECT_EQ(Count(kX0, kY0, kX1, kY1, IsRed), 40 * 40);
  EXPECT_EQ(Count(0, 0, width, height, IsRed), 40 * 40);
}

// Radial fills from the top, clockwise: each quarter covers the next quadrant.
TEST_F(ImageTest, RadialFillAtAQuarterCoversTheQuadrantAfterItsOrigin) {
  struct Case {
    int origin;
    bool clockwise;
    int qx0, qy0;  // the quadrant that must be full (screen pixels, y down)
  };
  const Case cases[] = {
      {2, true, kMidX, kY0},    // top, clockwise: upper right
      {2, false, kX0, kY0},     // top, counter-clockwise: upper left
      {0, true, kX0, kMidY},    // bottom, clockwise: lower left
      {1, true, kMidX, kMidY},  // right, clockwise: lower right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << " clockwise " << c.clockwise);
    Reset();
    MakeFilled(Image::FillMethod::Radial360, c.origin, 0.25f, c.clockwise);
    Render();
    int total = Count(kX0, kY0, kX1, kY1, IsRed);
    EXPECT_NEAR(total, 400, 24);
    EXPECT_GE(Count(c.qx0, c.qy0, c.qx0 + 20, c.qy0 + 20, IsRed), 380);
  }
}

TEST_F(ImageTest, RadialFillAmountsCoverTheirShare) {
  // Seen from the centre, a square's area grows with the angle exactly at multiples of 1/8.
  for (float amount : {0.0f, 0.125f, 0.375f, 0.5f, 0.875f, 1.0f}) {
    SCOPED_TRACE(amount);
    Reset();
    MakeFilled(Image::FillMethod::Radial360, 2, amount);
    Render();
    EXPECT_NEAR(Count(kX0, kY0, kX1, kY1, IsRed), 1600 * amount, 30);
  }
}

TEST_F(ImageTest, LinearFillsKeepTheirOriginSide) {
  struct Case {
    Image::FillMethod method;
    int origin;
    int x0, y0, x1, y1;  // the half that must be full
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, kX0, kY0, kMidX, kY1},
      {Image::FillMethod::Horizontal, 1, kMidX, kY0, kX1, kY1},
      {Image::FillMethod::Vertical, 0, kX0, kMidY, kX1, kY1},
      {Image::FillMethod::Vertical, 1, kX0, kY0, kX1, kMidY},
  };
  for (const Case& c : cases) {
    Reset();
    MakeFilled(c.method, c.origin, 0.5f);
    Render();
    EXPECT_EQ(Count(c.x0, c.y0, c.x1, c.y1, IsRed), 800);
    EXPECT_EQ(Count(kX0, kY0, kX1, kY1, IsRed), 800);
  }
}

TEST_F(ImageTest, SlicedImageKeepsItsBorderAtPixelSize) {
  // A 60 × 60 sprite: a 20-pixel red frame around a black centre, border 20 on every side.
  // Stretched over 400 × 400 canvas units (40 × 40 screen pixels), the frame stays 20 units
  // (2 pixels) wide; a simple image would stretch it to 13 pixels.
  constexpr int kSide = 60, kBorder = 20;
  std::vector<std::uint8_t> rgba(kSide * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      bool frame = x < kBorder || y < kBorder || x >= kSide - kBorder || y >= kSide - kBorder;
      std::uint8_t* p = &rgba[(y * kSide + x) * 4];
      p[0] = frame ? 255 : 0;
      p[1] = p[2] = 0;
    }
  }
  engine::Sprite sprite;
  sprite.texture = renderer->CreateTexture(kSide, kSide, rgba);
  sprite.size = {kSide, kSide};
  for (float& b : sprite.border) b = kBorder;
  engine::GameObject& box = MakeBox(MakeCanvas(), "Panel", 0, 0, 400, 400);
  Image& image = box.AddComponent<Image>();
  image.SetSprite(&sprite);
  image.SetType(Image::Type::Sliced);
  Render();
  EXPECT_NEAR(Count(kX0, kY0, kX1, kY1, IsRed), 40 * 40 - 36 * 36, 40);
  EXPECT_EQ(Count(kX0 + 3, kY0 + 3, kX1 - 3, kY1 - 3, IsBlack), 34 * 34);
}

// A picture that did not change adds what it added last frame: each change to what it is
// drawn from must show at once, as a picture made in the changed state draws it.
TEST_F(ImageTest, AKeptImageRedrawsAfterEveryChangeToWhatItShows) {
  struct Scene {
    engine::GameObject* holder;
    engine::GameObject* box;
    Image* image;
    engine::Sprite wide, tall;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"colour",
       [](Scene& s) {
         s.image->SetColor({0, 1, 0, 1});
       }},
      {"alpha", [](Scene& s) { s.image->SetAlpha(0.5f); }},
      {"moved",
       [](Scene& s) {
         s.box->transform().SetAnchoredPosition({100, -300});
       }},
      {"parent moved",
       [](Scene& s) {
         s.holder->transform().SetAnchoredPosition({-150, 200});
       }},
      {"parent turned", [](Scene& s) { s.holder->transform().SetLocalRotation(30); }},
      {"resized",
       [](Scene& s) {
         s.box->transform().SetSizeDelta({300, 700});
       }},
      {"sprite", [](Scene& s) { s.image->SetSprite(&s.tall); }},
      {"no sprite",
       [](Scene& s) { s.image->SetSprite(static_cast<const engine::Sprite*>(nullptr)); }},
      {"type", [](Scene& s) { s.image->SetType(Image::Type::Sliced); }},
      {"fill method", [](Scene& s) { s.image->SetFillMethod(Image::FillMethod::Vertical); }},
      {"fill origin", [](Scene& s) { s.image->SetFillOrigin(2); }},
      {"fill amount", [](Scene& s) { s.image->SetFillAmount(0.25f); }},
      {"fill direction", [](Scene& s) { s.image->SetFillClockwise(false); }},
      {"aspect", [](Scene& s) { s.image->SetPreserveAspect(true); }},
  };
  auto sprite = [&](int w, int h, std::uint8_t green) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h) * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = (i / 4) % 7 ? green : 0;
    engine::Sprite out;
    out.texture = renderer->CreateTexture(w, h, rgba);
    out.size = {static_cast<float>(w), static_cast<float>(h)};
    for (float& b : out.border) b = 10;
    return out;
  };
  auto make = [&](Scene& s) {
    s.wide = sprite(60, 30, 0);
    s.tall = sprite(20, 50, 200);
    s.holder = &MakeBox(MakeCanvas(), "Holder", 0, 0, 1080, 1920);
    s.box = &MakeBox(*s.holder, "Picture", 0, 0, 600, 400);
    s.image = &s.box->AddComponent<Image>();
    s.image->SetSprite(&s.wide);
    s.image->SetColor({1, 0.5f, 0.5f, 1});
    s.image->SetType(Image::Type::Filled);
    s.image->SetFillMethod(Image::FillMethod::Radial360);
    s.image->SetFillAmount(0.6f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectKeptDrawsAsFresh<Scene>(make, c.change);
  }
}

}  // namespace
