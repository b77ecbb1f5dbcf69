#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Bounds every JSON reader of the engine and the game applies to what it is given: layouts,
// effects, art, the save record and the remote settings all come from files or peers we do
// not control, and a document nested thousands deep overflows the stack of any recursive walk
// (ours, and the library's own serialiser).
namespace json_limits {

// Deeper than any file we write (the deepest layout nests 15 levels).
inline constexpr int kMaxDepth = 64;

// The deepest nesting of arrays and objects in `text` (strings are skipped, escapes honoured);
// a scan, so it holds on texts that are not JSON at all.
int NestingDepth(std::string_view text);

// Parses `text` as JSON when it nests no deeper than `maxDepth`. On failure returns nothing
// and sets `error` to one line ("nested deeper than 64 levels", or the parser's message).
// Never throws.
std::optional<nlohmann::json> Parse(std::string_view text, std::string& error,
                                    int maxDepth = kMaxDepth);

// A JSON number as a float when it is one and lies within [-limit, limit] (so never an
// infinity or a NaN after the narrowing); nothing otherwise.
std::optional<float> BoundedFloat(const nlohmann::json& value, float limit);

// A JSON number as an int when it is a whole number within [lo, hi]; nothing otherwise
// (a fraction, a value out of range, or no number at all: no conversion is undefined).
std::optional<int> CheckedInt(const nlohmann::json& value, int lo, int hi);

// The first number under `value` (any depth) that is not within [-limit, limit], as a path
// below it ("points[3][0]"); nothing when every number is. Walks with a stack of its own.
std::optional<std::string> FirstNumberOutside(const nlohmann::json& value, double limit);

}  // namespace json_limits

}  // namespace engine
