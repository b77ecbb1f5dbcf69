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
  struct Entry {
    GlyphRun run;
    std::int64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> runs;
  std::string key;  // Run's look-up key, kept for its buffer
  TextureFactory* factory = nullptr;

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
    for (auto& [key, e] : impl_->runs) impl_->factory->DestroyTexture(e.run.texture);
  }
  impl_->runs.clear();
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
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return 0;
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
  // The key is made in a buffer kept for it: a hundred texts look their runs up each frame.
  std::string& key = impl_->key;
  key.clear();
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, pixelSize);
  key.append(digits, end);
  key.append(bold ? "b:" : ":");
  key.append(utf8);
  std::int64_t frame = engine_.time().frameCount();
  if (auto it = impl_->runs.find(key); it != impl_->runs.end()) {
    it->second.lastUsed = frame;
    return &it->second.run;
  }
  RgbaImage glyphs = Raster(utf8, pixelSize, bold);
  if (glyphs.empty()) return nullptr;
  Impl::Entry e;
  e.run = {renderer->CreateTexture(glyphs.width, glyphs.height, glyphs.rgba), glyphs.width,
           glyphs.height};
  e.lastUsed = frame;
  return &(impl_->runs[key] = e).run;
}

RgbaImage FontLibrary::Raster(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty() || !available()) return {};
  TTF_Font* f = impl_->Font(pixelSize, bold);
  if (!f) return {};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), {255, 255, 255, 255});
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

void FontLibrary::OnFrameEnd() {
  // Runs drawn this frame were used this frame: only long-unused ones go.
  std::int64_t frame = engine_.time().frameCount();
  if (frame % 60 != 0 || !impl_->factory) return;
  for (auto it = impl_->runs.begin(); it != impl_->runs.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      impl_->factory->DestroyTexture(it->second.run.texture);
      it = impl_->runs.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
