/*
 * Checks each JSON value's type before converting it, so bad input ends as an error text. The Read
 * overloads share one path: Find looks the key up, the type is tested, and Fail or the assignment
 * follows. After the first error Find returns null, so a caller may read all fields in a row and
 * test ok() once at the end.
 */
#include "game/data/field_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

using nlohmann::json;

bool IsJsonInt(const json& v) {
  // Must come first: is_number_integer is also true for unsigned values, and one above the int64
  // range would wrap, 18446744073709551615 becoming -1.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
  if (!v.is_number_integer()) return false;
  auto n = v.get<std::int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

float FiniteFloat(double value) {
  // Clamping would let NaN through, as it compares false with both bounds.
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<float>::max();
  // Clamped while still a double, because narrowing a value out of float range is undefined.
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

const json* FieldReader::Find(const char* key) {
  if (!ok()) return nullptr;
  auto it = j_.find(key);
  if (it != j_.end()) return &*it;
  if (absent_ == Absent::IsError) error_ = where_ + "\"" + key + "\" is missing";
  return nullptr;
}

void FieldReader::Fail(const char* key, const char* wanted) {
  if (ok()) error_ = where_ + "\"" + key + "\" must be " + wanted;
}

void FieldReader::Read(const char* key, int& out) {
  const json* v = Find(key);
  if (!v) return;
  if (!IsJsonInt(*v)) return Fail(key, "an integer");
  out = v->get<int>();
}

void FieldReader::Read(const char* key, bool& out) {
  const json* v = Find(key);
  if (!v) return;
  if (!v->is_boolean()) return Fail(key, "true or false");
  out = v->get<bool>();
}

void FieldReader::Read(const char* key, float& out) {
  const json* v = Find(key);
  if (!v) return;
  if (!v->is_number()) return Fail(key, "a number");
  out = FiniteFloat(v->get<double>());
}

void FieldReader::Read(const char* key, std::string& out) {
  const json* v = Find(key);
  if (!v) return;
  if (!v->is_string()) return Fail(key, "a text");
  out = v->get<std::string>();
}

void FieldReader::Read(const char* key, LocalDateTime& out) {
  const json* v = Find(key);
  if (!v) return;
  // A value that isn't text takes the same error as a malformed date.
  auto parsed = v->is_string() ? ParseDateTime(v->get<std::string>()) : std::nullopt;
  if (!parsed) return Fail(key, "a date \"YYYY-MM-DD HH:MM:SS\"");
  out = *parsed;
}

void FieldReader::Read(const char* key, std::vector<int>& out) {
  const json* v = Find(key);
  if (!v) return;
  if (!v->is_array()) return Fail(key, "a list of integers");
  // Filled aside, so a bad element halfway leaves `out` as it was.
  std::vector<int> values;
  for (const json& item : *v) {
    if (!IsJsonInt(item)) return Fail(key, "a list of integers");
    values.push_back(item.get<int>());
  }
  out = std::move(values);
}

void FieldReader::Read(const char* key, std::vector<TimerState>& out) {
  const json* v = Find(key);
  if (!v) return;
  if (!v->is_array()) return Fail(key, "a list of timers");
  std::vector<TimerState> timers;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& item = (*v)[i];
    if (!item.is_object()) return Fail(key, "a list of timer objects");
    // Uses the default Absent mode whatever this reader's own is, so a timer lacking a key keeps
    // TimerState's default. Errors start like "timerList[2]: ".
    FieldReader r(item, std::string(key) + "[" + std::to_string(i) + "]: ");
    TimerState timer;
#define BV_READ_TIMER_FIELD(type, name) r.Read(#name, timer.name);
    BV_TIMER_STATE_SAVED_FIELDS(BV_READ_TIMER_FIELD)
#undef BV_READ_TIMER_FIELD
    if (!r.ok()) {
      error_ = r.error();
      return;
    }
    timers.push_back(std::move(timer));
  }
  out = std::move(timers);
}

}  // namespace game
