/*
 * Splits a row at "|" and turns its columns into typed values in the order the getters are called.
 * Each getter takes its text from Next, which moves the cursor on, and the numeric and truth
 * getters pass it to a parser and report a bad value through Fail. Once an error is stored, Next
 * hands out nothing more, so the first fault is the one the caller sees. The columns are views, so
 * the text behind the line must outlive the row object.
 */
#include "game/data/table_row.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace game {

namespace {

// The casts matter: isspace is undefined for negative char values, which bytes of UTF-8 text can
// be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Empty parts are kept: "1,2," gives "1", "2" and "", and an empty input gives one empty part
// rather than none.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// Shows a value in a message with its control characters visible.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

// Lowers only `a`, so `b` must be passed in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

TableRow::TableRow(std::string_view line) : columns_(Split(line, '|')) {}

bool TableRow::ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  // from_chars accepts "-" but not "+", so one plus is removed by hand. "+-5" has to be refused
  // here, or the rest would parse as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return false;
  }
  if (text.empty() || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Requiring the parse to end at the end of the text refuses "12x"; a number too large for int
  // fails through `ec`.
  return ec == std::errc() && end == text.data() + text.size();
}

bool TableRow::ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return false;
  }
  if (text.empty() || text.front() == '+') return false;
  // The fixed format leaves the exponent of "1e5" unread, so the end check refuses it. from_chars
  // also understands "inf" and "nan", hence the isfinite test.
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool TableRow::ParseBool(std::string_view text, bool& out) {
  text = Trim(text);
  if (EqualsNoCase(text, "true")) return out = true, true;
  if (EqualsNoCase(text, "false")) return out = false, true;
  return false;
}

void TableRow::Fail(std::string_view column, std::string message) {
  if (!error_.empty()) return;
  // Next has already moved past the faulty column, so the index of the following column equals
  // this one's number counted from 1.
  errorColumn_ = static_cast<int>(next_);
  error_ = "column '" + std::string(column) + "': " + message;
}

bool TableRow::Next(std::string_view column, std::string_view& out) {
  if (!error_.empty()) return false;
  if (next_ >= columns_.size()) {
    // Keeps the numbering in Fail right for a column that is not there: in a row of 5 columns the
    // sixth read moves next_ from 5 to 6, and column 6 is reported.
    ++next_;
    Fail(column, "missing (the row has only " + std::to_string(columns_.size()) + " columns)");
    return false;
  }
  out = columns_[next_++];
  return true;
}

int TableRow::Int(std::string_view column) {
  std::string_view text;
  int value = 0;
  if (Next(column, text) && !ParseInt(text, value)) {
    Fail(column, "not a whole number: " + Quote(text));
    // A failed parse may have written a partial result, such as 12 from "12x", so the neutral
    // value is put back.
    value = 0;
  }
  return value;
}

float TableRow::Float(std::string_view column) {
  std::string_view text;
  float value = 0;
  if (Next(column, text) && !ParseFloat(text, value)) {
    Fail(column, "not a decimal number: " + Quote(text));
    value = 0;
  }
  return value;
}

bool TableRow::Bool(std::string_view column) {
  std::string_view text;
  bool value = false;
  if (Next(column, text) && !ParseBool(text, value)) {
    Fail(column, "not true or false: " + Quote(text));
    value = false;
  }
  return value;
}

std::string TableRow::Text(std::string_view column) {
  std::string_view text;
  return Next(column, text) ? std::string(text) : std::string();
}

std::vector<int> TableRow::IntList(std::string_view column) {
  std::string_view text;
  std::vector<int> values;
  if (!Next(column, text)) return values;
  // An empty column still yields one empty part, which does not parse, so an empty list is a
  // fault.
  for (std::string_view part : Split(text, ',')) {
    int v = 0;
    if (!ParseInt(part, v)) {
      Fail(column, "element " + Quote(part) + " of " + Quote(text) + " is not a whole number");
      return {};
    }
    values.push_back(v);
  }
  return values;
}

std::vector<float> TableRow::FloatList(std::string_view column) {
  std::string_view text;
  std::vector<float> values;
  if (!Next(column, text)) return values;
  for (std::string_view part : Split(text, ',')) {
    float v = 0;
    if (!ParseFloat(part, v)) {
      Fail(column, "element " + Quote(part) + " of " + Quote(text) + " is not a decimal number");
      // Drops the elements read so far, so a faulty list comes back empty and not cut short.
      return {};
    }
    values.push_back(v);
  }
  return values;
}

}  // namespace game
