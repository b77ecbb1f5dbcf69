#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// A weak reference to an engine object (id + generation). Reads null once the object is gone,
// so tweens, routines and pools can never touch a destroyed or re-issued object.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  // The object, or null when it is gone (or the handle was never set).
  T* Get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  bool operator==(const Handle& o) const { return id_ == o.id_; }

 private:
  ObjectId id_{};
};

}  // namespace engine
