/*
 * Checks the guards placed around JSON input: a nesting count taken from raw text, a parse that
 * refuses deep documents, and number conversions that return nothing instead of a value out of
 * range.
 */
#include "engine/core/json_limits.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

namespace limits = engine::json_limits;
using nlohmann::json;

TEST(JsonLimitsTest, DepthCountsBracketsOutsideStringsOnly) {
  EXPECT_EQ(limits::NestingDepth("1"), 0);
  // The open brackets at the deepest point are {, [, { and [, hence 4.
  EXPECT_EQ(limits::NestingDepth(R"({"a": [1, {"b": []}]})"), 4);
  EXPECT_EQ(limits::NestingDepth(R"({"a": "[[[[{{{{"})"), 1);
  EXPECT_EQ(limits::NestingDepth(R"(["\"[[[", [2]])"), 2);  // an escaped quote keeps the string
  EXPECT_EQ(limits::NestingDepth("]]]]["), 1);              // not JSON, still no underflow

  std::string error;
  // The limit is inclusive: 64 levels parse and 65 do not.
  EXPECT_TRUE(limits::Parse(std::string(64, '[') + std::string(64, ']'), error));
  EXPECT_FALSE(limits::Parse(std::string(65, '[') + std::string(65, ']'), error));
  EXPECT_EQ(error, "nested deeper than 64 levels");
  EXPECT_FALSE(limits::Parse("{ broken", error));
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

TEST(JsonLimitsTest, IntegerConversionsAreCheckedNeverUndefined) {
  // A whole number written as 5.0 is accepted. 1e8 would fit an int but lies outside the range of
  // -1000 to 1000 passed below, and strings and booleans are not converted.
  struct Case {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"5", 5},
      {"5.0", 5},
      {"-3", -3},
      {"2.5", std::nullopt},
      {"1e39", std::nullopt},
      {"1e8", std::nullopt},
      {"-2147483649", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(limits::CheckedInt(json::parse(c.text), -1000, 1000), c.expected);
  }
  EXPECT_EQ(limits::BoundedFloat(json::parse("1e39"), 1e6f), std::nullopt);
  EXPECT_EQ(limits::BoundedFloat(json::parse("-12.5"), 1e6f), -12.5f);
  // The result is the path to the offending number: 2e7 exceeds 1e6.
  EXPECT_EQ(limits::FirstNumberOutside(json::parse(R"({"a": [1, {"b": 2e7}]})"), 1e6), "a[1].b");
  EXPECT_EQ(limits::FirstNumberOutside(json::parse(R"({"a": [1, 2]})"), 1e6), std::nullopt);
}

}  // namespace
