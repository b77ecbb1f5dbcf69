#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/game_datas.h"
#include "game/data/timer_state.h"

namespace game {

// Whether `v` is a JSON integer that fits an int.
bool IsJsonInt(const nlohmann::json& v);

// JSON has no infinity nor NaN (they would be written as null, which no longer reads as a
// number): every float is kept finite, the nearest finite value, with NaN as 0.
float FiniteFloat(double value);

// Reads the fields of one JSON object of a save into typed values, keeping the first error,
// which names the field ("\"coin\" must be an integer"). A key of the wrong type is an error;
// an absent key leaves the value as it was, unless the reader requires every key.
class FieldReader {
 public:
  enum class Absent { KeepsDefault, IsError };

  FieldReader(const nlohmann::json& object, std::string where, Absent absent = Absent::KeepsDefault)
      : j_(object), where_(std::move(where)), absent_(absent) {}

  void Read(const char* key, int& out);
  void Read(const char* key, bool& out);
  void Read(const char* key, float& out);
  void Read(const char* key, std::string& out);
  void Read(const char* key, LocalDateTime& out);
  void Read(const char* key, std::vector<int>& out);
  void Read(const char* key, std::vector<TimerState>& out);

  // Records an error of the caller's own ("a rule the value breaks").
  void Fail(const char* key, const char* wanted);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const nlohmann::json* Find(const char* key);

  const nlohmann::json& j_;
  std::string where_;
  Absent absent_;
  std::string error_;
};

}  // namespace game
