/*
 * Keeps every texture as an ARGB8888 surface with its ink rows and builds SDL textures from those
 * surfaces only when asked. Create fills `entries_`; Scaled and the header's ScaledPixels both go
 * through FindOrMakeCopy, which looks in `recent_`, then `copies_`, and only then stretches the
 * entry's surface. `recent_` holds raw pointers into `copies_`, so whatever erases a copy has to
 * empty it too. `copyBytes_` rises when a copy is made and falls in Free, and Trim, called after a
 * frame is drawn, uses it to hold the budget.
 */
#include "engine/render/sdl_texture_store.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {
// A copy at this limit takes 1024 * 1024 * 4 bytes, 4 MiB, so sixteen of them fill the default
// budget.
constexpr int kMaxCopySide = 1024;
}

std::size_t SdlTextureStore::CopyKeyHash::operator()(const CopyKey& k) const {
  std::size_t h = k.id;
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
    h = h * 0x100000001b3ull ^ static_cast<std::uint32_t>(v);
  // Folds the high bits down, since a table may pick its bucket from the low ones.
  return h ^ (h >> 29);
}

bool SdlTextureStore::Create(std::uint32_t id, int width, int height,
                             const std::vector<std::uint8_t>& rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  // RGBA bytes to ARGB words: red and blue change places (SDL's converter takes a generic
  // path for it, several times slower; a brick's number is a new texture at every hit).
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, from + x * 4, 4);  // r, g, b, a in memory
      // Bytes 11 22 33 44 load as 0x44332211; alpha and green stay, red and blue swap, giving
      // 0x44112233.
      to[x] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
    }
  }
#else
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4,
                    SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
#endif
  // Reached only once the new surface exists, so a refused Create leaves an earlier texture of
  // this id as it was.
  Entry& e = entries_[id];
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.pixels.surface) SDL_FreeSurface(e.pixels.surface);
  e = {nullptr, {s, InkRows::Of(*s)}};
  return true;
}

SDL_Texture* SdlTextureStore::Get(SDL_Renderer* renderer, std::uint32_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (!e.texture && renderer) {
    e.texture = SDL_CreateTextureFromSurface(renderer, e.pixels.surface);
    // The entry keeps its null texture, so the next Get tries again.
    if (!e.texture) {
      Log::Warning("SdlRenderer: texture ", e.pixels.surface->w, "x", e.pixels.surface->h,
                   " failed: ", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  return e.texture;
}

const SdlTextureStore::Pixels* SdlTextureStore::PixelsOf(std::uint32_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second.pixels;
}

// Subtracts the same w * h * 4 that FindOrMakeCopy added, whatever the surface's pitch. The reset
// at the end makes a second Free of the same copy harmless to the count. The caller still has to
// erase the map node.
void SdlTextureStore::Free(Copy& copy) {
  if (copy.pixels.surface)
    copyBytes_ -= static_cast<std::size_t>(copy.pixels.surface->w) * copy.pixels.surface->h * 4;
  if (copy.texture) SDL_DestroyTexture(copy.texture);
  SDL_FreeSurface(copy.pixels.surface);
  copy = {};
}

void SdlTextureStore::Destroy(std::uint32_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  SDL_FreeSurface(it->second.pixels.surface);
  entries_.erase(it);
  // Slots may point at the copies erased below.
  recent_.fill({});
  for (auto c = copies_.begin(); c != copies_.end();) {
    if (c->first.id == id) {
      Free(c->second);
      c = copies_.erase(c);
    } else {
      ++c;
    }
  }
}

SdlTextureStore::Copy* SdlTextureStore::FindOrMakeCopy(std::uint32_t id, const SDL_Rect& src, int w,
                                                       int h, std::int64_t frame) {
  if (w <= 0 || h <= 0 || w > kMaxCopySide || h > kMaxCopySide) return nullptr;
  CopyKey key{id, src.x, src.y, src.w, src.h, w, h};
  Recent& slot = recent_[RecentSlot(id, w, h)];
  // The slot number leaves out the source region, so two regions of one texture at one size share
  // a slot and the whole key must be compared.
  if (slot.copy && slot.key == key) {
    slot.copy->lastUsed = frame;
    return slot.copy;
  }
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.lastUsed = frame;
    // An unordered_map does not move its elements when it grows, so this pointer holds until the
    // copy is erased.
    slot = {key, &it->second};
    return &it->second;
  }
  auto entry = entries_.find(id);
  if (entry == entries_.end()) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scaled) return nullptr;
  SDL_Rect from = src;
  if (SDL_SoftStretchLinear(entry->second.pixels.surface, &from, scaled, nullptr) != 0) {
    SDL_FreeSurface(scaled);
    return nullptr;
  }
  Copy& copy = copies_[key];
  copy = {{scaled, InkRows::Of(*scaled)}, nullptr, frame};
  // Counted only after the stretch has succeeded; the failures above leave both the map and the
  // count untouched.
  copyBytes_ += static_cast<std::size_t>(w) * h * 4;
  slot = {key, &copy};
  return &copy;
}

SDL_Texture* SdlTextureStore::Scaled(SDL_Renderer* renderer, std::uint32_t id, const SDL_Rect& src,
                                     int w, int h, std::int64_t frame) {
  Copy* copy = FindOrMakeCopy(id, src, w, h, frame);
  if (!copy) return nullptr;
  if (!copy->texture) {
    copy->texture = SDL_CreateTextureFromSurface(renderer, copy->pixels.surface);
    // The copy stays with its pixels, so ScaledPixels can still use it and a later call retries
    // only the texture.
    if (!copy->texture) return nullptr;
    SDL_SetTextureBlendMode(copy->texture, SDL_BLENDMODE_BLEND);
  }
  return copy->texture;
}

void SdlTextureStore::Trim(std::int64_t frame, std::int64_t keepFrames) {
  recent_.fill({});
  for (auto c = copies_.begin(); c != copies_.end();) {
    // With `frame` 100 and `keepFrames` 60, a copy last used in frame 40 stays and one from frame
    // 39 goes.
    if (frame - c->second.lastUsed > keepFrames) {
      Free(c->second);
      c = copies_.erase(c);
    } else {
      ++c;
    }
  }
  if (!OverBudget()) return;
  std::vector<std::pair<std::int64_t, CopyKey>> byUse;
  byUse.reserve(copies_.size());
  for (const auto& [key, c] : copies_) {
    // Keys are stored by value, so they outlive the erasing below. Copies used in this frame are
    // left out, even if that keeps the total over budget.
    if (c.lastUsed < frame) byUse.emplace_back(c.lastUsed, key);
  }
  std::sort(byUse.begin(), byUse.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [used, key] : byUse) {
    if (!OverBudget()) break;
    auto c = copies_.find(key);
    Free(c->second);
    copies_.erase(c);
  }
}

// Also the destructor's work. SDL_DestroyRenderer frees its renderer's textures itself, so this
// must run before it.
void SdlTextureStore::Clear() {
  for (auto& [key, c] : copies_) Free(c);
  copies_.clear();
  copyBytes_ = 0;
  recent_.fill({});
  for (auto& [id, e] : entries_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    SDL_FreeSurface(e.pixels.surface);
  }
  entries_.clear();
}

}  // namespace engine
