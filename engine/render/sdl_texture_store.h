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
// the region scaled once (linear filter) to that size, kept while it is drawn. Copies unused
// for a while are dropped, and the least recently used ones when they hold more than their
// budget of memory.
class SdlTextureStore {
 public:
  static constexpr std::size_t kDefaultCopyBudget = std::size_t{64} << 20;  // bytes
  explicit SdlTextureStore(std::size_t copyBudget = kDefaultCopyBudget) : copyBudget_(copyBudget) {}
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
                             std::int64_t frame) {
    // Thousands of particles a frame ask for their copies: most find them in front of the map.
    Recent& slot = recent_[RecentSlot(id, w, h)];
    if (slot.copy && slot.key.id == id && slot.key.width == w && slot.key.height == h &&
        slot.key.x == src.x && slot.key.y == src.y && slot.key.w == src.w && slot.key.h == src.h) {
      slot.copy->lastUsed = frame;
      return &slot.copy->pixels;
    }
    Copy* copy = FindOrMakeCopy(id, src, w, h, frame);
    return copy ? &copy->pixels : nullptr;
  }
  // After drawing `frame`: drops copies not used since `frame` - `keepFrames`, then, while the
  // copies hold more than their budget, those used longest ago (never one `frame` used).
  void Trim(std::int64_t frame, std::int64_t keepFrames);
  std::size_t CopyCount() const { return copies_.size(); }
  // The bytes of pixels the copies hold, and whether that is over their budget.
  std::size_t CopyBytes() const { return copyBytes_; }
  bool OverBudget() const { return copyBytes_ > copyBudget_; }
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
  void Free(Copy& copy);

  std::size_t copyBudget_;
  std::size_t copyBytes_ = 0;

  std::unordered_map<std::uint32_t, Entry> entries_;
  std::unordered_map<CopyKey, Copy, CopyKeyHash> copies_;
  // Recent look-ups in front of the map (thousands of particles a frame ask for copies);
  // emptied whenever a copy is dropped.
  struct Recent {
    CopyKey key{};
    Copy* copy = nullptr;
  };
  static constexpr std::size_t kRecentSlots = 512;
  static std::size_t RecentSlot(std::uint32_t id, int w, int h) {
    return (id * 131u + static_cast<unsigned>(w) * 37u + static_cast<unsigned>(h)) % kRecentSlots;
  }
  std::array<Recent, kRecentSlots> recent_{};
};

}  // namespace engine
