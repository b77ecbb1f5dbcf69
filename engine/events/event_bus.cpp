#include "engine/events/event_bus.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

EventBus& EventBus::Of() {
  return Engine::Current().Get<EventBus>();
}

void EventBus::Add(std::type_index type, const void* owner, std::function<void(void*)> call) {
  Channel& c = channels_[type];
  c.handlers.push_back(std::make_shared<Handler>(Handler{owner, std::move(call), false}));
}

void EventBus::Remove(std::type_index type, const void* owner) {
  auto it = channels_.find(type);
  if (it == channels_.end()) return;
  Channel& c = it->second;
  for (auto& h : c.handlers) {
    if (h->owner == owner) {
      h->removed = true;
      c.dirty = true;
    }
  }
  if (c.sending == 0) Sweep(c);
}

void EventBus::UnregisterAll(const void* owner) {
  for (auto& [type, c] : channels_) {
    for (auto& h : c.handlers) {
      if (h->owner == owner) {
        h->removed = true;
        c.dirty = true;
      }
    }
    if (c.sending == 0) Sweep(c);
  }
}

void EventBus::Sweep(Channel& c) {
  if (!c.dirty) return;
  c.handlers.erase(std::remove_if(c.handlers.begin(), c.handlers.end(),
                                  [](const std::shared_ptr<Handler>& h) { return h->removed; }),
                   c.handlers.end());
  c.dirty = false;
}

void EventBus::Dispatch(std::type_index type, void* record) {
  auto it = channels_.find(type);
  if (it == channels_.end()) return;
  // NOTE: handlers may add channels (rehashing the map), so re-find the channel after each
  // call; the handler list only grows or gets flags while sending, never shrinks.
  std::size_t n = it->second.handlers.size();
  it->second.sending++;
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<Handler> h = channels_[type].handlers[i];  // kept alive during its call
    if (!h->removed) h->call(record);
  }
  Channel& c = channels_[type];
  if (--c.sending == 0) Sweep(c);
}

std::size_t EventBus::HandlerCount(std::type_index type) const {
  auto it = channels_.find(type);
  if (it == channels_.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(it->second.handlers.begin(), it->second.handlers.end(),
                    [](const std::shared_ptr<Handler>& h) { return !h->removed; }));
}

}  // namespace engine
