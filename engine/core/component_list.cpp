#include "engine/core/component_list.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

void ComponentList::Add(Component* c) {
  const std::size_t at = items_.size();
  c->slots_[slot_] = static_cast<std::uint32_t>(at);
  items_.push_back(c);
  if ((at & 63) == 0) live_.push_back(0);
  const bool live = c->enabled() && c->gameObject().activeInHierarchy();
  SetBit(at, live);
  newlyLive_ = newlyLive_ || live;
}

void ComponentList::Remove(Component* c) {
  std::uint32_t& at = c->slots_[slot_];
  if (at == kNone || at >= items_.size() || items_[at] != c) return;
  items_[at] = nullptr;
  SetBit(at, false);
  at = kNone;
  ++holes_;
}

void ComponentList::SetLive(const Component* c, bool live) {
  const std::uint32_t at = c->slots_[slot_];
  if (at == kNone || at >= items_.size() || items_[at] != c) return;
  newlyLive_ = newlyLive_ || (live && !this->live(at));
  SetBit(at, live);
}

bool ComponentList::Contains(const Component* c) const {
  std::uint32_t at = c->slots_[slot_];
  return at != kNone && at < items_.size() && items_[at] == c;
}

void ComponentList::Compact() {
  // Closing the holes costs a walk of the whole list; waiting until they are an eighth of it
  // spreads that walk over at least as many removals.
  constexpr std::size_t kFewHoles = 16;
  if (holes_ < kFewHoles || holes_ * 8 < items_.size()) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Component* c = items_[i];
    if (!c) continue;
    c->slots_[slot_] = static_cast<std::uint32_t>(out);
    SetBit(out, live(i));  // out <= i: a bit not read again
    items_[out++] = c;
  }
  items_.resize(out);
  live_.resize((out + 63) / 64);
  if (out & 63) live_.back() &= (std::uint64_t{1} << (out & 63)) - 1;
  holes_ = 0;
}

void ComponentList::Clear() {
  items_.clear();
  live_.clear();
  holes_ = 0;
  newlyLive_ = false;
}

}  // namespace engine
