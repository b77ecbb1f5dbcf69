#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace game {

// One parameter of an analytics event: an int, a float, a bool or a text. Built from exactly
// those types (a string literal is a text, never a bool), so a value keeps its type from the
// send site to the wire.
class AnalyticValue {
 public:
  using Storage = std::variant<std::int64_t, double, bool, std::string>;

  AnalyticValue(int v) : value_(std::int64_t{v}) {}
  AnalyticValue(std::int64_t v) : value_(v) {}
  // A float becomes the double of its shortest text, so 0.1f goes out as 0.1.
  AnalyticValue(float v);
  AnalyticValue(double v) : value_(v) {}
  AnalyticValue(bool v) : value_(v) {}
  AnalyticValue(const char* v) : value_(std::string(v)) {}
  AnalyticValue(std::string v) : value_(std::move(v)) {}

  bool isInt() const { return std::holds_alternative<std::int64_t>(value_); }
  bool isFloat() const { return std::holds_alternative<double>(value_); }
  bool isBool() const { return std::holds_alternative<bool>(value_); }
  bool isText() const { return std::holds_alternative<std::string>(value_); }

  std::int64_t asInt() const { return std::get<std::int64_t>(value_); }
  double asFloat() const { return std::get<double>(value_); }
  bool asBool() const { return std::get<bool>(value_); }
  const std::string& asText() const { return std::get<std::string>(value_); }

  // The value written as text ("7", "0.5", "true", the text itself): what a service that
  // takes only texts receives.
  std::string ToText() const;

  bool operator==(const AnalyticValue&) const = default;
  const Storage& storage() const { return value_; }

 private:
  Storage value_;
};

// An event's parameters, by name.
using AnalyticParams = std::map<std::string, AnalyticValue>;

}  // namespace game
