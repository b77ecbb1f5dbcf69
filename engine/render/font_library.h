#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "engine/render/rgba_image.h"
#include "engine/render/texture.h"

namespace engine {

class Engine;

// A run of text rasterised once: white glyphs with coverage in alpha, tinted by the vertex
// colour when drawn (so one texture serves every colour and the outline).
struct GlyphRun {
  TextureRef texture;
  int width = 0;              // pixels
  int height = 0;             // pixels (the font's line height)
  std::int64_t lastUsed = 0;  // the frame it was last drawn in (long-unused runs are dropped)
};

// The game's one font face for Latin and CJK text, found through fontconfig (a face covering
// both 'A' and '中'), opened per pixel size and style, with a cache of rasterised runs.
//
// A missing font is not an error: available() is false, measures are zero and runs are null,
// after one diagnostic line. Runs become textures through the engine's Renderer; without one,
// Run() returns null (measuring still works).
class FontLibrary : public EngineSystem {
 public:
  explicit FontLibrary(Engine& engine);
  ~FontLibrary() override;

  bool available();
  // The face's file (empty when none was found).
  const std::string& fontPath();
  // Width in pixels of `utf8` at `pixelSize`.
  int MeasureWidth(std::string_view utf8, int pixelSize, bool bold);
  // Distance between baselines, and the part of it above the baseline, in pixels.
  int LineHeight(int pixelSize, bool bold);
  int Ascent(int pixelSize, bool bold);
  // The run's texture, made on first use and kept while it is drawn. The pointer is valid
  // until the next frame's end. Null for empty text, no font or no renderer.
  const GlyphRun* Run(std::string_view utf8, int pixelSize, bool bold);
  std::size_t cachedRuns() const;
  // A run is kept while it is drawn: one a text drew again from its own copy of the pointer,
  // without asking Run(), is marked drawn this frame here.
  void Keep(const GlyphRun& run);
  // Changes whenever runs are dropped (and their pointers go stale): a text holding runs from
  // an earlier generation asks for them again.
  std::uint64_t runGeneration() const;
  // `utf8` rasterised at `pixelSize`: white glyphs with coverage in alpha (empty for empty
  // text or no font). Needs no renderer.
  RgbaImage Raster(std::string_view utf8, int pixelSize, bool bold);
  // Numbers (a brick's life, a score) change every hit and each new one would be shaped and
  // rasterised by the face; runs of digits are put together from the face's own digits
  // instead, at sizes where that gives the very pixels (and widths) the face gives, which is
  // checked once per size on a string holding every pair of digits. On by default; off, the
  // face draws every run.
  void SetComposedDigits(bool on);
  // True when the face draws `ch` itself (false for no font, or a missing glyph's box).
  bool HasGlyph(char32_t ch);
  // Uses the face at `path` (`index` within a .ttc) instead of the one fontconfig finds, and
  // forgets every run made so far. A file that cannot be opened turns texts off, with one
  // diagnostic line when it is first used.
  void UseFace(const std::string& path, int index = 0);

  // Drops runs not used for a while (at the end of each frame).
  void OnFrameEnd() override;
  void OnShutdown() override;

 private:
  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
