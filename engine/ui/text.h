#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/color.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

struct GlyphRun;

// A text in a rect, drawn with the game's font (see FontLibrary).
//
// Size is in canvas units; glyphs are rasterised at the pixel size the text has on screen.
// Lines wrap at spaces and between CJK characters when `wrap` is on ("\n" always breaks).
// Rich text (on by default) understands <color=#RRGGBB[AA]>, <b>, <size=N> and
// <a href=...> (quotes optional); a tag it does not know stays as written. A tap on a link
// calls the link callback with its href. Without a font the text draws nothing.
class Text : public Graphic, public PointerHandler {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  // One laid-out piece of text: a run of one style on one line (local units).
  struct Piece {
    std::string text;
    Rect rect;                   // local space; its width and height are the run's
    std::optional<Color> color;  // none: the text's colour
    float size = 0;
    bool bold = false;
    int link = -1;  // index into links(), or -1
  };

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment a);
  bool wrap() const { return wrap_; }
  void SetWrap(bool on);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float k);

  // An outline (drawn as eight offset copies under the text), `distance` in canvas units.
  bool hasOutline() const { return outline_; }
  void SetOutline(bool on, Color color = Color::Black(), float distance = 2);
  Color outlineColor() const { return outlineColor_; }
  float outlineDistance() const { return outlineDistance_; }

  // Called with the href of a tapped link.
  void SetLinkCallback(std::function<void(const std::string& href)> fn) { onLink_ = std::move(fn); }
  // The href of the link under a world point, or empty.
  std::string LinkAt(Vec2 world) const;
  const std::vector<std::string>& links() const;

  // The layout as drawn at the current size on screen (laid out on demand).
  const std::vector<Piece>& Layout() const;
  // The text without tags.
  std::string PlainText() const;
  // Width and height the laid-out text takes (local units).
  Vec2 preferredSize() const;

  // Parses "UpperLeft", "center", "left", "top-right"...; nothing for an unknown name.
  static bool ParseAlignment(std::string_view name, Alignment& out);

  void Draw(DrawList& list) override;
  bool HandlesPress() const override { return !links().empty(); }
  void OnPointerClick(const PointerEventData& e) override;

 private:
  float PixelsPerUnit() const;
  void Invalidate() { dirty_ = true; }
  void Relayout() const;
  // Lays the quads of the current layout out in world space into drawn_.
  void PlaceQuads(const Affine& m);

  std::string text_;
  float fontSize_ = 44;
  Alignment alignment_ = Alignment::MiddleCenter;
  bool wrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1;
  bool outline_ = false;
  Color outlineColor_ = Color::Black();
  float outlineDistance_ = 2;
  std::function<void(const std::string&)> onLink_;

  // Layout cache: rebuilt when the text, its settings, its rect or its size on screen change.
  mutable bool dirty_ = true;
  mutable Vec2 laidSize_{-1, -1};
  mutable float laidPixels_ = -1;
  mutable std::vector<Piece> pieces_;
  mutable std::vector<std::string> links_;
  mutable Vec2 extent_{};
  mutable std::uint64_t layoutStamp_ = 0;  // counts relayouts

  // The quads the last Draw added, added again while nothing they were made from changed:
  // the layout, the world matrix, the colour, the outline and the font library's runs. A text
  // that stays as it is then neither looks its runs up nor moves its corners each frame. One
  // mesh per run of quads drawn from one glyph run, in drawing order.
  struct DrawnRun {
    const GlyphRun* run = nullptr;
    KeptMesh mesh;
  };
  std::vector<DrawnRun> drawn_;
  std::size_t drawnCount_ = 0;  // how many of drawn_ hold this layout's runs
  bool drawnValid_ = false;
  std::uint64_t drawnLayout_ = 0, drawnRuns_ = 0;
  Affine drawnMatrix_;
  Color drawnColor_;
};

}  // namespace engine
