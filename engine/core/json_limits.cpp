/*
 * Checks JSON text and numbers against limits before the game uses them. Parse measures the
 * nesting with NestingDepth and builds a document only when that passes. The other functions work
 * on parsed values: BoundedFloat and CheckedInt convert one number or return nullopt, and
 * FirstNumberOutside searches a whole tree and returns the path of an offending number.
 */
#include "engine/core/json_limits.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json_limits {

// Counts brackets outside strings without validating the text: [{"a":"]"}] gives 2, as the quoted
// bracket is passed over.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // A stray closing bracket leaves depth at 0 rather than below it, where it would hide later
      // nesting: "]][[" still gives 2.
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, int maxDepth) {
  if (NestingDepth(text) > maxDepth) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::optional<float> BoundedFloat(const nlohmann::json& value, float limit) {
  if (!value.is_number()) return std::nullopt;
  // The range is tested as a double, before narrowing could round the value or overflow; the limit
  // itself is accepted.
  const double v = value.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(limit)) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<int> CheckedInt(const nlohmann::json& value, int lo, int hi) {
  if (value.is_number_integer()) {
    // Signed and unsigned integers both compare safely through the widest signed type once
    // an unsigned one is known to fit.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
      return std::nullopt;
    const std::int64_t v = value.get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
  }
  if (!value.is_number_float()) return std::nullopt;
  const double v = value.get<double>();
  // A float passes only when whole and in range: 3.0 becomes 3, while 3.5 is refused.
  if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

// For {"a":[1,{"b":9}]} and limit 5 the result is "a[1].b". A bare number at the root gives an
// empty path, which differs from nullopt, meaning that every number fits.
std::optional<std::string> FirstNumberOutside(const nlohmann::json& value, double limit) {
  struct Item {
    const nlohmann::json* node;
    std::string path;
  };
  std::vector<Item> stack{{&value, ""}};
  while (!stack.empty()) {
    Item item = std::move(stack.back());
    stack.pop_back();
    const nlohmann::json& j = *item.node;
    if (j.is_number()) {
      const double v = j.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > limit) return item.path;
    } else if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it)
        stack.push_back({&*it, item.path.empty() ? it.key() : item.path + "." + it.key()});
    } else if (j.is_array()) {
      // Pushed from last to first, so the stack hands back the lowest index first.
      for (std::size_t i = j.size(); i-- > 0;)
        stack.push_back({&j[i], item.path + "[" + std::to_string(i) + "]"});
    }
  }
  return std::nullopt;
}

}  // namespace engine::json_limits
