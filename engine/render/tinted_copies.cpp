/*
 * Serves the lookups that miss the recent slots, and ages and trims what is kept. FindOrMake
 * returns a kept copy, notes a first request, or premultiplies the region into a new buffer.
 * EndFrame advances the frame count that lastUsed is measured by and calls Drop to erase copies.
 * The recent slots point into the map, so erasing has to empty them too.
 */
#include "engine/render/tinted_copies.h"

#include <algorithm>
#include <cstring>

#include "engine/render/blend_rows.h"

namespace engine {

const std::uint32_t* TintedCopies::FindOrMake(const SDL_Surface& src, const Key& key,
                                              std::uint64_t mixed, Recent& slot) {
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.lastUsed = frame_;
    slot = {key, &it->second};
    return it->second.texels.get();
  }
  // (Regions are kept in sixteen bits a side.)
  if (src.w > 0xffff || src.h > 0xffff) return nullptr;
  // The low bits of the mix pick the entry. Another request landing there overwrites it, so a copy
  // is made only if the same mix comes back before that.
  std::uint64_t& seen = seen_[mixed & (seen_.size() - 1)];
  if (seen != mixed) {
    seen = mixed;
    return nullptr;
  }
  const SDL_Rect from{
      static_cast<std::uint16_t>(key.region), static_cast<std::uint16_t>(key.region >> 16),
      static_cast<std::uint16_t>(key.region >> 32), static_cast<std::uint16_t>(key.region >> 48)};
  const std::size_t bytes = static_cast<std::size_t>(from.w) * static_cast<std::size_t>(from.h) * 4;
  if (bytes > kLargest) return nullptr;
  if (bytes_ + bytes > budget_) {
    full_ = true;
    return nullptr;
  }
  Copy& copy = copies_[key];
  copy.texels.reset(new std::uint32_t[bytes / 4]);
  copy.bytes = bytes;
  copy.lastUsed = frame_;
  SDL_Color tint;
  std::memcpy(&tint, &key.tint, sizeof(tint));
  const blend_rows::Tint t{tint.r, tint.g, tint.b, tint.a, 0xffffffffu, tint.a == 255};
  const std::ptrdiff_t stride = src.pitch / 4;
  blend_rows::Premultiply(static_cast<const std::uint32_t*>(src.pixels) + from.y * stride + from.x,
                          stride, from.w, from.h, t, (key.pixels & 1) != 0, copy.texels.get());
  bytes_ += bytes;
  // Elements of an unordered_map stay in place when it grows, so this pointer holds until the copy
  // is erased.
  slot = {key, &copy};
  return copy.texels.get();
}

void TintedCopies::Drop(bool toHalf) {
  const std::size_t before = copies_.size();
  std::sort(forgotten_.begin(), forgotten_.end());
  std::vector<std::pair<std::int64_t, Key>> byUse;
  for (auto it = copies_.begin(); it != copies_.end();) {
    // A copy last used in frame 5 stays at the look over of frame 8 and goes at that of frame 16,
    // being 11 frames old. The shift takes off the additive bit, so both kinds of a forgotten
    // source go.
    if (frame_ - it->second.lastUsed > kKeepFrames ||
        std::binary_search(forgotten_.begin(), forgotten_.end(), it->first.pixels >> 1)) {
      bytes_ -= it->second.bytes;
      it = copies_.erase(it);
      continue;
    }
    // Copies used in this frame are not candidates, so the total may stay above half the budget.
    if (toHalf && it->second.lastUsed < frame_) byUse.emplace_back(it->second.lastUsed, it->first);
    ++it;
  }
  forgotten_.clear();
  std::sort(byUse.begin(), byUse.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [used, key] : byUse) {
    if (bytes_ <= budget_ / 2) break;
    auto it = copies_.find(key);
    bytes_ -= it->second.bytes;
    copies_.erase(it);
  }
  if (copies_.size() != before) recent_.fill({});
}

void TintedCopies::Forget(std::uint64_t pixels) {
  if (pixels != 0) forgotten_.push_back(pixels);
}

void TintedCopies::EndFrame() {
  // (Looked over every eighth frame: a frame asks for its copies thousands of times, but they
  // are a few hundred.)
  if (full_ || !forgotten_.empty() || frame_ % 8 == 0) {
    Drop(full_);
    full_ = false;
  }
  ++frame_;
}

void TintedCopies::Clear() {
  copies_.clear();
  bytes_ = 0;
  full_ = false;
  forgotten_.clear();
  recent_.fill({});
  seen_.fill(0);
}

}  // namespace engine
