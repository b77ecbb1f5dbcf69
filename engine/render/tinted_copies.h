#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Texels already tinted and premultiplied, kept for the blitter: a copy's texels depend only on
// its source region and its 8-bit tint, and a volley's trail particles come back with the same
// few sizes and tints (they follow the particle's age) thousands of times a frame. A kept copy
// is blended without multiplying a texel.
//
// Copies are found by the number of their source's ink rows (InkRows::pixels), which no other
// pixels are ever given: a texture destroyed, a scaled copy dropped or a texture id given new
// pixels leaves kept copies that nothing finds again. Those go with their source when told
// (Forget), else once unused for a few frames, as every copy does. Their memory stays within a
// budget: past it, copies are blended without keeping them.
class TintedCopies {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{8} << 20;  // bytes
  // Copies larger than this are not kept (bytes).
  static constexpr std::size_t kLargest = std::size_t{1} << 20;
  // Copies not used for this many frames go.
  static constexpr std::int64_t kKeepFrames = 10;

  explicit TintedCopies(std::size_t budget = kDefaultBudget) : budget_(budget) {}

  // The `from` region of `src` (within it, not empty) tinted by `tint` and premultiplied for an
  // additive or a blended copy, `from.w` texels a row, from `src`, whose ink rows are numbered
  // `pixels`. Made the second time it is asked for (a tint that changes each frame, as a
  // fading text's, is not worth keeping); null when not kept.
  const std::uint32_t* Find(const SDL_Surface& src, std::uint64_t pixels, const SDL_Rect& from,
                            SDL_Color tint, bool additive) {
    std::uint32_t bytes;
    static_assert(sizeof(bytes) == sizeof(tint));
    std::memcpy(&bytes, &tint, sizeof(bytes));
    const Key key{pixels * 2 + additive, Region(from), bytes};
    const std::uint64_t mixed = Mix(key);
    Recent& slot = recent_[mixed >> (64 - kRecentBits)];
    if (slot.copy && slot.key == key) {
      slot.copy->lastUsed = frame_;
      return slot.copy->texels.get();
    }
    return FindOrMake(src, key, mixed, slot);
  }

  // The source numbered `pixels` is gone: its copies go at the end of the frame (nothing finds
  // them before).
  void Forget(std::uint64_t pixels);
  // After each frame: copies unused for kKeepFrames and those of forgotten sources go, and once
  // the budget has turned one away, the least recently used down to half of it.
  void EndFrame();
  void Clear();

  std::size_t Count() const { return copies_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Key {
    std::uint64_t pixels;  // the source's number, times two, plus one when additive
    std::uint64_t region;  // x, y, w, h of the region, sixteen bits each
    std::uint32_t tint;    // the SDL_Color's bytes
    bool operator==(const Key&) const = default;
  };
  static std::uint64_t Region(const SDL_Rect& r) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.w)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.h)) << 48;
  }
  static std::uint64_t Mix(const Key& k) {
    return (k.pixels ^ (k.region * 0xff51afd7ed558ccdull) ^ (std::uint64_t{k.tint} << 29)) *
           0x9e3779b97f4a7c15ull;
  }
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return Mix(k) >> 20; }
  };
  struct Copy {
    std::unique_ptr<std::uint32_t[]> texels;
    std::size_t bytes = 0;
    std::int64_t lastUsed = 0;
  };
  struct Recent {
    Key key{};
    Copy* copy = nullptr;
  };
  static constexpr int kRecentBits = 10;
  static constexpr int kSeenBits = 10;

  const std::uint32_t* FindOrMake(const SDL_Surface& src, const Key& key, std::uint64_t mixed,
                                  Recent& slot);
  void Drop(bool toHalf);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::int64_t frame_ = 0;
  bool full_ = false;  // the budget turned a copy away since the last trim
  std::unordered_map<Key, Copy, KeyHash> copies_;
  std::vector<std::uint64_t> forgotten_;  // sources gone since the last look over
  // Recent look-ups in front of the map; emptied whenever a copy goes.
  std::array<Recent, std::size_t{1} << kRecentBits> recent_{};
  // What was asked for once and not made, by its mix.
  std::array<std::uint64_t, std::size_t{1} << kSeenBits> seen_{};
};

}  // namespace engine
