#include "engine/render/sdl_texture_store.h"

namespace engine {

namespace {
constexpr int kMaxCopySide = 1024;
}

bool SdlTextureStore::Create(SDL_Renderer* renderer, std::uint32_t id, int width, int height,
                             const std::vector<std::uint8_t>& rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4,
                    SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  if (!t) {
    SDL_FreeSurface(s);
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  entries_[id] = {t, s};
  return true;
}

SDL_Texture* SdlTextureStore::Get(std::uint32_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.texture;
}

void SdlTextureStore::Destroy(std::uint32_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  SDL_DestroyTexture(it->second.texture);
  SDL_FreeSurface(it->second.pixels);
  entries_.erase(it);
  for (auto c = copies_.begin(); c != copies_.end();) {
    if (std::get<0>(c->first) == id) {
      SDL_DestroyTexture(c->second.texture);
      c = copies_.erase(c);
    } else {
      ++c;
    }
  }
}

SDL_Texture* SdlTextureStore::Scaled(SDL_Renderer* renderer, std::uint32_t id, const SDL_Rect& src,
                                     int w, int h, std::int64_t frame) {
  if (w <= 0 || h <= 0 || w > kMaxCopySide || h > kMaxCopySide) return nullptr;
  CopyKey key{id, src.x, src.y, src.w, src.h, w, h};
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  auto entry = entries_.find(id);
  if (entry == entries_.end()) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scaled) return nullptr;
  SDL_Rect from = src;
  SDL_SoftStretchLinear(entry->second.pixels, &from, scaled, nullptr);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, scaled);
  SDL_FreeSurface(scaled);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  copies_[key] = {t, frame};
  return t;
}

void SdlTextureStore::Trim(std::int64_t frame, std::int64_t keepFrames) {
  for (auto c = copies_.begin(); c != copies_.end();) {
    if (frame - c->second.lastUsed > keepFrames) {
      SDL_DestroyTexture(c->second.texture);
      c = copies_.erase(c);
    } else {
      ++c;
    }
  }
}

void SdlTextureStore::Clear() {
  for (auto& [key, c] : copies_) SDL_DestroyTexture(c.texture);
  copies_.clear();
  for (auto& [id, e] : entries_) {
    SDL_DestroyTexture(e.texture);
    SDL_FreeSurface(e.pixels);
  }
  entries_.clear();
}

}  // namespace engine
