#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 400;
constexpr std::int64_t kKeepFrames = 120;
// Longer runs of digits are left to the face.
constexpr std::size_t kMaxComposedDigits = 64;
constexpr int kNumbersBeforeDigits = 16;
// Every ordered pair of digits side by side ("000102...99"): a face that kerns a pair, or
// whose pen moves by a fraction of a pixel, draws this otherwise than its digits put together.
std::string EveryDigitPair() {
  std::string s;
  for (char a = '0'; a <= '9'; ++a) {
    for (char b = '0'; b <= '9'; ++b) s += {a, b};
  }
  return s;
}

bool AllDigits(std::string_view s) {
  if (s.empty() || s.size() > kMaxComposedDigits) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

struct FontFace {
  std::string path;
  int index = 0;
};

// Asks fontconfig for a face that covers both a Latin and a CJK letter.
FontFace FindFace() {
  FontFace face;
  if (!FcInit()) return face;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, 'A');
  FcCharSetAddChar(chars, 0x4E2D);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcCharSet* got = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &got) == FcResultMatch &&
                  FcCharSetHasChar(got, 'A') && FcCharSetHasChar(got, 0x4E2D);
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face.path = reinterpret_cast<const char*>(file);
      face.index = index;
    }
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
  return face;
}

}  // namespace

struct FontLibrary::Impl {
  bool searched = false;
  bool ttfInit = false;
  FontFace face;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::unordered_map<std::string, GlyphRun> runs;
  std::uint64_t generation = 0;
  std::string key;  // the look-up key of runs and widths, kept for its buffer
  TextureFactory* factory = nullptr;

  // The key of a run or width, made in a buffer kept for it: a hundred texts look their runs
  // up each frame.
  const std::string& KeyOf(std::string_view utf8, int pixelSize, bool bold) {
    key.clear();
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, pixelSize);
    key.append(digits, end);
    key.append(bold ? "b:" : ":");
    key.append(utf8);
    return key;
  }

  // Widths measured recently (a text measures its words, then its runs, often the same).
  struct Measured {
    int width = 0;
    std::int64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Measured> widths;

  // The face's digits at one size and style, and whether runs of them put side by side
  // are what the face draws: each digit's pixels with the pen at x = 0, the pen moving by
  // one advance a digit, coverage of touching digits or-ed (as the face does).
  struct Digits {
    int asked = 0;  // numbers asked for at this size before the digits were checked
    bool checked = false, exact = false;
    int advance = 0;
    RgbaImage glyph[10];
  };
  std::map<std::pair<int, bool>, Digits> digits;
  bool composeDigits = true;

  // What the face itself draws.
  static RgbaImage RasterWhole(TTF_Font* f, std::string_view utf8) {
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), {255, 255, 255, 255});
    if (!glyphs) return {};
    SDL_Surface* rgbaSurface = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgbaSurface) return {};
    RgbaImage out(rgbaSurface->w, rgbaSurface->h);
    for (int y = 0; y < out.height; ++y) {
      const auto* row =
          static_cast<const std::uint8_t*>(rgbaSurface->pixels) + y * rgbaSurface->pitch;
      std::copy(row, row + out.width * 4, out.At(0, y));
    }
    SDL_FreeSurface(rgbaSurface);
    return out;
  }

  static int MeasureWhole(TTF_Font* f, std::string_view utf8) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return 0;
    return w;
  }

  static int ComposedWidth(const Digits& d, std::string_view number) {
    int width = 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
      width = std::max(width, static_cast<int>(i) * d.advance + d.glyph[number[i] - '0'].width);
    }
    return width;
  }

  static RgbaImage Compose(const Digits& d, std::string_view number) {
    const int height = d.glyph[0].height;
    // Clear white, as the face starts its runs; each digit's texels are white too, so or-ing
    // whole texels ors their coverage.
    RgbaImage out(ComposedWidth(d, number), height, 0xFFFFFF00u);
    for (std::size_t i = 0; i < number.size(); ++i) {
      const RgbaImage& g = d.glyph[number[i] - '0'];
      const int x0 = static_cast<int>(i) * d.advance;
      // The rows of the digit and of the number never overlap in memory: said so, the
      // compiler ors them a vector at a time instead of reloading the width after each byte.
      const std::size_t rowBytes = static_cast<std::size_t>(g.width) * 4;
      for (int y = 0; y < height; ++y) {
        const std::uint8_t* __restrict from = g.At(0, y);
        std::uint8_t* __restrict to = out.At(x0, y);
        for (std::size_t k = 0; k < rowBytes; ++k) to[k] |= from[k];
      }
    }
    return out;
  }

  static bool SameImage(const RgbaImage& a, const RgbaImage& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
  }

  // The face's digits at this size, checked on first use; null where runs of them cannot be
  // put together exactly.
  const Digits* DigitsOf(TTF_Font* f, int pixelSize, bool bold) {
    if (!composeDigits) return nullptr;
    Digits& d = digits[{std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold}];
    if (d.checked) return d.exact ? &d : nullptr;
    // The check draws a few hundred digits: a size with only a few numbers (a screen's
    // counters) leaves them to the face; one whose numbers keep changing earns its digits.
    if (++d.asked <= kNumbersBeforeDigits) return nullptr;
    d.checked = true;
    for (int i = 0; i < 10; ++i) {
      const char digit[2] = {static_cast<char>('0' + i), 0};
      d.glyph[i] = RasterWhole(f, digit);
      const RgbaImage& g = d.glyph[i];
      if (g.empty() || g.height != d.glyph[0].height) return nullptr;
      // Every texel white, coverage in alpha: or-ing alpha is then all there is to it.
      for (std::size_t k = 0; k < g.rgba.size(); k += 4) {
        if (g.rgba[k] != 255 || g.rgba[k + 1] != 255 || g.rgba[k + 2] != 255) return nullptr;
      }
    }
    // The pen's step, as the face shapes a run (a bold face's glyphs are wider than it).
    d.advance = MeasureWhole(f, "00") - MeasureWhole(f, "0");
    if (d.advance <= 0) return nullptr;
    const std::string pairs = EveryDigitPair();
    for (std::string_view probe : {std::string_view(pairs), std::string_view("10"),
                                   std::string_view("4999873"), std::string_view("1111")}) {
      if (!SameImage(Compose(d, probe), RasterWhole(f, probe)) ||
          ComposedWidth(d, probe) != MeasureWhole(f, probe)) {
        return nullptr;
      }
    }
    d.exact = true;
    return &d;
  }

  TTF_Font* Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (face.path.empty()) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!f) {
      // A file that will not open at one size opens at none: drop the face, so texts go
      // blank after this one line instead of a line per text each frame.
      Log::Warning("FontLibrary: cannot open ", face.path, " (", TTF_GetError(),
                   "); texts are not drawn");
      face.path.clear();
      return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts[key] = f;
    return f;
  }

  void CloseAll() {
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
  }
};

FontLibrary::FontLibrary(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() {
  OnShutdown();
  if (impl_->ttfInit) TTF_Quit();
}

void FontLibrary::OnShutdown() {
  if (impl_->factory) {
    for (auto& [key, run] : impl_->runs) impl_->factory->DestroyTexture(run.texture);
  }
  impl_->runs.clear();
  ++impl_->generation;
  impl_->widths.clear();
  impl_->digits.clear();
  impl_->CloseAll();
}

bool FontLibrary::available() {
  if (!impl_->searched) {
    impl_->searched = true;
    impl_->face = FindFace();
    if (impl_->face.path.empty()) {
      Log::Warning("FontLibrary: no font covering 'A' and '中' was found; texts are not drawn");
    } else if (TTF_Init() != 0) {
      Log::Warning("FontLibrary: SDL_ttf did not start (", TTF_GetError(),
                   "); texts are not drawn");
      impl_->face.path.clear();
    } else {
      impl_->ttfInit = true;
    }
  }
  return !impl_->face.path.empty();
}

const std::string& FontLibrary::fontPath() {
  available();
  return impl_->face.path;
}

int FontLibrary::MeasureWidth(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty() || !available()) return 0;
  TTF_Font* f = impl_->Font(pixelSize, bold);
  if (!f) return 0;
  if (AllDigits(utf8)) {
    if (const Impl::Digits* d = impl_->DigitsOf(f, pixelSize, bold))
      return Impl::ComposedWidth(*d, utf8);
  }
  const std::string& key = impl_->KeyOf(utf8, pixelSize, bold);
  std::int64_t frame = engine_.time().frameCount();
  if (auto it = impl_->widths.find(key); it != impl_->widths.end()) {
    it->second.lastUsed = frame;
    return it->second.width;
  }
  int w = Impl::MeasureWhole(f, utf8);
  impl_->widths[key] = {w, frame};
  return w;
}

int FontLibrary::LineHeight(int pixelSize, bool bold) {
  if (!available()) return 0;
  TTF_Font* f = impl_->Font(pixelSize, bold);
  return f ? TTF_FontHeight(f) : 0;
}

int FontLibrary::Ascent(int pixelSize, bool bold) {
  if (!available()) return 0;
  TTF_Font* f = impl_->Font(pixelSize, bold);
  return f ? TTF_FontAscent(f) : 0;
}

const GlyphRun* FontLibrary::Run(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty() || !available()) return nullptr;
  auto* renderer = engine_.Find<Renderer>();
  if (!renderer) return nullptr;
  impl_->factory = renderer;
  const std::string& key = impl_->KeyOf(utf8, pixelSize, bold);
  std::int64_t frame = engine_.time().frameCount();
  if (auto it = impl_->runs.find(key); it != impl_->runs.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  RgbaImage glyphs = Raster(utf8, pixelSize, bold);
  if (glyphs.empty()) return nullptr;
  GlyphRun run{renderer->CreateTexture(glyphs.width, glyphs.height, glyphs.rgba), glyphs.width,
               glyphs.height, frame};
  return &(impl_->runs[key] = run);
}

RgbaImage FontLibrary::Raster(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty() || !available()) return {};
  TTF_Font* f = impl_->Font(pixelSize, bold);
  if (!f) return {};
  if (AllDigits(utf8)) {
    if (const Impl::Digits* d = impl_->DigitsOf(f, pixelSize, bold)) return Impl::Compose(*d, utf8);
  }
  return Impl::RasterWhole(f, utf8);
}

void FontLibrary::SetComposedDigits(bool on) {
  impl_->composeDigits = on;
}

bool FontLibrary::HasGlyph(char32_t ch) {
  if (!available()) return false;
  TTF_Font* f = impl_->Font(32, false);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(ch)) != 0;
}

void FontLibrary::UseFace(const std::string& path, int index) {
  OnShutdown();
  impl_->searched = true;
  impl_->face = {path, index};
  if (!impl_->ttfInit && TTF_Init() != 0) {
    Log::Warning("FontLibrary: SDL_ttf did not start (", TTF_GetError(), "); texts are not drawn");
    impl_->face.path.clear();
    return;
  }
  impl_->ttfInit = true;
}

std::size_t FontLibrary::cachedRuns() const {
  return impl_->runs.size();
}

void FontLibrary::Keep(const GlyphRun& run) {
  // Every run is one of the library's own (mutable) entries.
  const_cast<GlyphRun&>(run).lastUsed = engine_.time().frameCount();
}

std::uint64_t FontLibrary::runGeneration() const {
  return impl_->generation;
}

void FontLibrary::OnFrameEnd() {
  // Runs drawn this frame were used this frame: only long-unused ones go.
  std::int64_t frame = engine_.time().frameCount();
  if (frame % 60 != 0) return;
  for (auto it = impl_->widths.begin(); it != impl_->widths.end();) {
    if (frame - it->second.lastUsed > kKeepFrames)
      it = impl_->widths.erase(it);
    else
      ++it;
  }
  if (!impl_->factory) return;
  for (auto it = impl_->runs.begin(); it != impl_->runs.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      impl_->factory->DestroyTexture(it->second.texture);
      it = impl_->runs.erase(it);
      ++impl_->generation;
    } else {
      ++it;
    }
  }
}

}  // namespace engine
