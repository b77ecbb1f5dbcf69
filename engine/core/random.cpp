/*
 * Draws uniform integers and floats from one 64-bit Mersenne Twister, and turns its state into
 * text and back.
 */
#include "engine/core/random.h"

#include <sstream>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both its bounds, hence the -1; the test above keeps the upper one
  // from falling below the lower.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Drawn from 24 bits so both ends can come out.
  constexpr std::uint64_t kSteps = 1u << 24;
  // The remainder can be 16777216 itself, which makes Range(0, 1) return exactly 1.
  std::uint64_t raw = gen_() % (kSteps + 1);
  return minInclusive + (maxInclusive - minInclusive) * static_cast<float>(raw) / kSteps;
}

std::string Random::State() const {
  std::ostringstream out;
  out << gen_;
  return out.str();
}

bool Random::SetState(const std::string& state) {
  std::istringstream in(state);
  std::mt19937_64 read;
  in >> read;
  if (in.fail()) return false;
  // Nothing may follow the state but spaces.
  in >> std::ws;
  if (!in.eof()) return false;
  gen_ = read;
  return true;
}

}  // namespace engine
