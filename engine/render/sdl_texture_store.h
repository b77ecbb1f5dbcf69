#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/tinted_blit.h"

namespace engine {

// The SDL backend's textures, with their pixels kept for pre-scaled copies and for the
// backend's own blitter.
//
// The software renderer blends an unscaled, unmodulated copy several times faster than a
// scaled or tinted one, so quads drawn at a size other than their texture's use a copy of
// the region scaled once (linear filter) to that size. Copies unused for a while are dropped.
class SdlTextureStore {
 public:
  ~SdlTextureStore() { Clear(); }

  // Makes a texture from straight RGBA rows; false when SDL refuses.
  bool Create(std::uint32_t id, int width, int height, const std::vector<std::uint8_t>& rgba);
  void Destroy(std::uint32_t id);
  bool Has(std::uint32_t id) const { return entries_.count(id) != 0; }
  // SDL's texture of `id`, made when SDL first draws it (most textures are only ever copied
  // by the backend's own blitter: a brick's number changes every hit); null when there is no
  // such texture or SDL cannot make it.
  SDL_Texture* Get(SDL_Renderer* renderer, std::uint32_t id);
  // Pixels for the backend's own blitter: ARGB8888, with where each row has ink.
  struct Pixels {
    SDL_Surface* surface = nullptr;
    InkRows ink;
  };
  // The pixels of texture `id`; null when there is no such texture.
  const Pixels* PixelsOf(std::uint32_t id) const;
  // The `src` region of texture `id` scaled to `w` × `h`, made on first use; null when it
  // cannot be made (then draw the original scaled).
  SDL_Texture* Scaled(SDL_Renderer* renderer, std::uint32_t id, const SDL_Rect& src, int w, int h,
                      std::int64_t frame);
  // The pixels of that same copy (`w` × `h`); null when it cannot be made.
  const Pixels* ScaledPixels(std::uint32_t id, const SDL_Rect& src, int w, int h,
                             std::int64_t frame);
  // Drops copies not used since `frame` - `keepFrames`.
  void Trim(std::int64_t frame, std::int64_t keepFrames);
  std::size_t CopyCount() const { return copies_.size(); }
  void Clear();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;  // made on first use by SDL
    Pixels pixels;
  };
  struct Copy {
    Pixels pixels;
    SDL_Texture* texture = nullptr;  // made when SDL first draws the copy
    std::int64_t lastUsed = 0;
  };
  struct CopyKey {
    std::uint32_t id;
    int x, y, w, h;     // the region of the texture
    int width, height;  // scaled to
    bool operator==(const CopyKey&) const = default;
  };
  struct CopyKeyHash {
    std::size_t operator()(const CopyKey& k) const;
  };

  Copy* FindOrMakeCopy(std::uint32_t id, const SDL_Rect& src, int w, int h, std::int64_t frame);
  static void Free(Copy& copy);

  std::unordered_map<std::uint32_t, Entry> entries_;
  std::unordered_map<CopyKey, Copy, CopyKeyHash> copies_;
  // Recent look-ups in front of the map (thousands of particles a frame ask for copies);
  // emptied whenever a copy is dropped.
  struct Recent {
    CopyKey key{};
    Copy* copy = nullptr;
  };
  static constexpr std::size_t kRecentSlots = 256;
  std::array<Recent, kRecentSlots> recent_{};
};

}  // namespace engine
