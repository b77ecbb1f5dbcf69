#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/type_slot.h"

namespace engine {

class Engine;

// The typed synchronous event bus.
//
// Handlers are registered per record type and per owner (any address, usually `this`).
// Send(record) calls every handler of exactly that type before it returns. Delivery is
// re-entrant: a handler may send further records (delivered inside it), and may register or
// unregister handlers — itself included — while a send runs. A handler removed during a send
// is not called after its removal; one added during a send is not called by that send.
// A record with no handler is dropped. Main thread only.
class EventBus : public EngineSystem {
 public:
  EventBus() = default;
  explicit EventBus(Engine&) {}

  // The bus of the current engine.
  static EventBus& Of();

  template <class T>
  void Register(const void* owner, std::function<void(T&)> handler) {
    auto erased = [h = std::move(handler)](void* record) { h(*static_cast<T*>(record)); };
    Add(RecordSlots::Of<T>(), owner, std::move(erased));
  }
  // Removes every handler of type T that `owner` registered.
  template <class T>
  void Unregister(const void* owner) {
    Remove(RecordSlots::Of<T>(), owner);
  }
  // Removes every handler of every type that `owner` registered.
  void UnregisterAll(const void* owner);

  template <class T>
  void Send(T& record) {
    Dispatch(RecordSlots::Of<T>(), &record);
  }
  // Sends a temporary record.
  template <class T>
  void Send(T&& record) {
    T copy = std::move(record);
    Dispatch(RecordSlots::Of<T>(), &copy);
  }

  template <class T>
  std::size_t HandlerCount() const {
    return HandlerCount(RecordSlots::Of<T>());
  }

 private:
  struct Handler {
    const void* owner;
    std::function<void(void*)> call;
    bool removed = false;
  };
  // A handler stays where it is on the heap while its channel sends: removals during a send
  // only flag it, and the channel is swept once no send of it runs.
  struct Channel {
    std::vector<std::unique_ptr<Handler>> handlers;
    int sending = 0;
    bool dirty = false;
  };
  struct RecordFamily;
  using RecordSlots = TypeSlots<RecordFamily>;

  void Add(std::size_t slot, const void* owner, std::function<void(void*)> call);
  void Remove(std::size_t slot, const void* owner);
  void Dispatch(std::size_t slot, void* record);
  std::size_t HandlerCount(std::size_t slot) const;
  static void Sweep(Channel& c);

  std::vector<Channel> channels_;  // by RecordSlots; empty where nothing registered
};

// Registration that unregisters itself when it goes out of scope (RAII token).
class EventSubscription {
 public:
  EventSubscription() = default;
  template <class T>
  static EventSubscription Make(EventBus& bus, std::function<void(T&)> handler) {
    EventSubscription s;
    s.bus_ = &bus;
    s.owner_ = std::make_unique<char>();
    bus.Register<T>(s.owner_.get(), std::move(handler));
    return s;
  }
  EventSubscription(EventSubscription&&) noexcept = default;
  EventSubscription& operator=(EventSubscription&& o) noexcept {
    Release();
    bus_ = o.bus_;
    owner_ = std::move(o.owner_);
    return *this;
  }
  ~EventSubscription() { Release(); }
  void Release() {
    if (bus_ && owner_) bus_->UnregisterAll(owner_.get());
    owner_.reset();
  }

 private:
  EventBus* bus_ = nullptr;
  std::unique_ptr<char> owner_;
};

}  // namespace engine
