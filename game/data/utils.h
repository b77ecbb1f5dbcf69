#pragma once

#include <cstdint>
#include <string>

namespace game {

struct Utils {
  // A duration as "HH:MM:SS": whole hours (days count 24 hours each; more than two digits when
  // needed), minutes and seconds, each at least two digits. 3725 → "01:02:05",
  // 90000 → "25:00:00". A negative duration (the last tick of a countdown) reads "00:00:00".
  static std::string sec_to_hms(std::int64_t seconds);
};

}  // namespace game
