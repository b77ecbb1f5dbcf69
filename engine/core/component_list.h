#pragma once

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
// the hierarchy and the component enabled), kept up as either changes: a pass reads that byte
// for the pooled and hidden components instead of the components themselves.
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
  bool live(std::size_t i) const { return live_[i] != 0; }
  std::size_t holes() const { return holes_; }

 private:
  Slot slot_;
  std::vector<Component*> items_;
  std::vector<std::uint8_t> live_;  // beside items_; 0 for holes
  std::size_t holes_ = 0;
  bool newlyLive_ = false;
};

}  // namespace engine
