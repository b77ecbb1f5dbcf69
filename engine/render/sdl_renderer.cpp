#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/quad_pixels.h"
#include "engine/render/retained_layer.h"
#include "engine/render/rgba_image.h"
#include "engine/render/sdl_texture_store.h"
#include "engine/render/tinted_blit.h"

namespace engine {

namespace {

// The texels of a quad's texture region, from its corners' coordinates in a `w` × `h` texture;
// the last one is kept, as a command's particles share theirs.
struct RegionCache {
  Vec2 u0{-1, -1}, u1{-1, -1};
  SDL_Rect src{};
  const SDL_Rect& Of(Vec2 uv0, Vec2 uv1, float w, float h) {
    if (uv0.x != u0.x || uv0.y != u0.y || uv1.x != u1.x || uv1.y != u1.y) {
      int sx0 = Round(uv0.x * w), sy0 = Round(uv0.y * h);
      int sx1 = Round(uv1.x * w), sy1 = Round(uv1.y * h);
      src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
      u0 = uv0;
      u1 = uv1;
    }
    return src;
  }
};

}  // namespace

struct SdlRenderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen target
  SDL_Renderer* renderer = nullptr;
  bool videoInit = false;
  SdlTextureStore textures;
  TintedCopies tintedCopies;  // for the blitter
  std::int64_t frame = 0;
  std::uint32_t nextId = 1;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // of the command being drawn
  bool directWrites = true;

  // Draws the command's triangles; axis-aligned quads of one colour take SDL's blitter (far
  // quicker in software than the triangle filler), the rest go as geometry, in order.
  void DrawCommandPixels(const DrawCommand& c, float cx, float cy, float ppu);
  void CopyRect(SDL_Rect src, const SDL_FRect& dst, SDL_Color col);
  void FlushGeometry();
  void DrawRect(const DrawVertex* v, float cx, float cy, float ppu);
  // Copies the command's plain quads [i, end) with our blitter, as DrawRect would, while they
  // are ours to copy; returns the index of the first it left.
  std::size_t CopyQuads(const DrawCommand& c, std::size_t i, std::size_t end, float cx, float cy,
                        float ppu);
  std::vector<IndexSpan> runs;  // the plain quads of the command being drawn

  SDL_Rect clip{};  // of the command being drawn, in output pixels
  // The surface drawn into, when its pixels can be written directly (four bytes a pixel);
  // looked up once a frame.
  SDL_Surface* FindTarget() const;
  SDL_Surface* Target() const { return target; }
  SDL_Surface* target = nullptr;
  bool blitTarget = false;  // the target is one TintedBlit writes
  bool sdlQueued = false;   // SDL has drawing queued that has not reached the target
  // The command's texture (0 for none) and its pixels, looked up once for all its quads; SDL's
  // texture of it only when SDL draws some of them.
  std::uint32_t commandTexture = 0;
  const SdlTextureStore::Pixels* commandPixels = nullptr;
  SDL_Texture* commandSdlTexture = nullptr;
  bool commandSdlLooked = false;
  // The command's set-up for its copies: the texture's size, the last quad's texture region
  // (particles of one system share theirs) and our blitter for its blend mode.
  float texW = 0, texH = 0;
  RegionCache region;
  std::optional<Blitter> blitter;
  bool plainBlendMatches = false;  // an untinted BLEND is ours to draw
  SDL_Texture* CommandSdlTexture() {
    if (!commandSdlLooked) {
      commandSdlLooked = true;
      commandSdlTexture = textures.Get(renderer, commandTexture);
      if (commandSdlTexture) SDL_SetTextureBlendMode(commandSdlTexture, blend);
    }
    return commandSdlTexture;
  }
  // SDL's clip rect and draw blend mode as the drawing wants them, handed to SDL only before
  // SDL itself draws: most commands are all our own copies.
  SDL_Rect sdlClip{};
  SDL_BlendMode sdlBlend = SDL_BLENDMODE_NONE;
  bool sdlClipStale = false, sdlBlendStale = false;
  void WantSdlClip(const SDL_Rect& r) {
    sdlClip = r;
    sdlClipStale = true;
  }
  void WantSdlBlend(SDL_BlendMode mode) {
    sdlBlend = mode;
    sdlBlendStale = true;
  }
  // SDL's clip taken off at once (the frame's start and end).
  void DropSdlClip() {
    SDL_RenderSetClipRect(renderer, nullptr);
    sdlClipStale = false;
  }
  void SdlReady() {
    if (sdlClipStale) SDL_RenderSetClipRect(renderer, &sdlClip);
    if (sdlBlendStale) SDL_SetRenderDrawBlendMode(renderer, sdlBlend);
    sdlClipStale = sdlBlendStale = false;
  }
  // Lets what SDL has queued reach the target before we write into it.
  void FlushSdl() {
    if (sdlQueued) SDL_RenderFlush(renderer);
    sdlQueued = false;
  }
  // Draws the copy with our own blitter when it gives SDL's pixels; false when SDL must.
  bool BlitTinted(const SDL_Rect& src, const SDL_Rect& at, SDL_Color col);
  // Fills `dst` (float pixels, truncated as the software renderer does) within `clip` with
  // an opaque colour, written straight into the target; false when there is no such target.
  bool FillOpaque(const SDL_FRect& dst, SDL_Color col);
  void Fill(const SDL_Rect& rect, SDL_Color col);
  // Whether `c` starts with an opaque fill straight into the target over all of `area`.
  bool CoversWithFill(const DrawCommand& c, const SDL_Rect& area, float cx, float cy,
                      float ppu) const;

  // The pixels of the frame's leading commands, kept between frames (on by default).
  RetainedLayer layer;
  bool retained = true;
  std::size_t keptCommands = 0;         // of the last frame, in the layer
  std::vector<SDL_Rect> clips, bounds;  // per command of the frame being drawn
  void PresentRetained(const std::vector<const DrawCommand*>& commands, const SDL_Rect& whole,
                       const SDL_Rect& vp, Color clearColor, float cx, float cy, float ppu);
  // Black bars outside the viewport and the clear colour inside, within `area`.
  void FillBackground(const SDL_Rect& area, const SDL_Rect& whole, const SDL_Rect& vp,
                      Color clearColor);
  // The command's clip in output pixels (the viewport when it has none).
  static SDL_Rect ClipOf(const DrawCommand& c, const SDL_Rect& vp, float cx, float cy, float ppu);
  // Draws `c` within its clip and, when given, `within`.
  void DrawCommandIn(const DrawCommand& c, const SDL_Rect& commandClip, const SDL_Rect* within,
                     float cx, float cy, float ppu);

  void DestroyAll() {
    layer.Drop();
    textures.Clear();
    tintedCopies.Clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    surface = nullptr;
    window = nullptr;
  }
};

namespace {

SDL_Color ToSdl(Color c) {
  return {c.R8(), c.G8(), c.B8(), c.A8()};
}

SDL_BlendMode ToSdl(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

namespace {

// ToSdl four channels at once, with the same clamping and rounding.
inline SDL_Color ToSdl4(const Color& c) {
#if !defined(__SSE2__)
  return ToSdl(c);
#else
  static_assert(sizeof(Color) == 4 * sizeof(float));
  __m128 v = _mm_loadu_ps(&c.r);
  // max(v, 0) puts 0 for a NaN, as the scalar conversion gives for one.
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  __m128i i = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  i = _mm_packus_epi16(_mm_packs_epi32(i, i), i);
  const std::uint32_t bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(i));
  return {static_cast<Uint8>(bytes), static_cast<Uint8>(bytes >> 8),
          static_cast<Uint8>(bytes >> 16), static_cast<Uint8>(bytes >> 24)};
#endif
}

// A plain quad's corners in output pixels.
SDL_FRect PixelFRect(const DrawVertex* v, float cx, float cy, float ppu) {
  const PixelRectF r = PixelRect(v, cx, cy, ppu);
  return {r.x, r.y, r.w, r.h};
}

// The pixels a fill of `dst` covers, truncated as the software renderer truncates them.
SDL_Rect FillRect(const SDL_FRect& dst) {
  return {static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
          std::max(static_cast<int>(dst.h), 1)};
}

}  // namespace

bool SdlRenderer::Impl::CoversWithFill(const DrawCommand& c, const SDL_Rect& area, float cx,
                                       float cy, float ppu) const {
  if (c.texture.id != 0 || c.blend != BlendMode::Alpha || c.clipped || c.indices.size() < 6 ||
      !DrawList::IsPlainQuad(c, 0) || !Target()) {
    return false;
  }
  const DrawVertex* v = &c.vertices[c.indices[0]];
  if (ToSdl(v[0].color).a != 255) return false;
  SDL_Rect r = FillRect(PixelFRect(v, cx, cy, ppu));
  return r.x <= area.x && r.y <= area.y && r.x + r.w >= area.x + area.w &&
         r.y + r.h >= area.y + area.h;
}

SDL_Surface* SdlRenderer::Impl::FindTarget() const {
  // The software renderer draws a window into the window's own surface.
  if (!directWrites) return nullptr;
  SDL_Surface* target = surface ? surface : (window ? SDL_GetWindowSurface(window) : nullptr);
  if (!target || SDL_MUSTLOCK(target) || target->format->BytesPerPixel != 4) return nullptr;
  return target;
}

// NOTE: SDL fills large rects with streaming stores that bypass the cache, so every blend that
// follows reads the frame back from memory; an ordinary fill keeps it in cache and is more
// than a millisecond a frame quicker. The pixels are the same.
bool SdlRenderer::Impl::FillOpaque(const SDL_FRect& dst, SDL_Color col) {
  if (!target) return false;
  SDL_Rect r = FillRect(dst);
  // The clip, and the surface itself: a window surface can lag behind a resize.
  SDL_Rect bounds{0, 0, target->w, target->h}, inClip, at;
  if (!SDL_IntersectRect(&r, &clip, &inClip) || !SDL_IntersectRect(&inClip, &bounds, &at))
    return true;
  FlushSdl();  // what SDL has queued lies under this fill
  Uint32 value = SDL_MapRGBA(target->format, col.r, col.g, col.b, col.a);
  for (int y = at.y; y < at.y + at.h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + at.x;
    std::fill(row, row + at.w, value);
  }
  return true;
}

// NOTE: SDL blends a tinted or additive copy pixel by pixel through a generic loop, some
// sixteen nanoseconds a pixel; the trails behind a volley's balls are thousands of such
// copies a frame. Ours gives the same pixels at a fraction of the cost.
bool SdlRenderer::Impl::BlitTinted(const SDL_Rect& src, const SDL_Rect& at, SDL_Color col) {
  if (!blitter) return false;
  if (!plainBlendMatches && (col.r & col.g & col.b & col.a) == 255) return false;
  const SdlTextureStore::Pixels* pixels = commandPixels;
  SDL_Rect from = src;
  if (at.w != src.w || at.h != src.h) {
    pixels = textures.ScaledPixels(commandTexture, src, at.w, at.h, frame);
    from = {0, 0, at.w, at.h};
  }
  if (!pixels) return false;
  FlushSdl();  // what SDL has queued lies under this copy
  blitter->Copy(*pixels->surface, &pixels->ink, from, {at.x, at.y}, clip, col);
  return true;
}

void SdlRenderer::Impl::Fill(const SDL_Rect& rect, SDL_Color col) {
  SDL_FRect f{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
              static_cast<float>(rect.h)};
  if (FillOpaque(f, col)) return;
  SdlReady();
  SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
  SDL_RenderFillRect(renderer, &rect);
  sdlQueued = true;
}

void SdlRenderer::Impl::DrawRect(const DrawVertex* v, float cx, float cy, float ppu) {
  SDL_FRect dst = PixelFRect(v, cx, cy, ppu);
  SDL_Color col = ToSdl(v[0].color);
  if (commandTexture == 0) {
    // An opaque alpha-blended fill gives the same pixels as a plain one, and the plain
    // filler is a row copy where the blender reads and mixes every pixel.
    SDL_BlendMode mode = blend == SDL_BLENDMODE_BLEND && col.a == 255 ? SDL_BLENDMODE_NONE : blend;
    if (mode == SDL_BLENDMODE_NONE && FillOpaque(dst, col)) return;
    SdlReady();
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer, &dst);
    sdlQueued = true;
    SDL_SetRenderDrawBlendMode(renderer, blend);
    return;
  }
  const SDL_Rect& src = region.Of(v[1].uv, v[3].uv, texW, texH);
  if (src.w <= 0 || src.h <= 0) return;
  CopyRect(src, dst, col);
}

void SdlRenderer::Impl::CopyRect(SDL_Rect src, const SDL_FRect& dst, SDL_Color col) {
  int x0 = Round(dst.x), y0 = Round(dst.y);
  int x1 = Round(dst.x + dst.w), y1 = Round(dst.y + dst.h);
  if (x1 <= x0 || y1 <= y0) return;
  if (Outside(clip, x0, y0, x1, y1)) return;
  SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
  if (BlitTinted(src, at, col)) return;
  SDL_Texture* tex = nullptr;
  if (at.w != src.w || at.h != src.h) {
    if (SDL_Texture* copy = textures.Scaled(renderer, commandTexture, src, at.w, at.h, frame)) {
      tex = copy;
      src = {0, 0, at.w, at.h};
      SDL_SetTextureBlendMode(tex, blend);  // a copy is shared by additive and blended quads
    }
  }
  if (!tex) tex = CommandSdlTexture();
  if (!tex) return;
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SdlReady();
  SDL_RenderCopy(renderer, tex, &src, &at);
  sdlQueued = true;
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

void SdlRenderer::Impl::FlushGeometry() {
  if (indices.empty()) return;
  SDL_Texture* tex = commandTexture != 0 ? CommandSdlTexture() : nullptr;
  if (commandTexture != 0 && !tex) {
    indices.clear();
    return;
  }
  SdlReady();
  SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
  sdlQueued = true;
  indices.clear();
}

// NOTE: a volley's trails are thousands of quads a frame, most a few pixels: everything that
// is the same for all of a command's quads is looked up once, out of this loop.
std::size_t SdlRenderer::Impl::CopyQuads(const DrawCommand& c, std::size_t i, std::size_t end,
                                         float cx, float cy, float ppu) {
  const Blitter& b = *blitter;
  const SDL_Rect area = clip;
  const SdlTextureStore::Pixels* whole = commandPixels;
  const std::uint32_t texture = commandTexture;
  const bool plainOurs = plainBlendMatches;
  const float tw = texW, th = texH;
  RegionCache regions = region;  // kept in registers through the loop
  auto leave = [&](std::size_t at) {
    region = regions;
    return at;
  };
  FlushSdl();                                         // what SDL has queued lies under these copies
  if (area.w <= 0 || area.h <= 0) return leave(end);  // nothing of them shows
#if defined(__SSE2__)
  const __m128 centre = _mm_setr_ps(cx, cy, 0, 0), scale = _mm_set1_ps(ppu);
  const __m128i clipNear = _mm_setr_epi32(area.x, area.y, 0, 0);
  const __m128i clipFar =
      _mm_setr_epi32(area.x + area.w, area.y + area.h, area.x + area.w, area.y + area.h);
  // The region cache's key, as its texture corners (a NaN never matches).
  __m128 lastUv = _mm_setr_ps(regions.u0.x, regions.u0.y, regions.u1.x, regions.u1.y);
#endif
  for (; i < end; i += 6) {
    // A few quads ahead: long particle commands read their vertices from memory.
    if (i + 24 < end) {
      const DrawVertex* ahead = &c.vertices[c.indices[i + 24]];
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 2);
    }
    const DrawVertex* v = &c.vertices[c.indices[i]];
#if defined(__SSE2__)
    const __m128i edges = RoundedEdges4(v, centre, scale);
    const __m128 uv = _mm_setr_ps(v[1].uv.x, v[1].uv.y, v[3].uv.x, v[3].uv.y);
    if (_mm_movemask_ps(_mm_cmpneq_ps(uv, lastUv)) != 0) {
      regions.Of(v[1].uv, v[3].uv, tw, th);
      lastUv = uv;
    }
    const SDL_Rect src = regions.src;
    if (src.w <= 0 || src.h <= 0 || !ShowsIn(edges, clipNear, clipFar)) continue;
    alignas(16) int e[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(e), edges);
    const int x0 = e[0], y0 = e[1], x1 = e[2], y1 = e[3];
#else
    const auto [x0, y0, x1, y1] = RoundedPixels(v, cx, cy, ppu);
    const SDL_Rect src = regions.Of(v[1].uv, v[3].uv, tw, th);
    if (src.w <= 0 || src.h <= 0) continue;
    if (x1 <= x0 || y1 <= y0) continue;
    if (Outside(area, x0, y0, x1, y1)) continue;
#endif
    const SDL_Color col = ToSdl4(v[0].color);
    if (!plainOurs && (col.r & col.g & col.b & col.a) == 255) return leave(i);
    const int w = x1 - x0, h = y1 - y0;
    if (w == src.w && h == src.h) {
      b.Copy(*whole->surface, &whole->ink, src, {x0, y0}, area, col);
      continue;
    }
    const SdlTextureStore::Pixels* scaled = textures.ScaledPixels(texture, src, w, h, frame);
    if (!scaled) return leave(i);  // SDL scales it
    b.Copy(*scaled->surface, &scaled->ink, {0, 0, w, h}, {x0, y0}, area, col);
  }
  return leave(i);
}

void SdlRenderer::Impl::DrawCommandPixels(const DrawCommand& c, float cx, float cy, float ppu) {
  // Vertices in pixels, made only when some triangles go to SDL as geometry: particles and
  // sprites are mostly plain quads.
  bool converted = false;
  indices.clear();
  const std::size_t n = c.indices.size();
  std::size_t i = 0;
  // Triangles up to `end` are queued for SDL, as one batch up to the next plain quad: SDL
  // draws a pair that makes a rect otherwise than the two apart.
  auto queue = [&](std::size_t end) {
    if (i + 2 >= end) return;
    if (!converted) {
      vertices.resize(c.vertices.size());
      for (std::size_t k = 0; k < vertices.size(); ++k) {
        const DrawVertex& v = c.vertices[k];
        vertices[k].position = {cx + v.position.x * ppu, cy - v.position.y * ppu};
        vertices[k].color = ToSdl(v.color);
        vertices[k].tex_coord = {v.uv.x, v.uv.y};
      }
      converted = true;
    }
    for (; i + 2 < end; i += 3)
      for (int k = 0; k < 3; ++k) indices.push_back(c.indices[i + k]);
  };
  DrawList::PlainRuns(c, runs);
  for (const IndexSpan& run : runs) {
    queue(run.begin);
    FlushGeometry();
    i = run.begin;
    while (i < run.end) {
      if (blitter) {
        i = CopyQuads(c, i, run.end, cx, cy, ppu);
        if (i >= run.end) break;
      }
      DrawRect(&c.vertices[c.indices[i]], cx, cy, ppu);
      i += 6;
    }
  }
  queue(n);
  FlushGeometry();
}

SdlRenderer::SdlRenderer(Engine& engine) : Renderer(engine), impl_(std::make_unique<Impl>()) {}

SdlRenderer::~SdlRenderer() {
  impl_->DestroyAll();
  if (impl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderer::CreateWindow(int width, int height, const std::string& title) {
  if (!impl_->videoInit) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("SdlRenderer: cannot start the video system (", SDL_GetError(),
                 "); no display? Run with --headless or set SDL_VIDEODRIVER.");
      return false;
    }
    impl_->videoInit = true;
  }
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE);
  if (!w) {
    Log::Error("SdlRenderer: cannot open a ", width, "x", height, " window: ", SDL_GetError());
    return false;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    Log::Error("SdlRenderer: cannot create a renderer for the window: ", SDL_GetError());
    SDL_DestroyWindow(w);
    return false;
  }
  impl_->DestroyAll();
  impl_->window = w;
  impl_->renderer = r;
  SetOutputSize({static_cast<float>(width), static_cast<float>(height)});
  return true;
}

bool SdlRenderer::CreateOffscreen(int width, int height) {
  // ARGB8888 is the software renderer's own format: its fastest blitters work on it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Log::Error("SdlRenderer: cannot make a ", width, "x", height, " surface: ", SDL_GetError());
    return false;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Log::Error("SdlRenderer: no software renderer: ", SDL_GetError());
    SDL_FreeSurface(s);
    return false;
  }
  impl_->DestroyAll();
  impl_->surface = s;
  impl_->renderer = r;
  SetOutputSize({static_cast<float>(width), static_cast<float>(height)});
  return true;
}

std::size_t SdlRenderer::scaledCopies() const {
  return impl_->textures.CopyCount();
}

void SdlRenderer::SetDirectWrites(bool on) {
  impl_->directWrites = on;
}

std::size_t SdlRenderer::keptCommands() const {
  return impl_->keptCommands;
}

void SdlRenderer::SetRetainedLayer(bool on) {
  impl_->retained = on;
  if (!on) impl_->layer.Drop();
}

bool SdlRenderer::hasWindow() const {
  return impl_->window != nullptr;
}

std::uint32_t SdlRenderer::windowId() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

void SdlRenderer::OnWindowResized(int width, int height) {
  SetOutputSize({static_cast<float>(width), static_cast<float>(height)});
}

TextureRef SdlRenderer::CreateTexture(int width, int height,
                                      const std::vector<std::uint8_t>& rgba) {
  TextureRef ref{impl_->nextId++, width, height};
  bool sized =
      width > 0 && height > 0 &&
      rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (impl_->renderer && sized && !impl_->textures.Create(ref.id, width, height, rgba)) {
    Log::Warning("SdlRenderer: texture ", width, "x", height, " failed: ", SDL_GetError());
  }
  return ref;
}

void SdlRenderer::DestroyTexture(TextureRef texture) {
  impl_->layer.Forget(texture.id);
  if (const SdlTextureStore::Pixels* pixels = impl_->textures.PixelsOf(texture.id))
    impl_->tintedCopies.Forget(pixels->ink.pixels);
  impl_->textures.Destroy(texture.id);
}

void SdlRenderer::Impl::FillBackground(const SDL_Rect& area, const SDL_Rect& whole,
                                       const SDL_Rect& vp, Color clearColor) {
  WantSdlBlend(SDL_BLENDMODE_NONE);
  clip = whole;
  if (vp.x > 0 || vp.y > 0 || vp.w < whole.w || vp.h < whole.h) {
    SDL_Rect bars;
    if (SDL_IntersectRect(&area, &whole, &bars)) Fill(bars, {0, 0, 0, 255});
  }
  SDL_Rect inside;
  if (SDL_IntersectRect(&area, &vp, &inside))
    Fill(inside, {clearColor.R8(), clearColor.G8(), clearColor.B8(), 255});
}

SDL_Rect SdlRenderer::Impl::ClipOf(const DrawCommand& c, const SDL_Rect& vp, float cx, float cy,
                                   float ppu) {
  if (!c.clipped) return vp;
  // World y runs up, pixels run down: the clip's top edge is its max y.
  int x0 = Round(cx + c.clip.x * ppu);
  int x1 = Round(cx + (c.clip.x + c.clip.width) * ppu);
  int y0 = Round(cy - (c.clip.y + c.clip.height) * ppu);
  int y1 = Round(cy - c.clip.y * ppu);
  return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::Impl::DrawCommandIn(const DrawCommand& c, const SDL_Rect& commandClip,
                                      const SDL_Rect* within, float cx, float cy, float ppu) {
  if (c.indices.empty() || commandClip.w <= 0 || commandClip.h <= 0) return;
  SDL_Rect at = commandClip;
  if (within && !SDL_IntersectRect(&commandClip, within, &at)) return;
  commandTexture = c.texture.id;
  commandPixels = nullptr;
  commandSdlTexture = nullptr;
  commandSdlLooked = false;
  blend = ToSdl(c.blend);
  blitter.reset();
  if (c.texture.id != 0) {
    commandPixels = textures.PixelsOf(c.texture.id);
    if (!commandPixels) return;
    texW = static_cast<float>(commandPixels->surface->w);
    texH = static_cast<float>(commandPixels->surface->h);
    region = {};
    if (blitTarget) {
      blitter.emplace(*target, blend, target->format->format == SDL_PIXELFORMAT_RGB888,
                      &tintedCopies);
      plainBlendMatches = TintedBlitMatchesSdl({255, 255, 255, 255}, blend);
    }
  }
  WantSdlClip(at);
  clip = at;
  WantSdlBlend(blend);
  DrawCommandPixels(c, cx, cy, ppu);
}

void SdlRenderer::Impl::PresentRetained(const std::vector<const DrawCommand*>& commands,
                                        const SDL_Rect& whole, const SDL_Rect& vp, Color clearColor,
                                        float cx, float cy, float ppu) {
  const std::size_t n = commands.size();
  clips.resize(n);
  bounds.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    clips[i] = ClipOf(*commands[i], vp, cx, cy, ppu);
    bounds[i] = RetainedLayer::Bounds(*commands[i], clips[i], cx, cy, ppu);
  }
  std::size_t split = layer.Split(commands, bounds);
  keptCommands = split;
  RetainedLayer::Frame frame{
      target,
      target->w,
      target->h,
      target->pitch,
      target->format->format,
      vp,
      SDL_MapRGBA(target->format, clearColor.R8(), clearColor.G8(), clearColor.B8(), 255),
      cx,
      cy,
      ppu};
  const std::vector<SDL_Rect>& damage = layer.Damage(frame, commands, bounds, split);
  FlushSdl();
  bool wholeRedraw = damage.size() == 1 && damage[0].x <= 0 && damage[0].y <= 0 &&
                     damage[0].w >= whole.w && damage[0].h >= whole.h;
  if (!wholeRedraw) layer.RestoreOverdraw(*target);
  layer.ClearOverdraw();
  for (const SDL_Rect& d : damage) {
    FillBackground(d, whole, vp, clearColor);
    for (std::size_t i = 0; i < split; ++i) {
      if (SDL_HasIntersection(&bounds[i], &d))
        DrawCommandIn(*commands[i], clips[i], &d, cx, cy, ppu);
    }
  }
  FlushSdl();
  layer.Keep(frame, commands, bounds, split, damage, *target);
  for (std::size_t i = split; i < n; ++i) {
    DrawCommandIn(*commands[i], clips[i], nullptr, cx, cy, ppu);
    layer.AddOverdraw(bounds[i]);
  }
}

void SdlRenderer::Present(const std::vector<const DrawCommand*>& commands) {
  SDL_Renderer* r = impl_->renderer;
  if (!r) return;
  impl_->DropSdlClip();
  impl_->target = impl_->FindTarget();
  Uint32 format = impl_->target ? impl_->target->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  impl_->blitTarget = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  impl_->sdlQueued = true;  // whatever was queued before this frame
  Rect vp = viewport();
  SDL_Rect vpPixels{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.width),
                    static_cast<int>(vp.height)};
  Vec2 out = outputSize();
  SDL_Rect whole{0, 0, static_cast<int>(out.x), static_cast<int>(out.y)};
  const Camera& camera = engine().Get<Camera>();
  float ppu = camera.pixelsPerUnit();
  float cx = vp.x + vp.width * 0.5f, cy = vp.y + vp.height * 0.5f;
  SDL_Rect targetRect{0, 0, impl_->target ? impl_->target->w : 0,
                      impl_->target ? impl_->target->h : 0};
  if (impl_->retained && impl_->blitTarget && targetRect.w == whole.w && targetRect.h == whole.h) {
    impl_->PresentRetained(commands, whole, vpPixels, clearColor(), cx, cy, ppu);
  } else {
    impl_->layer.Drop();
    impl_->keptCommands = 0;
    // Plain fills: the blend mode left from the last frame must not mix the clear colour in.
    impl_->WantSdlBlend(SDL_BLENDMODE_NONE);
    impl_->clip = whole;
    if (vpPixels.x > 0 || vpPixels.y > 0 || vpPixels.w < whole.w || vpPixels.h < whole.h) {
      impl_->Fill(whole, {0, 0, 0, 255});
    }
    // A screen background hides the clear colour entirely: then the clear is a wasted pass
    // over every pixel.
    if (commands.empty() || !impl_->CoversWithFill(*commands.front(), vpPixels, cx, cy, ppu)) {
      Color clear = clearColor();
      impl_->Fill(vpPixels, {clear.R8(), clear.G8(), clear.B8(), 255});
    }
    for (const DrawCommand* c : commands)
      impl_->DrawCommandIn(*c, Impl::ClipOf(*c, vpPixels, cx, cy, ppu), nullptr, cx, cy, ppu);
  }
  impl_->DropSdlClip();
  SDL_RenderPresent(r);
  impl_->target = nullptr;
  // Copies not drawn for two seconds go, and the oldest at once when they outgrow their memory.
  const std::int64_t drawn = impl_->frame++;
  if (impl_->frame % 60 == 0 || impl_->textures.OverBudget()) impl_->textures.Trim(drawn, 120);
  impl_->tintedCopies.EndFrame();
}

bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!impl_->renderer) return false;
  if (SDL_GetRendererOutputSize(impl_->renderer, &width, &height) != 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                              width * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  RgbaImage frame;
  if (!ReadPixels(frame.rgba, frame.width, frame.height)) {
    Log::Error("SdlRenderer: no frame to save to ", path.string());
    return false;
  }
  return frame.SavePng(path);
}

}  // namespace engine
