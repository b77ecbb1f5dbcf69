#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace engine {

// A seeded uniform generator. One per engine, so a run is repeatable for a given seed.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  // The generator's whole state as text, and back: a generator given the state of another
  // draws the same numbers from then on. SetState leaves the generator as it was and returns
  // false for a text that is not such a state.
  std::string State() const;
  bool SetState(const std::string& state);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
