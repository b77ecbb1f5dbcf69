#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sdl_texture_store.h"

namespace engine {

struct SdlRenderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen target
  SDL_Renderer* renderer = nullptr;
  bool videoInit = false;
  SdlTextureStore textures;
  std::int64_t frame = 0;
  std::uint32_t nextId = 1;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // of the command being drawn

  // Draws the command's triangles; axis-aligned quads of one colour take SDL's blitter (far
  // quicker in software than the triangle filler), the rest go as geometry, in order.
  void DrawCommandPixels(const DrawCommand& c, SDL_Texture* tex, float cx, float cy, float ppu);
  void CopyRect(std::uint32_t id, SDL_Texture* tex, SDL_Rect src, const SDL_FRect& dst, SDL_Color col);
  void FlushGeometry(SDL_Texture* tex);
  static bool IsPlainQuad(const DrawCommand& c, std::size_t first);
  void DrawRect(const DrawVertex* v, std::uint32_t id, SDL_Texture* tex, float cx, float cy,
                float ppu);

  SDL_Rect clip{};  // of the command being drawn, in output pixels
  // The surface drawn into, when its pixels can be written directly (four bytes a pixel).
  SDL_Surface* Target() const;
  // Fills `dst` (float pixels, truncated as the software renderer does) within `clip` with
  // an opaque colour, written straight into the target; false when there is no such target.
  bool FillOpaque(const SDL_FRect& dst, SDL_Color col);
  void Fill(const SDL_Rect& rect, SDL_Color col);

  void DestroyAll() {
    textures.Clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    surface = nullptr;
    window = nullptr;
  }
};

namespace {

SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

SDL_BlendMode ToSdl(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

namespace {

bool SameColor(const Color& a, const Color& b) { return a == b; }

}  // namespace

// Six indices naming one quad as DrawList::AddQuad lays it out, axis-aligned on screen and in
// the texture, with one colour.
bool SdlRenderer::Impl::IsPlainQuad(const DrawCommand& c, std::size_t first) {
  const auto& ix = c.indices;
  std::uint16_t b = ix[first];
  if (ix[first + 1] != b + 1 || ix[first + 2] != b + 2 || ix[first + 3] != b ||
      ix[first + 4] != b + 2 || ix[first + 5] != b + 3 || b + 3u >= c.vertices.size()) {
    return false;
  }
  const DrawVertex* v = &c.vertices[b];
  bool axisAligned = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                     v[0].position.y == v[3].position.y && v[1].position.y == v[2].position.y &&
                     v[0].position.x < v[3].position.x && v[0].position.y < v[1].position.y;
  bool uvAligned = v[0].uv.x == v[1].uv.x && v[2].uv.x == v[3].uv.x && v[0].uv.y == v[3].uv.y &&
                   v[1].uv.y == v[2].uv.y && v[0].uv.x <= v[3].uv.x && v[1].uv.y <= v[0].uv.y;
  if (!axisAligned || !uvAligned || !SameColor(v[0].color, v[1].color) ||
      !SameColor(v[0].color, v[2].color) || !SameColor(v[0].color, v[3].color)) {
    return false;
  }
  return true;
}

SDL_Surface* SdlRenderer::Impl::Target() const {
  // The software renderer draws a window into the window's own surface.
  SDL_Surface* target = surface ? surface : (window ? SDL_GetWindowSurface(window) : nullptr);
  if (!target || SDL_MUSTLOCK(target) || target->format->BytesPerPixel != 4) return nullptr;
  return target;
}

// NOTE: SDL fills large rects with streaming stores that bypass the cache, so every blend that
// follows reads the frame back from memory; an ordinary fill keeps it in cache and is more
// than a millisecond a frame quicker. The pixels are the same.
bool SdlRenderer::Impl::FillOpaque(const SDL_FRect& dst, SDL_Color col) {
  SDL_Surface* target = Target();
  if (!target) return false;
  // The rect as the software renderer truncates it.
  SDL_Rect r{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
             std::max(static_cast<int>(dst.h), 1)};
  // The clip, and the surface itself: a window surface can lag behind a resize.
  SDL_Rect bounds{0, 0, target->w, target->h}, inClip, at;
  if (!SDL_IntersectRect(&r, &clip, &inClip) || !SDL_IntersectRect(&inClip, &bounds, &at))
    return true;
  SDL_RenderFlush(renderer);  // what SDL has queued lies under this fill
  Uint32 value = SDL_MapRGBA(target->format, col.r, col.g, col.b, col.a);
  for (int y = at.y; y < at.y + at.h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + at.x;
    std::fill(row, row + at.w, value);
  }
  return true;
}

void SdlRenderer::Impl::Fill(const SDL_Rect& rect, SDL_Color col) {
  SDL_FRect f{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
              static_cast<float>(rect.h)};
  if (FillOpaque(f, col)) return;
  SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
  SDL_RenderFillRect(renderer, &rect);
}

void SdlRenderer::Impl::DrawRect(const DrawVertex* v, std::uint32_t id, SDL_Texture* tex,
                                 float cx, float cy, float ppu) {
  SDL_FRect dst{cx + v[1].position.x * ppu, cy - v[1].position.y * ppu,
                (v[3].position.x - v[1].position.x) * ppu, (v[1].position.y - v[3].position.y) * ppu};
  SDL_Color col = ToSdl(v[0].color);
  if (!tex) {
    // An opaque alpha-blended fill gives the same pixels as a plain one, and the plain
    // filler is a row copy where the blender reads and mixes every pixel.
    SDL_BlendMode mode = blend == SDL_BLENDMODE_BLEND && col.a == 255 ? SDL_BLENDMODE_NONE : blend;
    if (mode == SDL_BLENDMODE_NONE && FillOpaque(dst, col)) return;
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer, &dst);
    SDL_SetRenderDrawBlendMode(renderer, blend);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  int sx0 = static_cast<int>(std::lround(v[1].uv.x * tw)), sy0 = static_cast<int>(std::lround(v[1].uv.y * th));
  int sx1 = static_cast<int>(std::lround(v[3].uv.x * tw)), sy1 = static_cast<int>(std::lround(v[3].uv.y * th));
  if (sx1 <= sx0 || sy1 <= sy0) return;
  CopyRect(id, tex, {sx0, sy0, sx1 - sx0, sy1 - sy0}, dst, col);
}

void SdlRenderer::Impl::CopyRect(std::uint32_t id, SDL_Texture* tex, SDL_Rect src,
                                 const SDL_FRect& dst, SDL_Color col) {
  int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
  int x1 = static_cast<int>(std::lround(dst.x + dst.w)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
  if (at.w != src.w || at.h != src.h) {
    if (SDL_Texture* copy = textures.Scaled(renderer, id, src, at.w, at.h, frame)) {
      tex = copy;
      src = {0, 0, at.w, at.h};
    }
  }
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_RenderCopy(renderer, tex, &src, &at);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

void SdlRenderer::Impl::FlushGeometry(SDL_Texture* tex) {
  if (indices.empty()) return;
  SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
  indices.clear();
}

void SdlRenderer::Impl::DrawCommandPixels(const DrawCommand& c, SDL_Texture* tex, float cx,
                                          float cy, float ppu) {
  vertices.resize(c.vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const DrawVertex& v = c.vertices[i];
    vertices[i].position = {cx + v.position.x * ppu, cy - v.position.y * ppu};
    vertices[i].color = ToSdl(v.color);
    vertices[i].tex_coord = {v.uv.x, v.uv.y};
  }
  indices.clear();
  std::size_t n = c.indices.size();
  for (std::size_t i = 0; i + 2 < n;) {
    if (i + 5 < n && IsPlainQuad(c, i)) {
      FlushGeometry(tex);
      DrawRect(&c.vertices[c.indices[i]], c.texture.id, tex, cx, cy, ppu);
      i += 6;
      continue;
    }
    for (int k = 0; k < 3; ++k) indices.push_back(c.indices[i + k]);
    i += 3;
  }
  FlushGeometry(tex);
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

bool SdlRenderer::hasWindow() const { return impl_->window != nullptr; }

std::uint32_t SdlRenderer::windowId() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

void SdlRenderer::OnWindowResized(int width, int height) {
  SetOutputSize({static_cast<float>(width), static_cast<float>(height)});
}

TextureRef SdlRenderer::CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  TextureRef ref{impl_->nextId++, width, height};
  bool sized = width > 0 && height > 0 &&
               rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (impl_->renderer && sized && !impl_->textures.Create(impl_->renderer, ref.id, width, height, rgba)) {
    Log::Warning("SdlRenderer: texture ", width, "x", height, " failed: ", SDL_GetError());
  }
  return ref;
}

void SdlRenderer::DestroyTexture(TextureRef texture) { impl_->textures.Destroy(texture.id); }

void SdlRenderer::Present(const std::vector<const DrawCommand*>& commands) {
  SDL_Renderer* r = impl_->renderer;
  if (!r) return;
  SDL_RenderSetClipRect(r, nullptr);
  Rect vp = viewport();
  SDL_Rect vpPixels{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.width),
                    static_cast<int>(vp.height)};
  // Plain fills: the blend mode left from the last frame must not mix the clear colour in.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  Vec2 out = outputSize();
  SDL_Rect whole{0, 0, static_cast<int>(out.x), static_cast<int>(out.y)};
  impl_->clip = whole;
  if (vpPixels.x > 0 || vpPixels.y > 0 || vpPixels.w < whole.w || vpPixels.h < whole.h) {
    impl_->Fill(whole, {0, 0, 0, 255});
  }
  Color clear = clearColor();
  impl_->Fill(vpPixels, {clear.R8(), clear.G8(), clear.B8(), 255});

  const Camera& camera = engine().Get<Camera>();
  float ppu = camera.pixelsPerUnit();
  float cx = vp.x + vp.width * 0.5f, cy = vp.y + vp.height * 0.5f;
  for (const DrawCommand* c : commands) {
    if (c->indices.empty()) continue;
    SDL_Texture* tex = nullptr;
    if (c->texture.id != 0) {
      tex = impl_->textures.Get(c->texture.id);
      if (!tex) continue;
      SDL_SetTextureBlendMode(tex, ToSdl(c->blend));
    } else {
      SDL_SetRenderDrawBlendMode(r, ToSdl(c->blend));
    }
    if (c->clipped) {
      // World y runs up, pixels run down: the clip's top edge is its max y.
      int x0 = static_cast<int>(std::lround(cx + c->clip.x * ppu));
      int x1 = static_cast<int>(std::lround(cx + (c->clip.x + c->clip.width) * ppu));
      int y0 = static_cast<int>(std::lround(cy - (c->clip.y + c->clip.height) * ppu));
      int y1 = static_cast<int>(std::lround(cy - c->clip.y * ppu));
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
      SDL_RenderSetClipRect(r, &clip);
      impl_->clip = clip;
    } else {
      SDL_RenderSetClipRect(r, &vpPixels);
      impl_->clip = vpPixels;
    }
    impl_->blend = ToSdl(c->blend);
    SDL_SetRenderDrawBlendMode(r, impl_->blend);
    impl_->DrawCommandPixels(*c, tex, cx, cy, ppu);
  }
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderPresent(r);
  if (++impl_->frame % 60 == 0) impl_->textures.Trim(impl_->frame, 120);
}

bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!impl_->renderer) return false;
  if (SDL_GetRendererOutputSize(impl_->renderer, &width, &height) != 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                              width * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log::Error("SdlRenderer: no frame to save to ", path.string());
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  if (!ok) Log::Error("SdlRenderer: cannot write ", path.string(), ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
