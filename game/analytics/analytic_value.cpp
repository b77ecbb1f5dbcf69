/*
 * Passes floating-point numbers through their shortest round-trip text, both to widen a float and
 * to write a double.
 */
#include "game/analytics/analytic_value.h"

#include <charconv>

namespace game {

AnalyticValue::AnalyticValue(float v) : value_(double{v}) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  double wide = 0;
  // value_ already holds the plain widening (0.1f as 0.10000000149...) and keeps it if either
  // conversion fails.
  if (ec == std::errc() && std::from_chars(buffer, end, wide).ec == std::errc()) value_ = wide;
}

std::string AnalyticValue::ToText() const {
  if (isInt()) return std::to_string(asInt());
  if (isBool()) return asBool() ? "true" : "false";
  if (isText()) return asText();
  // Shortest text that reads back as the same double.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, asFloat());
  return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace game
