#include "engine/events/event_bus.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

EventBus& EventBus::Of() {
  return Engine::Current().Get<EventBus>();
}

void EventBus::Add(std::size_t slot, const void* owner, std::function<void(void*)> call) {
  if (slot >= channels_.size()) channels_.resize(slot + 1);
  channels_[slot].handlers.push_back(
      std::make_unique<Handler>(Handler{owner, std::move(call), false}));
}

void EventBus::Remove(std::size_t slot, const void* owner) {
  if (slot >= channels_.size()) return;
  Channel& c = channels_[slot];
  for (auto& h : c.handlers) {
    if (h->owner == owner) {
      h->removed = true;
      c.dirty = true;
    }
  }
  if (c.sending == 0) Sweep(c);
}

void EventBus::UnregisterAll(const void* owner) {
  for (Channel& c : channels_) {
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
                                  [](const std::unique_ptr<Handler>& h) { return h->removed; }),
                   c.handlers.end());
  c.dirty = false;
}

void EventBus::Dispatch(std::size_t slot, void* record) {
  if (slot >= channels_.size() || channels_[slot].handlers.empty()) return;
  // NOTE: handlers may register for new record types (growing channels_) or add handlers here
  // (growing this list), so the channel is looked up again after each call; the handlers
  // themselves stay put until the sweep after the last send of this channel.
  const std::size_t n = channels_[slot].handlers.size();
  channels_[slot].sending++;
  for (std::size_t i = 0; i < n; ++i) {
    Handler* h = channels_[slot].handlers[i].get();
    if (!h->removed) h->call(record);
  }
  Channel& c = channels_[slot];
  if (--c.sending == 0) Sweep(c);
}

std::size_t EventBus::HandlerCount(std::size_t slot) const {
  if (slot >= channels_.size()) return 0;
  const auto& handlers = channels_[slot].handlers;
  return static_cast<std::size_t>(
      std::count_if(handlers.begin(), handlers.end(),
                    [](const std::unique_ptr<Handler>& h) { return !h->removed; }));
}

}  // namespace engine
