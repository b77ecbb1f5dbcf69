#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components one frame pass calls, in the order they were made. Removing one is O(1)
// (each component remembers its place in every list); the holes close when the list is
// compacted between passes, so a pass never sees its list move under it. A pass skips holes
// like entries that are not live, so they are closed only once they are a good share of the
// list: a frame that removes one component does not move all the others.
//
// Beside each entry the list keeps whether it may be active and enabled (its object active in
// the hierarchy and the component enabled), kept up as either changes, one bit an entry: a
// pass steps from one live entry to the next (NextLive) over the pooled and hidden ones,
// 64 of them a word, without reading the components themselves.
class ComponentList {
 public:
  // Which of a component's places this list keeps.
  enum Slot : std::uint8_t { kStart, kFixedUpdate, kUpdate, kLateUpdate, kSlots };
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit ComponentList(Slot slot) : slot_(slot) {}

  void Add(Component* c);
  void Remove(Component* c);
  // Whether the component's entry may be called; no-op for one not in the list.
  void SetLive(const Component* c, bool live);
  bool Contains(const Component* c) const;
  // Closes the holes left by removals and renumbers the places, once there are enough of them
  // to be worth it (see holes()).
  void Compact();
  // Whether an entry was added live or became live since the last call (clears the mark): a
  // pass that calls each live entry once, such as Start, has nothing to do without.
  bool TakeNewlyLive() {
    const bool was = newlyLive_;
    newlyLive_ = false;
    return was;
  }
  // Forgets every entry without touching the components (they may be gone already).
  void Clear();

  std::size_t size() const { return items_.size(); }
  Component* operator[](std::size_t i) const { return items_[i]; }
  bool live(std::size_t i) const { return (live_[i >> 6] >> (i & 63)) & 1; }
  // The first live entry at or after `from`, or size() when none: read when the pass gets
  // there, so an entry that became live meanwhile is called, and one that stopped is not.
  std::size_t NextLive(std::size_t from) const {
    std::size_t word = from >> 6;
    if (word >= live_.size()) return items_.size();
    std::uint64_t bits = live_[word] & (~std::uint64_t{0} << (from & 63));
    while (bits == 0) {
      if (++word == live_.size()) return items_.size();
      bits = live_[word];
    }
    return (word << 6) + static_cast<std::size_t>(std::countr_zero(bits));
  }
  std::size_t holes() const { return holes_; }

 private:
  Slot slot_;
  std::vector<Component*> items_;
  void SetBit(std::size_t i, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    live_[i >> 6] = on ? live_[i >> 6] | bit : live_[i >> 6] & ~bit;
  }

  std::vector<std::uint64_t> live_;  // bit i for items_[i]; 0 for holes and past the end
  std::size_t holes_ = 0;
  bool newlyLive_ = false;
};

}  // namespace engine
