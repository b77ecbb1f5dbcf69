/*
 * Splits a duration by division and remainder: for 3725, 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and
 * 3725 % 60 = 5.
 */
#include "game/data/utils.h"

#include <cstdio>

namespace game {

std::string Utils::sec_to_hms(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // The largest 64-bit count needs 16 hour digits, 23 bytes with the rest and the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace game
