#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a stand-in was asked, for tests to see: the latest calls in order, and how many there
// were in all. Only the latest kKept are held (at most twice that between trims), so a long
// run asks nothing of memory however many calls it makes.
class RecentCalls {
 public:
  static constexpr std::size_t kKept = 512;

  void Add(std::string call) {
    if (calls_.size() >= 2 * kKept)
      calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kKept));
    calls_.push_back(std::move(call));
    ++total_;
  }
  void Clear() { calls_.clear(); }

  // The latest calls, oldest first (all of them while fewer than kKept were made).
  const std::vector<std::string>& latest() const { return calls_; }
  // Every call since the start, trimmed or not.
  std::uint64_t total() const { return total_; }

 private:
  std::vector<std::string> calls_;
  std::uint64_t total_ = 0;
};

}  // namespace engine
