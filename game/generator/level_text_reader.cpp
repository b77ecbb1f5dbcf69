#include "game/generator/level_text_reader.h"

#include "game/generator/brick_kind.h"

#include <charconv>
#include <cstdint>

namespace game::levelgen {

namespace {

struct Line {
  int number;
  std::string_view text;
};

// Splits at every CR and LF (CR LF counts as one line end for the numbering) and drops
// empty lines, keeping each line's 1-based number in the file for error messages.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    bool end = i == text.size();
    if (!end && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) lines.push_back({number, text.substr(start, i - start)});
    if (end) break;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++number;
    start = i + 1;
  }
  return lines;
}

int LayerType(std::string_view typeLine) {
  if (typeLine == "type=Tile Layer 1") return 1;
  if (typeLine == "type=Tile Layer 2") return 2;
  if (typeLine == "type=Tile Layer 3") return 3;
  return 0;
}

struct Field {
  std::string_view text;
  int column;  // 1-based
};

// Splits a row at commas, keeping empty fields (a trailing comma gives one empty field).
std::vector<Field> SplitFields(std::string_view row) {
  std::vector<Field> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = row.find(',', start);
    std::size_t end = comma == std::string_view::npos ? row.size() : comma;
    fields.push_back({row.substr(start, end - start), static_cast<int>(start) + 1});
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

int Doubled(int value) {
  // Unsigned so that a huge value wraps like a shift instead of overflowing.
  return static_cast<int>(static_cast<std::uint32_t>(value) << 1);
}

class Walk {
 public:
  Walk(int rowCells, int mapType, LevelTextResult& out)
      : rowCells_(rowCells), mapType_(mapType), out_(out) {}

  void Run(const std::vector<Line>& lines) {
    std::size_t i = 0;
    while (i < lines.size() && !out_.error) {
      if (lines[i].text != "[layer]") {
        ++i;
        continue;
      }
      i = Section(lines, i);
    }
  }

 private:
  // Reads the section opened at `open`; returns the index of the line after it.
  std::size_t Section(const std::vector<Line>& lines, std::size_t open) {
    if (open + 1 >= lines.size())
      return Fail(lines[open].number, "\"[layer]\" has no line after it");
    int type = LayerType(lines[open + 1].text);
    if (type == 0) return open + 2;
    if (type > 1 && out_.bricks.empty()) {
      return Fail(lines[open].number,
                  "layer " + std::to_string(type) +
                      " comes before any brick (empty layer 1 or layers out of order)");
    }
    LevelTextLayer layer{type, lines[open].number, {}};
    std::size_t i = open + 3;  // the line after the type line is not looked at
    bool closed = false;
    for (; i < lines.size() && !closed; ++i) {
      std::string_view row = lines[i].text;
      // The next section starting means this layer's rows have run out.
      if (row == "[layer]") break;
      closed = row.back() == '.';
      if (closed) row.remove_suffix(1);
      layer.rows.push_back({lines[i].number, std::string(row)});
    }
    if (!closed) {
      return Fail(layer.line,
                  "layer " + std::to_string(type) + ": rows run out before a row ending in \".\"");
    }
    Apply(layer);
    out_.layers.push_back(std::move(layer));
    return i;
  }

  std::size_t Fail(int line, std::string message) {
    out_.error = LevelTextError{line, std::move(message)};
    return SIZE_MAX;
  }

  void Apply(const LevelTextLayer& layer) {
    if (layer.type == 1) return ReadBricks(layer);
    bool turn = (layer.type == 2) == (mapType_ != 1);
    ReadValues(layer, layer.type == 2, turn);
  }

  void ReadBricks(const LevelTextLayer& layer) {
    for (const LevelTextRow& row : layer.rows) {
      int x = 0;
      for (const Field& f : SplitFields(row.text)) {
        if (!f.text.empty() && f.text != "0") {
          int id = LevelTextReader::ParseInt(f.text).value_or(0);
          if (id != 0) out_.bricks.push_back({id, x, out_.rows, 0, 0, row.line, f.column});
        }
        ++x;
      }
      ++out_.rows;
    }
  }

  // Life or colour layer: the running count of non-empty fields is the cell index, and the
  // bricks take their values in list order.
  void ReadValues(const LevelTextLayer& layer, bool isLife, bool turn) {
    std::size_t current = 0;
    int index = 0;
    for (const LevelTextRow& row : layer.rows) {
      for (const Field& f : SplitFields(row.text)) {
        if (f.text.empty()) continue;
        if (current < out_.bricks.size()) {
          LevelTextBrick& b = out_.bricks[current];
          if (index == b.posX + rowCells_ * b.posY) {
            Assign(b, LevelTextReader::ParseInt(f.text).value_or(0), isLife, turn);
            ++current;
          }
        }
        ++index;
      }
    }
  }

  void Assign(LevelTextBrick& b, int value, bool isLife, bool turn) {
    if (isLife) {
      b.life = HasDoubledLife(b.id) ? Doubled(value) : value;
    } else {
      b.colorType = value;
    }
    if (turn) b.posY = out_.rows - b.posY;
  }

  int rowCells_;
  int mapType_;
  LevelTextResult& out_;
};

}  // namespace

std::optional<int> LevelTextReader::ParseInt(std::string_view field) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!field.empty() && isSpace(field.front())) field.remove_prefix(1);
  while (!field.empty() && isSpace(field.back())) field.remove_suffix(1);
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    if (!field.empty() && field.front() == '-') return std::nullopt;
  }
  if (field.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

LevelTextResult LevelTextReader::Read(std::string_view text) const {
  LevelTextResult out;
  Walk(rowCells_, mapType_, out).Run(SplitLines(text));
  if (out.error) out.bricks.clear();
  return out;
}

}  // namespace game::levelgen
