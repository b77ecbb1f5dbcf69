#include "engine/core/random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Drawn from 24 bits so both ends can come out.
  constexpr std::uint64_t kSteps = 1u << 24;
  std::uint64_t raw = gen_() % (kSteps + 1);
  return minInclusive + (maxInclusive - minInclusive) * static_cast<float>(raw) / kSteps;
}

}  // namespace engine
