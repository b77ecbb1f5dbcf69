#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {

// A pool of engine objects (game objects or components) owned by the scene.
//
// `factory` makes a new object when the pool is empty; `reset` runs on every object given
// back (hide it, clear its state); `onTake`, if set, runs on every object taken (show it).
// The pool holds handles only: an object destroyed while it waits in the pool is skipped
// and forgotten, never handed out.
template <class T>
class ObjectPool {
  static_assert(std::is_base_of_v<Object, T>, "pooled types are engine objects");

 public:
  using Factory = std::function<T*()>;
  using Step = std::function<void(T&)>;

  ObjectPool() = default;
  ObjectPool(Factory factory, Step reset, Step onTake = {})
      : factory_(std::move(factory)), reset_(std::move(reset)), onTake_(std::move(onTake)) {}

  // A waiting object, or a new one from the factory when none waits. Null only when the
  // factory returns null.
  T* Take() {
    T* object = PopLive();
    if (!object) {
      assert(factory_ && "ObjectPool without a factory");
      object = factory_();
      if (!object) return nullptr;
      ++countAll_;
    }
    if (onTake_) onTake_(*object);
    return object;
  }

  // Runs the reset step and keeps `object` for the next Take. Giving back an object that is
  // already waiting is ignored.
  void Give(T& object) {
    Handle<T> handle(&object);
    for (const Handle<T>& h : free_) {
      if (h == handle) return;
    }
    if (reset_) reset_(object);
    free_.push_back(handle);
  }

  // Makes objects until `count` wait (each gets the reset step).
  void Prewarm(std::size_t count) {
    while (countInactive() < count) {
      T* object = factory_ ? factory_() : nullptr;
      if (!object) return;
      ++countAll_;
      Give(*object);
    }
  }

  // Objects waiting in the pool (destroyed ones not counted).
  std::size_t countInactive() const {
    std::size_t n = 0;
    for (const Handle<T>& h : free_) n += h ? 1 : 0;
    return n;
  }
  // Objects the factory has made over the pool's life.
  std::size_t countAll() const { return countAll_; }
  // Made and not waiting (taken, or destroyed outside the pool).
  std::size_t countActive() const { return countAll_ - countInactive(); }

  // Forgets the waiting objects (they stay in the scene; destroy them separately).
  void Clear() { free_.clear(); }

 private:
  T* PopLive() {
    while (!free_.empty()) {
      Handle<T> h = free_.back();
      free_.pop_back();
      if (T* object = h.Get()) return object;
    }
    return nullptr;
  }

  Factory factory_;
  Step reset_;
  Step onTake_;
  std::vector<Handle<T>> free_;
  std::size_t countAll_ = 0;
};

}  // namespace engine
