#include "engine/core/component_list.h"

#include "engine/core/component.h"

namespace engine {

void ComponentList::Add(Component* c) {
  c->slots_[slot_] = static_cast<std::uint32_t>(items_.size());
  items_.push_back(c);
}

void ComponentList::Remove(Component* c) {
  std::uint32_t& at = c->slots_[slot_];
  if (at == kNone || at >= items_.size() || items_[at] != c) return;
  items_[at] = nullptr;
  at = kNone;
  ++holes_;
}

bool ComponentList::Contains(const Component* c) const {
  std::uint32_t at = c->slots_[slot_];
  return at != kNone && at < items_.size() && items_[at] == c;
}

void ComponentList::Compact() {
  if (holes_ == 0) return;
  std::size_t out = 0;
  for (Component* c : items_) {
    if (!c) continue;
    c->slots_[slot_] = static_cast<std::uint32_t>(out);
    items_[out++] = c;
  }
  items_.resize(out);
  holes_ = 0;
}

void ComponentList::Clear() {
  items_.clear();
  holes_ = 0;
}

}  // namespace engine
