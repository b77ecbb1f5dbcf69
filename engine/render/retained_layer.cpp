#include "engine/render/retained_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// What a changed command in the layer costs per pixel of its bounds (its old and its new
// place are redrawn, with everything of the layer under them), and what any command drawn
// over the layer costs per pixel and per quad (the backend's work for one quad is worth about
// that many blended pixels).
constexpr double kLayerRedrawPerPixel = 6;
constexpr double kOverPerPixel = 1;
constexpr double kOverPerQuad = 150;
// Damage rects merge when their union is not much bigger than the two apart.
constexpr double kMergeSlack = 1.15;
constexpr std::size_t kMaxDamageRects = 48;

double Area(const SDL_Rect& r) {
  return r.w > 0 && r.h > 0 ? static_cast<double>(r.w) * r.h : 0;
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// What SDL_IntersectRect gives, and an empty rect where it finds none (a few of these a
// command, where SDL's is a call into the library).
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  if (Empty(a) || Empty(b)) return {0, 0, 0, 0};
  const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The pixel at or before `v`, and at or after it, within ±1e7 (`v` is not a NaN), without
// the library's floor and ceil: every float there converts to an int exactly.
int FloorPixel(float v) {
  const float c = std::clamp(v, -1e7f, 1e7f);
  const int t = static_cast<int>(c);
  return t - (static_cast<float>(t) > c);
}
int CeilPixel(float v) {
  const float c = std::clamp(v, -1e7f, 1e7f);
  const int t = static_cast<int>(c);
  return t + (static_cast<float>(t) < c);
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

std::uint64_t MixBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; n >= 8; n -= 8, p += 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    h = Mix(h, v);
  }
  std::uint64_t v = 0;
  std::memcpy(&v, p, n);
  return Mix(h, v);
}

// Tells commands apart cheaply: what they draw with, how much, where (the box the draw list
// kept) and their first vertex (colour included); the rest of the vertices is not read.
std::uint64_t Print(const DrawCommand& c) {
  std::uint64_t h = Mix(c.texture.id, static_cast<std::uint64_t>(c.blend) << 1 | c.clipped);
  h = Mix(h, c.vertices.size() << 32 | c.indices.size());
  if (c.clipped) h = MixBytes(h, &c.clip, sizeof c.clip);
  if (c.vertices.empty()) return h;
  const float box[4] = {c.lower.x, c.lower.y, c.upper.x, c.upper.y};
  h = MixBytes(h, box, sizeof box);
  return MixBytes(h, &c.vertices[0], sizeof(DrawVertex));
}

bool SameClip(const DrawCommand& a, const DrawCommand& b) {
  if (a.clipped != b.clipped) return false;
  return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y &&
                        a.clip.width == b.clip.width && a.clip.height == b.clip.height);
}

// Whether two commands write the same pixels over the same target: they are the same, bit
// for bit (a texture id is never given twice, so the same id is the same pixels).
bool Same(const DrawCommand& a, const DrawCommand& b) {
  return a.texture == b.texture && a.blend == b.blend && SameClip(a, b) &&
         a.vertices.size() == b.vertices.size() && a.indices.size() == b.indices.size() &&
         std::memcmp(a.indices.data(), b.indices.data(),
                     a.indices.size() * sizeof(std::uint16_t)) == 0 &&
         std::memcmp(a.vertices.data(), b.vertices.data(),
                     a.vertices.size() * sizeof(DrawVertex)) == 0;
}

// Adds `r` to `rects`, merged with a rect it overlaps when that costs little.
void AddDamage(std::vector<SDL_Rect>& rects, SDL_Rect r) {
  if (Empty(r)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SDL_Rect u = Union(rects[i], r);
      if (Area(u) <= (Area(rects[i]) + Area(r)) * kMergeSlack) {
        r = u;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
  if (rects.size() > kMaxDamageRects) {
    // Too many scattered changes: one rect around them all.
    SDL_Rect all = rects.front();
    for (const SDL_Rect& x : rects) all = Union(all, x);
    rects.assign(1, all);
  }
}

// How this frame's commands line up with last frame's: one by one up to the first that
// differs, then, when commands came or went there, shifted by their number. Each command of
// one frame meets at most one of the other, in order.
struct Alignment {
  std::size_t head = 0;     // commands equal one by one from the start
  std::size_t removed = 0;  // last frame's commands from `head` on that have no match
  std::size_t added = 0;    // this frame's commands from `head` on that have no match
  // The command of last frame that this frame's command `i` meets, if any.
  bool Match(std::size_t i, std::size_t& was) const {
    if (i < head) return (was = i), true;
    if (i < head + added) return false;
    was = i + removed - added;
    return true;
  }
};

template <class Equal>
Alignment Align(std::size_t last, std::size_t now, Equal equal) {
  Alignment a;
  while (a.head < last && a.head < now && equal(a.head, a.head)) ++a.head;
  if (last > now)
    a.removed = last - now;
  else
    a.added = now - last;
  return a;
}

}  // namespace

bool RetainedLayer::Frame::operator==(const Frame& o) const {
  return target == o.target && width == o.width && height == o.height && pitch == o.pitch &&
         format == o.format && viewport.x == o.viewport.x && viewport.y == o.viewport.y &&
         viewport.w == o.viewport.w && viewport.h == o.viewport.h && clear == o.clear &&
         cx == o.cx && cy == o.cy && ppu == o.ppu;
}

SDL_Rect RetainedLayer::Bounds(const DrawCommand& c, const SDL_Rect& clip, float cx, float cy,
                               float ppu) {
  if (c.indices.empty() || c.vertices.empty()) return {0, 0, 0, 0};
  // The draw list kept the box as the vertices came.
  const float x0 = c.lower.x, y0 = c.lower.y, x1 = c.upper.x, y1 = c.upper.y;
  if (c.boundless || !std::isfinite(x0 + x1 + y0 + y1 + ppu)) return clip;  // no telling where
  float px0 = cx + x0 * ppu, px1 = cx + x1 * ppu;
  float py0 = cy - y1 * ppu, py1 = cy - y0 * ppu;
  // Two pixels of margin cover the backend's rounding and truncation of every edge.
  int l = FloorPixel(std::min(px0, px1)) - 2, r = CeilPixel(std::max(px0, px1)) + 2;
  int t = FloorPixel(std::min(py0, py1)) - 2, b = CeilPixel(std::max(py0, py1)) + 2;
  return Intersection({l, t, r - l, b - t}, clip);
}

std::size_t RetainedLayer::Split(const std::vector<const DrawCommand*>& commands,
                                 const std::vector<SDL_Rect>& bounds) {
  const std::size_t n = commands.size();
  prints_.resize(n);
  for (std::size_t i = 0; i < n; ++i) prints_[i] = Print(*commands[i]);
  const Alignment align = Align(lastPrints_.size(), n, [&](std::size_t a, std::size_t b) {
    return lastPrints_[a] == prints_[b];
  });
  double over = 0;
  for (std::size_t i = 0; i < n; ++i)
    over += Area(bounds[i]) * kOverPerPixel + kOverPerQuad * (commands[i]->indices.size() / 6);
  double layer = 0, best = over;
  std::size_t split = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t was = 0;
    bool changed = !align.Match(i, was) || lastPrints_[was] != prints_[i];
    if (changed) layer += Area(bounds[i]) * kLayerRedrawPerPixel;
    over -= Area(bounds[i]) * kOverPerPixel + kOverPerQuad * (commands[i]->indices.size() / 6);
    if (layer + over <= best) {
      best = layer + over;
      split = i + 1;
    }
  }
  lastPrints_.swap(prints_);
  return split;
}

const std::vector<SDL_Rect>& RetainedLayer::Damage(const Frame& frame,
                                                   const std::vector<const DrawCommand*>& commands,
                                                   const std::vector<SDL_Rect>& bounds,
                                                   std::size_t count) {
  head_ = 0;
  std::vector<SDL_Rect>& rects = damage_;  // kept for its buffer
  rects.clear();
  if (!valid_ || !(frame == frame_)) {
    rects.push_back({0, 0, frame.width, frame.height});
    return rects;
  }
  const std::size_t m = keptCount_;
  const Alignment align = Align(
      m, count, [&](std::size_t a, std::size_t b) { return Same(kept_[a].command, *commands[b]); });
  head_ = align.head;
  for (std::size_t i = align.head; i < align.head + align.removed; ++i)
    AddDamage(rects, kept_[i].bounds);
  for (std::size_t i = align.head; i < count; ++i) {
    std::size_t was = 0;
    if (align.Match(i, was) && Same(kept_[was].command, *commands[i])) continue;
    if (align.Match(i, was)) AddDamage(rects, kept_[was].bounds);
    AddDamage(rects, bounds[i]);
  }
  return rects;
}

void RetainedLayer::Keep(const Frame& frame, const std::vector<const DrawCommand*>& commands,
                         const std::vector<SDL_Rect>& bounds, std::size_t count,
                         const std::vector<SDL_Rect>& damage, const SDL_Surface& target) {
  if (!(frame == frame_) || !valid_) {
    pixels_.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
    overdraw_.assign(static_cast<std::size_t>((frame.height + kBandRows - 1) / kBandRows), {0, 0});
    overdrawTop_ = overdrawBottom_ = 0;
  }
  frame_ = frame;
  valid_ = true;
  SDL_Rect whole{0, 0, frame.width, frame.height};
  for (const SDL_Rect& d : damage) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&d, &whole, &r)) continue;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* from =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(target.pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target.pitch);
      std::memcpy(&pixels_[static_cast<std::size_t>(y) * frame.width + r.x], from + r.x,
                  static_cast<std::size_t>(r.w) * 4);
    }
  }
  if (kept_.size() < count) kept_.resize(count);
  // The leading commands Damage found unchanged are kept as they are.
  for (std::size_t i = std::min(head_, keptCount_); i < count; ++i) {
    kept_[i].command = *commands[i];
    kept_[i].bounds = bounds[i];
  }
  keptCount_ = count;
}

void RetainedLayer::ClearOverdraw() {
  for (int band = overdrawTop_; band < overdrawBottom_; ++band) overdraw_[band] = {0, 0};
  overdrawTop_ = overdrawBottom_ = 0;
}

// NOTE: the spans are kept per band of rows, not per row: a frame's trails are hundreds of
// commands each many rows tall. A band's span may take in pixels no command wrote; putting the
// layer's pixels back there changes nothing, as they already hold them.
void RetainedLayer::AddOverdraw(const SDL_Rect& box) {
  if (!valid_) return;
  const SDL_Rect r = Intersection(box, {0, 0, frame_.width, frame_.height});
  if (Empty(r)) return;
  const int top = r.y / kBandRows, bottom = (r.y + r.h - 1) / kBandRows + 1;
  if (overdrawTop_ == overdrawBottom_) {
    overdrawTop_ = top;
    overdrawBottom_ = bottom;
  } else {
    overdrawTop_ = std::min(overdrawTop_, top);
    overdrawBottom_ = std::max(overdrawBottom_, bottom);
  }
  for (int band = top; band < bottom; ++band) {
    auto& span = overdraw_[band];
    if (span.first >= span.second) {
      span = {r.x, r.x + r.w};
    } else {
      span.first = std::min(span.first, r.x);
      span.second = std::max(span.second, r.x + r.w);
    }
  }
}

void RetainedLayer::RestoreOverdraw(SDL_Surface& target) const {
  if (!valid_) return;
  for (int band = overdrawTop_; band < overdrawBottom_; ++band) {
    auto [x0, x1] = overdraw_[band];
    if (x0 >= x1) continue;
    const int last = std::min((band + 1) * kBandRows, frame_.height);
    for (int y = band * kBandRows; y < last; ++y) {
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * target.pitch);
      std::memcpy(to + x0, &pixels_[static_cast<std::size_t>(y) * frame_.width + x0],
                  static_cast<std::size_t>(x1 - x0) * 4);
    }
  }
}

void RetainedLayer::Drop() {
  ClearOverdraw();
  valid_ = false;
  keptCount_ = 0;
  lastPrints_.clear();
}

void RetainedLayer::Forget(std::uint32_t textureId) {
  if (!valid_) return;
  for (std::size_t i = 0; i < keptCount_; ++i) {
    if (kept_[i].command.texture.id == textureId) {
      Drop();
      return;
    }
  }
}

}  // namespace engine
