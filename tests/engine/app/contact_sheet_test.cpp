#include "engine/app/contact_sheet.h"

#include <gtest/gtest.h>

namespace {

using engine::ContactSheet;
using engine::RgbaImage;

std::uint32_t PixelAt(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

TEST(RgbaImage, ShrinkingAveragesEachBlock) {
  RgbaImage image(6, 3, 0x000000FF);
  for (int y = 0; y < 3; ++y) image.At(0, y)[0] = 255;  // one red column in the first block
  RgbaImage small = image.Shrunk(3);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 1);
  EXPECT_EQ(PixelAt(small, 0, 0), 0x550000FFu);
  EXPECT_EQ(PixelAt(small, 1, 0), 0x000000FFu);
}

TEST(RgbaImage, BlendingFollowsAlphaAndClipsAtTheEdges) {
  RgbaImage under(4, 4, 0x000000FF);
  RgbaImage half(3, 3, 0xFFFFFF80);
  under.Blend(half, 2, -1);  // hangs over the right and top edges
  EXPECT_EQ(PixelAt(under, 1, 0), 0x000000FFu);
  EXPECT_EQ(PixelAt(under, 2, 0), 0x808080FFu);
  EXPECT_EQ(PixelAt(under, 3, 1), 0x808080FFu);
  EXPECT_EQ(PixelAt(under, 3, 2), 0x000000FFu);

  RgbaImage glyph(1, 1, 0x000000FF);  // white glyphs carry their coverage in alpha
  under.BlendTinted(glyph, 0, 3, 0x00FF00);
  EXPECT_EQ(PixelAt(under, 0, 3), 0x00FF00FFu);
}

// Tiles run in rows of kColumns under the title; a scene that failed still holds its place
// (a red tile) so the names after it stay under their own pictures.
TEST(ContactSheet, TilesFillRowsInOrderAndAFailedSceneKeepsItsPlace) {
  ContactSheet sheet{RgbaImage{}};
  const int w = 540, h = 960;
  for (int i = 0; i < ContactSheet::kColumns + 2; ++i) {
    const std::uint32_t colour = i == 1 ? 0 : (0x102030u + static_cast<std::uint32_t>(i)) << 8;
    sheet.Add(i == 1 ? RgbaImage{} : RgbaImage(w, h, colour | 0xFF), RgbaImage(10, 10, 0xFF));
  }
  RgbaImage page = sheet.Compose();
  const int tileW = w / ContactSheet::kShrink, tileH = h / ContactSheet::kShrink;
  EXPECT_EQ(page.width, ContactSheet::kGap + ContactSheet::kColumns * (tileW + ContactSheet::kGap));

  const auto first = sheet.TileOrigin(0), second = sheet.TileOrigin(1);
  const auto wrapped = sheet.TileOrigin(ContactSheet::kColumns);
  EXPECT_EQ(second.first - first.first, tileW + ContactSheet::kGap);
  EXPECT_EQ(wrapped.first, first.first);
  EXPECT_EQ(wrapped.second - first.second, tileH + ContactSheet::kLabelHeight + ContactSheet::kGap);

  EXPECT_EQ(PixelAt(page, first.first + 5, first.second + 5), 0x102030FFu);
  EXPECT_EQ(PixelAt(page, wrapped.first + 5, wrapped.second + 5), 0x10203AFFu);
  const std::uint32_t failed = PixelAt(page, second.first + 5, second.second + 5);
  EXPECT_GT(failed >> 24, (failed >> 16) & 0xFF) << "a failed scene reads red";
  // The label sits centred under its picture, drawn in white.
  EXPECT_EQ(
      PixelAt(page, first.first + tileW / 2, first.second + tileH + ContactSheet::kLabelHeight / 2),
      0xFFFFFFFFu);
}

}  // namespace
