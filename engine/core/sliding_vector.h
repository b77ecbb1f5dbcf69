#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// A vector whose first elements can be dropped without moving the others: what is kept
// slides along one block, and moves back to the block's start only when an element added at
// the end finds no room left behind it. A queue that drops as many at the front as it adds at
// the back (a trail's particles, oldest first) thus moves its elements once every so many
// rounds instead of every round. For trivially copyable elements only.
template <class T>
class SlidingVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  std::size_t size() const { return items_.size() - first_; }
  bool empty() const { return items_.size() == first_; }
  T* data() { return items_.data() + first_; }
  const T* data() const { return items_.data() + first_; }
  T* begin() { return data(); }
  T* end() { return items_.data() + items_.size(); }
  const T* begin() const { return data(); }
  const T* end() const { return items_.data() + items_.size(); }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& front() { return *begin(); }
  const T& front() const { return *begin(); }
  T& back() { return end()[-1]; }
  const T& back() const { return end()[-1]; }

  void push_back(const T& item) {
    if (first_ > 0 && items_.size() == items_.capacity()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    items_.push_back(item);
  }
  // Drops the first `count` elements (at most size()); the others stay where they are.
  void DropFront(std::size_t count) {
    assert(count <= size());
    first_ += count;
    if (first_ == items_.size()) clear();
  }
  // Keeps the first `count` elements (at most size()).
  void Shrink(std::size_t count) {
    assert(count <= size());
    items_.resize(first_ + count);
    if (count == 0) clear();
  }
  void clear() {
    items_.clear();
    first_ = 0;
  }

 private:
  std::vector<T> items_;  // what was dropped, then what is kept
  std::size_t first_ = 0;
};

}  // namespace engine
