/*
 * Turns a string, with or without tags, into positioned pieces and then into textured quads.
 * Relayout parses the text into spans, measures their tokens, has LineBreaker choose the breaks
 * and places one piece per run of a style on a line. Layout is the way in to that cache, and the
 * getters and Draw go through it, so setters only need to mark it dirty. Draw keeps a second cache
 * of world-space quads, which PlaceQuads rebuilds when the layout stamp, matrix, colour, outline
 * or font runs change.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/font_library.h"
#include "engine/ui/line_breaker.h"
#include "engine/ui/rich_text.h"

namespace engine {

namespace {

using Token = LineBreaker::Token;

// Each token carries the index of its span, so that its style can be looked up after the spans
// have been cut into lines.
void Tokenize(const RichText& rich, std::vector<Token>& out) {
  for (std::size_t s = 0; s < rich.spans.size(); ++s)
    LineBreaker::Tokenize(rich.spans[s].text, s, out);
}

struct Line {
  std::vector<Token> tokens;
  float width = 0;
  float height = 0;
  float ascent = 0;
};

}  // namespace

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void Text::SetFontSize(float size) {
  fontSize_ = std::max(1.0f, size);
  Invalidate();
}

void Text::SetAlignment(Alignment a) {
  alignment_ = a;
  Invalidate();
}

void Text::SetWrap(bool on) {
  wrap_ = on;
  Invalidate();
}

void Text::SetRichText(bool on) {
  richText_ = on;
  Invalidate();
}

void Text::SetLineSpacing(float k) {
  lineSpacing_ = k;
  Invalidate();
}

void Text::SetOutline(bool on, Color color, float distance) {
  outline_ = on;
  outlineColor_ = color;
  outlineDistance_ = distance;
  // The outline takes no room in the layout, so only the quads are rebuilt.
  drawnValid_ = false;
}

float Text::PixelsPerUnit() const {
  float scale = std::fabs(transform().lossyScale().y);
  float ppu = scale * engine().Get<Camera>().pixelsPerUnit();
  // Layout divides by this value, so a text scaled to almost nothing falls back to 1.
  return ppu > 1e-4f ? ppu : 1.0f;
}

const std::vector<Text::Piece>& Text::Layout() const {
  Vec2 size = transform().size();
  float pixels = PixelsPerUnit();
  if (dirty_ || size != laidSize_ || pixels != laidPixels_) {
    // Stored before the call because Relayout reads the size and the scale from these members.
    laidSize_ = size;
    laidPixels_ = pixels;
    Relayout();
    dirty_ = false;
  }
  return pieces_;
}

const std::vector<std::string>& Text::links() const {
  Layout();
  return links_;
}

Vec2 Text::preferredSize() const {
  Layout();
  return extent_;
}

std::string Text::PlainText() const {
  RichText rich = richText_ ? RichText::Parse(text_) : RichText::Plain(text_);
  std::string out;
  for (const RichSpan& s : rich.spans) out += s.text;
  return out;
}

void Text::Relayout() const {
  // Counted even when the layout comes out empty, so quads placed from an earlier layout no longer
  // match.
  ++layoutStamp_;
  pieces_.clear();
  RichText rich = richText_ ? RichText::Parse(text_) : RichText::Plain(text_);
  links_ = rich.links;
  extent_ = {};
  FontLibrary& fonts = engine().Get<FontLibrary>();
  // Without spans or a font the pieces are empty and the extent is zero, but links_ is already
  // filled.
  if (rich.spans.empty() || !fonts.available()) return;
  float p = laidPixels_;
  auto pixelSize = [&](const RichSpan& s) {
    // Fonts are measured at whole pixel sizes, at least 1: size 44 at 0.52 pixels per unit is
    // 22.88, so 23. PlaceQuads repeats this rounding to get the run that was measured here.
    return std::max(1, static_cast<int>(std::lround(s.size.value_or(fontSize_) * p)));
  };
  std::vector<Token> tokens;
  Tokenize(rich, tokens);
  for (Token& t : tokens) {
    const RichSpan& s = rich.spans[t.span];
    t.width = fonts.MeasureWidth(t.text, pixelSize(s), s.bold) / p;
  }

  // Where the lines break is the breaker's; here they get their heights.
  std::vector<Line> lines;
  // Alignment counts through rows of three, so % 3 is the column and / 3 the row: MiddleRight is
  // 5, giving column 2 and row 1. Reordering the enum would break this.
  const bool centred = static_cast<int>(alignment_) % 3 == 1;
  for (const LineBreaker::Line& broken : LineBreaker::Break(tokens, laidSize_.x, wrap_, centred)) {
    Line& line = lines.emplace_back();
    line.tokens.assign(tokens.begin() + static_cast<std::ptrdiff_t>(broken.begin),
                       tokens.begin() + static_cast<std::ptrdiff_t>(broken.end));
    line.width = broken.width;
    // A line ended by a line break starts with the height of that break's style, which gives an
    // empty line its height.
    if (broken.lineBreak != LineBreaker::kNone) {
      const RichSpan& s = rich.spans[tokens[broken.lineBreak].span];
      line.height = fonts.LineHeight(pixelSize(s), s.bold) / p;
    }
  }
  for (Line& line : lines) {
    for (const Token& t : line.tokens) {
      const RichSpan& s = rich.spans[t.span];
      line.height = std::max(line.height, fonts.LineHeight(pixelSize(s), s.bold) / p);
      line.ascent = std::max(line.ascent, fonts.Ascent(pixelSize(s), s.bold) / p);
    }
    // With neither tokens nor a break to measure, the line takes the text's own size in regular
    // weight.
    if (line.height == 0) line.height = fonts.LineHeight(pixelSize({}), false) / p;
  }

  float total = 0;
  for (const Line& l : lines) {
    total += l.height * lineSpacing_;
    extent_.x = std::max(extent_.x, l.width);
  }
  extent_.y = total;
  Rect r = transform().rect();
  int col = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  // Y grows upwards, and top is the upper edge of the next line. For a rect from -50 to 50 and a
  // total of 40, it starts at 50, 20 or -10 for the upper, middle and lower rows.
  float top =
      row == 0 ? r.y + r.height : (row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total);
  for (const Line& line : lines) {
    float x = col == 0
                  ? r.x
                  : (col == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width);
    // Pieces: consecutive tokens of one span merge into one run (one texture).
    for (std::size_t i = 0; i < line.tokens.size();) {
      std::size_t span = line.tokens[i].span;
      std::string run;
      for (; i < line.tokens.size() && line.tokens[i].span == span; ++i) run += line.tokens[i].text;
      const RichSpan& s = rich.spans[span];
      int px = pixelSize(s);
      float w = fonts.MeasureWidth(run, px, s.bold) / p;
      float h = fonts.LineHeight(px, s.bold) / p;
      float asc = fonts.Ascent(px, s.bold) / p;
      // Puts all runs of a line on one baseline by lowering those with a smaller ascent. With top
      // 100, line ascent 40, own ascent 20 and height 25, y is 55 and the run's top 80, so its
      // baseline is at 60, as for the tallest run.
      float y = top - (line.ascent - asc) - h;
      Piece piece{run, {x, y, w, h}, s.color, s.size.value_or(fontSize_), s.bold, s.link};
      pieces_.push_back(std::move(piece));
      x += w;
    }
    top -= line.height * lineSpacing_;
  }
}

std::string Text::LinkAt(Vec2 world) const {
  Vec2 local = transform().InverseTransformPoint(world);
  // Layout runs before links_ is read, so the indices in the pieces match the list. A link that
  // wraps has a piece on each of its lines, and any of them can be hit.
  for (const Piece& piece : Layout()) {
    if (piece.link >= 0 && piece.rect.Contains(local)) return links_[piece.link];
  }
  return {};
}

void Text::OnPointerClick(const PointerEventData& e) {
  std::string href = LinkAt(e.worldPosition);
  if (!href.empty() && onLink_) onLink_(href);
}

namespace {

struct AlignName {
  std::string_view name;
  Text::Alignment value;
};

// Names are stored in lower case without separators, the form ParseAlignment looks up. A lone
// "top" or "bottom" is centred across, and a lone "left" or "right" is in the middle row.
constexpr AlignName kAlignNames[] = {
    {"upperleft", Text::Alignment::UpperLeft},       {"upperright", Text::Alignment::UpperRight},
    {"uppercenter", Text::Alignment::UpperCenter},   {"middleleft", Text::Alignment::MiddleLeft},
    {"middlecenter", Text::Alignment::MiddleCenter}, {"middleright", Text::Alignment::MiddleRight},
    {"lowerleft", Text::Alignment::LowerLeft},       {"lowercenter", Text::Alignment::LowerCenter},
    {"lowerright", Text::Alignment::LowerRight},     {"topleft", Text::Alignment::UpperLeft},
    {"top", Text::Alignment::UpperCenter},           {"topcenter", Text::Alignment::UpperCenter},
    {"topright", Text::Alignment::UpperRight},       {"left", Text::Alignment::MiddleLeft},
    {"center", Text::Alignment::MiddleCenter},       {"middle", Text::Alignment::MiddleCenter},
    {"right", Text::Alignment::MiddleRight},         {"bottomleft", Text::Alignment::LowerLeft},
    {"bottom", Text::Alignment::LowerCenter},        {"bottomcenter", Text::Alignment::LowerCenter},
    {"bottomright", Text::Alignment::LowerRight},
};

// The diagonals are not normalised: at distance 2 those copies lie about 2.8 units away.
constexpr Vec2 kOutlineDirections[8] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                        {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

// "Top-Right" becomes "topright" and gives UpperRight. An unknown name leaves `out` as it was.
bool Text::ParseAlignment(std::string_view name, Alignment& out) {
  std::string key;
  for (char c : name) {
    if (c != '-' && c != '_' && c != ' ')
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const AlignName& a : kAlignNames) {
    if (a.name == key) {
      out = a.value;
      return true;
    }
  }
  return false;
}

void Text::PlaceQuads(const Affine& m) {
  // The meshes' buffers are kept for the next layout.
  for (DrawnRun& d : drawn_) d.mesh.Clear();
  drawnCount_ = 0;
  drawnValid_ = true;
  FontLibrary& fonts = engine().Get<FontLibrary>();
  float p = laidPixels_;
  auto add = [&](const GlyphRun* run, Rect r, Color color) {
    // Only the latest mesh is extended, which keeps the drawing order: runs A, B, A make three
    // meshes, while the eight outline copies of one piece share one.
    if (drawnCount_ == 0 || drawn_[drawnCount_ - 1].run != run) {
      if (drawnCount_ == drawn_.size()) drawn_.emplace_back();
      drawn_[drawnCount_].run = run;
      drawn_[drawnCount_].mesh.texture = run->texture;
      ++drawnCount_;
    }
    const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                             m.Apply({r.x + r.width, r.y + r.height}),
                             m.Apply({r.x + r.width, r.y})};
    drawn_[drawnCount_ - 1].mesh.AddQuad(corners, {0, 0, 1, 1}, color);
  };
  // Pass 0 places the outlines of all pieces before pass 1 places their faces, so an outline
  // cannot cover a neighbouring piece.
  for (int pass = outline_ ? 0 : 1; pass < 2; ++pass) {
    for (const Piece& piece : pieces_) {
      int px = std::max(1, static_cast<int>(std::lround(piece.size * p)));
      const GlyphRun* run = fonts.Run(piece.text, px, piece.bold);
      if (!run) {
        // Nothing to draw it with yet (no renderer): asked again next frame.
        drawnValid_ = false;
        continue;
      }
      // The quad takes the size of the rasterised run, brought back to local units, so its texture
      // is not stretched to the measured rect.
      Rect r{piece.rect.x, piece.rect.y, run->width / p, run->height / p};
      Color c = piece.color.value_or(color());
      c.a *= color().a;
      if (pass == 1) {
        // A colour from a tag is faded by the text's alpha. Without one, c has that alpha twice
        // (0.5 would become 0.25), so color() is used as it is.
        add(run, r, piece.color ? c : color());
        continue;
      }
      Color oc = outlineColor_.WithAlpha(outlineColor_.a * color().a);
      for (Vec2 d : kOutlineDirections) {
        Vec2 o = d * outlineDistance_;
        add(run, {r.x + o.x, r.y + o.y, r.width, r.height}, oc);
      }
    }
  }
  for (std::size_t i = 0; i < drawnCount_; ++i) drawn_[i].mesh.Seal();
  // These four values, with drawnValid_, are what Draw compares to decide whether the quads can be
  // added again.
  drawnLayout_ = layoutStamp_;
  drawnRuns_ = fonts.runGeneration();
  drawnMatrix_ = m;
  drawnColor_ = color();
}

void Text::Draw(DrawList& list) {
  if (color().a <= 0 || text_.empty()) return;
  // Text scrolled out of a clip is neither laid out nor rasterised. The bounds are widened by
  // the rect's own size, as a line that does not wrap may run past its rect.
  if (list.hasClip()) {
    Vec2 corners[4];
    transform().GetWorldCorners(corners);
    Rect bounds = Rect::Enclosing({corners[0], corners[1], corners[2], corners[3]});
    // A rect from 0 to 100 is tested as -100 to 200.
    bounds = {bounds.x - bounds.width, bounds.y - bounds.height, 3 * bounds.width,
              3 * bounds.height};
    if (list.IsClippedAway(bounds)) return;
  }
  const std::vector<Piece>& pieces = Layout();
  if (pieces.empty()) return;
  FontLibrary& fonts = engine().Get<FontLibrary>();
  Affine m = transform().localToWorld();
  // Layout has to run before this test, since it may raise layoutStamp_. The run generation is
  // checked because drawn_ holds plain pointers to the library's runs.
  if (!drawnValid_ || drawnLayout_ != layoutStamp_ || drawnRuns_ != fonts.runGeneration() ||
      m != drawnMatrix_ || color() != drawnColor_) {
    PlaceQuads(m);
  }
  for (std::size_t i = 0; i < drawnCount_; ++i) {
    // A frame that reuses its quads does not call Run, so each run in use is named to the library
    // here.
    fonts.Keep(*drawn_[i].run);
    list.Add(drawn_[i].mesh);
  }
}

}  // namespace engine
