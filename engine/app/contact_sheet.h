#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/scene_catalog.h"
#include "engine/render/rgba_image.h"

namespace engine {

// Every scene of a catalogue on one picture, so a reviewer sees every screen at a glance: the
// scenes in name order, a third of their size, in rows under a title, each with its name.
//
//   ContactSheet sheet("Brick Volley · en");
//   sheet.Add("home-en", picture, label);   // label: white glyphs with coverage in alpha
//   sheet.Compose().SavePng("sheet-en.png");
class ContactSheet {
 public:
  static constexpr int kShrink = 3;
  static constexpr int kColumns = 10;
  static constexpr int kGap = 12;
  static constexpr int kLabelHeight = 30;

  ContactSheet(RgbaImage title) : title_(std::move(title)) {}
  // One tile: `picture` (any size; shrunk by kShrink) with `label` under it. A scene that could
  // not be drawn passes an empty picture and shows as a red tile.
  void Add(RgbaImage picture, RgbaImage label);
  std::size_t size() const { return tiles_.size(); }
  // The top-left corner of tile `index`'s picture on the composed sheet.
  std::pair<int, int> TileOrigin(std::size_t index) const;
  RgbaImage Compose() const;

 private:
  struct Tile {
    RgbaImage picture;  // already shrunk
    RgbaImage label;
  };
  int TileWidth() const;
  int TileHeight() const;
  RgbaImage title_;
  std::vector<Tile> tiles_;
};

// One way of showing the catalogue: a name for the sheet's file (`brickvolley-NAME.png`) and the
// set-up that puts a fresh engine into it (the language, say).
struct SheetVariant {
  std::string name;
  std::function<void(Engine&)> setup;
};

// Renders every scene of `catalog` as `--screenshot` would (offscreen, `base`'s size and frame
// count, a scratch save folder of its own per scene), once per variant, and writes one sheet
// per variant into `dir` (made when missing). Scenes that fail are named on `errors`; the
// sheets are still written. Returns the process exit status: 0, or 1 when a scene or a sheet
// failed.
int RenderContactSheets(const SceneCatalog& catalog, const AppOptions& base,
                        const std::vector<SheetVariant>& variants, const std::filesystem::path& dir,
                        std::ostream& errors);

}  // namespace engine
