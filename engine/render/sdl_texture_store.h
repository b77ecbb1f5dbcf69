#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

// The SDL backend's textures, with their pixels kept for pre-scaled copies.
//
// The software renderer blends an unscaled, unmodulated copy several times faster than a
// scaled or tinted one, so quads drawn at a size other than their texture's use a copy of
// the region scaled once (linear filter) to that size. Copies unused for a while are dropped.
class SdlTextureStore {
 public:
  ~SdlTextureStore() { Clear(); }

  // Makes a texture from straight RGBA rows; false when SDL refuses.
  bool Create(SDL_Renderer* renderer, std::uint32_t id, int width, int height,
              const std::vector<std::uint8_t>& rgba);
  void Destroy(std::uint32_t id);
  bool Has(std::uint32_t id) const { return entries_.count(id) != 0; }
  SDL_Texture* Get(std::uint32_t id) const;
  // The `src` region of texture `id` scaled to `w` × `h`, made on first use; null when it
  // cannot be made (then draw the original scaled).
  SDL_Texture* Scaled(SDL_Renderer* renderer, std::uint32_t id, const SDL_Rect& src, int w, int h,
                      std::int64_t frame);
  // Drops copies not used since `frame` - `keepFrames`.
  void Trim(std::int64_t frame, std::int64_t keepFrames);
  void Clear();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    std::int64_t lastUsed = 0;
  };
  using CopyKey = std::tuple<std::uint32_t, int, int, int, int, int, int>;

  std::unordered_map<std::uint32_t, Entry> entries_;
  std::map<CopyKey, Copy> copies_;
};

}  // namespace engine
