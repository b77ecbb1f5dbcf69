#pragma once

#include <atomic>
#include <cstddef>

namespace engine {

// A small number for each type of a family (the engine's systems, the bus's record types),
// given on the type's first use and the same for the whole process: tables keyed by type index
// a vector with it instead of hashing the type's name on every look-up. The numbers of a family
// count up from 0 without gaps.
template <class Family>
class TypeSlots {
 public:
  template <class T>
  static std::size_t Of() {
    static const std::size_t slot = next_.fetch_add(1, std::memory_order_relaxed);
    return slot;
  }

 private:
  inline static std::atomic<std::size_t> next_{0};
};

}  // namespace engine
