#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/render/font_library.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "ui_test.h"

namespace {

using engine::Text;

TEST(RichTextTest, TagsGiveStyledSpansAndUnknownTagsStayText) {
  engine::RichText r = engine::RichText::Parse(
      "a<b>b<color=#FF0000>c</color></b><size=20>d</size><a href=\"x://y\">e</a><i>f</i>");
  ASSERT_EQ(r.spans.size(), 6u);
  EXPECT_EQ(r.spans[0].text, "a");
  EXPECT_FALSE(r.spans[0].bold);
  EXPECT_TRUE(r.spans[1].bold);
  EXPECT_EQ(r.spans[2].text, "c");
  EXPECT_TRUE(r.spans[2].bold);
  EXPECT_EQ(r.spans[2].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(r.spans[3].size, 20.0f);
  EXPECT_EQ(r.spans[4].link, 0);
  ASSERT_EQ(r.links.size(), 1u);
  EXPECT_EQ(r.links[0], "x://y");
  EXPECT_EQ(r.spans[5].text, "<i>f</i>");
  // A bad value keeps the tag as text.
  EXPECT_EQ(engine::RichText::Parse("<color=red>x").spans[0].text, "<color=red>x");
}

class TextTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!engine->Get<engine::FontLibrary>().available()) GTEST_SKIP() << "no CJK font installed";
  }
  // Bounds of the pixels that match, as x0, y0, x1, y1 (exclusive), in the whole surface.
  template <class Pred>
  std::array<int, 4> Bounds(Pred match) const {
    std::array<int, 4> b{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!match(At(x, y))) continue;
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
      }
    }
    return b;
  }
};

// Code points of a UTF-8 string (bad bytes are skipped).
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > utf8.size()) {
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

// A face that lacks a character shows a box for it: every character of the shipped texts,
// in both languages, must be drawn by the face the game finds.
TEST_F(TextTest, TheFaceDrawsEveryCharacterOfTheShippedTexts) {
  std::ifstream in(AssetsDir() / "Template" / "LanguageTemplate.txt");
  ASSERT_TRUE(in) << "no text table";
  auto& fonts = engine->Get<engine::FontLibrary>();
  std::string line, missing;
  int row = 0, checked = 0;
  while (std::getline(in, line)) {
    if (++row <= 3) continue;  // header rows
    std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    for (char32_t c : Decode(line.substr(bar + 1))) {
      if (c == '|' || c == '\r' || c == ' ' || c == 0x3000) continue;
      ++checked;
      if (!fonts.HasGlyph(c))
        missing +=
            " U+" + std::to_string(static_cast<unsigned>(c)) + " (row " + std::to_string(row) + ")";
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(missing, "") << "characters without a glyph in " << fonts.fontPath();
}

// Numbers are put together from the face's digits: at every size and style, their pixels
// and widths must be those the face gives when it shapes and draws the whole run.
TEST_F(TextTest, NumbersPutTogetherFromDigitsAreWhatTheFaceDraws) {
  auto& fonts = engine->Get<engine::FontLibrary>();
  const char* numbers[] = {"0", "7", "10", "00", "911", "4999873", "1234567890", "80808080"};
  for (int size : {9, 16, 23, 31, 40, 57, 96, 180}) {
    for (bool bold : {false, true}) {
      // Each number a few times over: a size puts its numbers together once it has been
      // asked for many.
      for (int pass = 0; pass < 3; ++pass) {
        for (const char* n : numbers) {
          fonts.SetComposedDigits(true);
          engine::RgbaImage composed = fonts.Raster(n, size, bold);
          int composedWidth = fonts.MeasureWidth(n, size, bold);
          fonts.SetComposedDigits(false);
          engine::RgbaImage whole = fonts.Raster(n, size, bold);
          SCOPED_TRACE(std::string(n) + " at " + std::to_string(size) + (bold ? " bold" : ""));
          ASSERT_EQ(composed.width, whole.width);
          ASSERT_EQ(composed.height, whole.height);
          EXPECT_TRUE(composed.rgba == whole.rgba);
          EXPECT_EQ(composedWidth, fonts.MeasureWidth(n, size, bold));
          EXPECT_EQ(composedWidth, whole.width);
        }
      }
    }
  }
}

TEST_F(TextTest, TextAndOutlineLandInTheirRectByAlignment) {
  struct Case {
    Text::Alignment align;
    bool left, top;
  };
  const Case cases[] = {{Text::Alignment::UpperLeft, true, true},
                        {Text::Alignment::LowerRight, false, false}};
  for (const Case& c : cases) {
    Reset();
    // The rect: 800 × 600 canvas units at the centre = pixels x 14..94, y 66..126.
    engine::GameObject& box = MakeBox(MakeCanvas(), "Label", 0, 0, 800, 600);
    Text& text = box.AddComponent<Text>();
    text.SetText("Hi 中");
    text.SetFontSize(150);
    text.SetColor({0, 0, 1, 1});
    text.SetAlignment(c.align);
    text.SetOutline(true, {1, 0, 0, 1}, 10);
    Render();
    auto blue = Bounds(ui_test::IsBlue);
    auto red = Bounds(ui_test::IsRed);
    ASSERT_GE(blue[2], 0) << "no text drawn";
    ASSERT_GE(red[2], 0) << "no outline drawn";
    for (const auto& b : {blue, red}) {
      EXPECT_GE(b[0], 13);
      EXPECT_LE(b[2], 95);
      EXPECT_GE(b[1], 65);
      EXPECT_LE(b[3], 127);
    }
    // The outline surrounds the glyphs by about its distance (1 pixel).
    EXPECT_LE(red[0], blue[0]);
    EXPECT_GE(red[2], blue[2]);
    if (c.left)
      EXPECT_LE(blue[0], 17);
    else
      EXPECT_GE(blue[2], 91);
    if (c.top)
      EXPECT_LE(blue[1], 72);
    else
      EXPECT_GE(blue[3], 118);
  }
}

TEST_F(TextTest, LongTextWrapsInsideItsWidthAndNewlinesBreak) {
  engine::GameObject& box = MakeBox(MakeCanvas(), "Label", 0, 0, 300, 1000);
  Text& text = box.AddComponent<Text>();
  text.SetFontSize(40);
  text.SetText("one two three four five six");
  auto lineCount = [&] {
    float lastY = 1e9f;
    int lines = 0;
    for (const Text::Piece& p : text.Layout()) {
      EXPECT_LE(p.rect.x + p.rect.width, 150.5f) << p.text;
      if (p.rect.y < lastY - 1) ++lines;
      lastY = p.rect.y;
    }
    return lines;
  };
  EXPECT_GT(lineCount(), 1);
  text.SetText("中文中文中文中文中文中文中文中文");
  EXPECT_GT(lineCount(), 1);
  text.SetWrap(false);
  text.SetText("a\nb");
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(TextTest, ATapOnALinkReportsItsHref) {
  engine::GameObject& box = MakeBox(MakeCanvas(), "Policy", 0, 0, 1000, 200);
  Text& text = box.AddComponent<Text>();
  text.SetFontSize(80);
  text.SetAlignment(Text::Alignment::MiddleLeft);
  text.SetText("Read <a href=https://example.org/p>policy</a>");
  std::string tapped;
  text.SetLinkCallback([&](const std::string& href) { tapped = href; });
  engine->Tick();
  const Text::Piece* link = nullptr;
  for (const auto& p : text.Layout()) {
    if (p.link >= 0) link = &p;
  }
  ASSERT_NE(link, nullptr);
  auto& camera = engine->Get<engine::Camera>();
  auto& events = engine->Get<engine::EventSystem>();
  engine::Vec2 onLink = camera.WorldToScreen(box.transform().TransformPoint(link->rect.center()));
  engine::Vec2 onWord = camera.WorldToScreen(box.transform().TransformPoint(
      {text.Layout()[0].rect.x + 5, text.Layout()[0].rect.center().y}));
  events.PointerDown(onWord);
  events.PointerUp(onWord);
  EXPECT_EQ(tapped, "");
  events.PointerDown(onLink);
  events.PointerUp(onLink);
  EXPECT_EQ(tapped, "https://example.org/p");
}

// A text that did not change draws what it drew last frame without laying itself out again:
// each change to what it is drawn from must show at once, as a text made in the changed state
// draws it, and a run the font library dropped while the text was hidden is made again.
TEST_F(TextTest, AKeptTextRedrawsAfterEveryChangeToWhatItShows) {
  struct Scene {
    engine::GameObject* holder;
    engine::GameObject* box;
    Text* text;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    int framesBetween = 0;  // frames drawn hidden before the change shows
  };
  const Case cases[] = {
      {"text", [](Scene& s) { s.text->SetText("Bye 中"); }},
      {"colour",
       [](Scene& s) {
         s.text->SetColor({0, 1, 0, 1});
       }},
      {"alpha", [](Scene& s) { s.text->SetAlpha(0.5f); }},
      {"font size", [](Scene& s) { s.text->SetFontSize(90); }},
      {"alignment", [](Scene& s) { s.text->SetAlignment(Text::Alignment::LowerRight); }},
      {"outline",
       [](Scene& s) {
         s.text->SetOutline(true, {1, 0, 0, 1}, 10);
       }},
      {"moved",
       [](Scene& s) {
         s.box->transform().SetAnchoredPosition({100, -300});
       }},
      {"parent moved",
       [](Scene& s) {
         s.holder->transform().SetAnchoredPosition({-150, 200});
       }},
      {"parent scaled",
       [](Scene& s) {
         s.holder->transform().SetLocalScale({0.5f, 0.5f});
       }},
      {"rect resized",
       [](Scene& s) {
         s.box->transform().SetSizeDelta({400, 600});
       }},
      {"runs dropped", [](Scene&) {}, 200},
  };
  auto make = [&](Scene& s) {
    engine::GameObject& canvas = MakeCanvas();
    s.holder = &MakeBox(canvas, "Holder", 0, 0, 1080, 1920);
    s.box = &MakeBox(*s.holder, "Label", 0, 0, 800, 600);
    s.text = &s.box->AddComponent<Text>();
    s.text->SetText("Hi 中");
    s.text->SetFontSize(150);
    s.text->SetColor({0, 0, 1, 1});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectKeptDrawsAsFresh<Scene>(make, c.change, c.framesBetween);
  }
}

class NoFontTest : public ui_test::UiTest {};

// No usable font: texts draw nothing and the game goes on, after one line in the log.
TEST_F(NoFontTest, AnUnusableFontBlanksTextsWithOneDiagnosticLine) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "broken.ttf") << "not a font at all";
  const std::string faces[] = {"/no/such/dir/font.ttf", (dir.path() / "broken.ttf").string()};
  for (const std::string& face : faces) {
    Reset();
    logLines.clear();
    engine->Get<engine::FontLibrary>().UseFace(face);
    engine::GameObject& canvas = MakeCanvas();
    for (int i = 0; i < 3; ++i) {
      Text& text = MakeBox(canvas, "Label", 0, 400.0f * (i - 1), 900, 300).AddComponent<Text>();
      text.SetText(i == 0 ? "12" : "开始 Play");
      text.SetFontSize(120);
      text.SetOutline(i == 2);
    }
    for (int frame = 0; frame < 3; ++frame) Render();
    EXPECT_EQ(Count(0, 0, width, height, [](ui_test::Rgba p) { return !ui_test::IsBlack(p); }), 0)
        << face;
    int fontLines = 0;
    for (const std::string& l : logLines) fontLines += l.find("FontLibrary") != std::string::npos;
    EXPECT_EQ(fontLines, 1) << face;
    EXPECT_FALSE(engine->Get<engine::FontLibrary>().available()) << face;
    EXPECT_EQ(engine->Get<engine::FontLibrary>().MeasureWidth("12", 40, false), 0) << face;
  }
}

}  // namespace
