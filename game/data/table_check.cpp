/*
 * Loads the game's template tables from their text files and collects every problem found as a
 * list, without stopping at the first. CheckTables loads the tables into one Tables object, then
 * runs checks that compare rows across tables, such as chest rewards against items or skins
 * against language keys. They share one Checker, which gathers the layout, parsing and content
 * problems in the order found. Loading must be complete before the checks, because a table still
 * empty would look as if its rows were missing.
 */
#include "game/data/table_check.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "game/data/g_enum_award.h"
#include "game/data/g_language.h"
#include "game/data/table_reader.h"
#include "game/data/template_records.h"
#include "game/data/text_format.h"
#include "game/generator/brick_kind.h"

namespace game {

namespace {

// One table as the checker holds it: the rows and the file row of each.
template <class T>
struct Checked {
  // The name shown in problems; the file that Load opens also has the ending ".txt".
  std::string file = std::string("Template/") + T::kName;
  TemplateTable<T> table;
  std::vector<int> rows;
  // Gives -1, the mark for "no particular row", when the reader recorded no file row for this
  // record.
  int RowOf(std::size_t i) const { return i < rows.size() ? rows[i] : -1; }
};

class Checker {
 public:
  explicit Checker(std::filesystem::path dir) : dir_(std::move(dir)) {}

  template <class T>
  void Load(Checked<T>& t) {
    // Binary mode keeps CR LF as it is in the file; text mode could turn it into LF on Windows,
    // and CheckLayout would then report good rows.
    std::ifstream in(dir_ / (std::string(T::kName) + ".txt"), std::ios::binary);
    // A missing file leaves the table empty, and the later checks still run, so one missing item
    // table also brings a problem for each chest reward.
    if (!in) return Add(t.file, -1, 0, "the table file is missing");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    CheckLayout(t.file, text);
    TableReader::Read(t.file, text, t.table, nullptr, &problems_, &t.rows);
  }

  void Add(const std::string& file, int row, int column, std::string message) {
    problems_.push_back(TableProblem{file, row, column, std::move(message)});
  }
  // Moves the list out, so it is called once, after the last check.
  std::vector<TableProblem> Take() { return std::move(problems_); }

 private:
  // Rows count from 0 and are ended by LF. In "a\nb\r\n" the first LF follows "a", so row 0 is
  // reported, row 1 passes, and the count ends at 2.
  void CheckLayout(const std::string& file, const std::string& text) {
    if (!text.ends_with("\r\n")) {
      Add(file, -1, 0, "does not end with CR LF: its last row loses its last character");
    }
    int row = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n') continue;
      // The test for i == 0 comes first so that a file starting with LF does not read before the
      // text.
      if (i == 0 || text[i - 1] != '\r') {
        Add(file, row, 0, "line ends with LF alone: rows must end with CR LF");
      }
      ++row;
    }
    if (row < TableReader::kDataLine) Add(file, -1, 0, "fewer than three header rows");
  }

  std::filesystem::path dir_;
  std::vector<TableProblem> problems_;
};

struct Tables {
  Checked<BannerTemplate> banner;
  Checked<InterstitialTemplate> interstitial;
  Checked<RewardTemplate> reward;
  Checked<AttributionTemplate> attribution;
  Checked<EfxTemplate> efx;
  Checked<BallTemplate> ball;
  Checked<ItemTemplate> item;
  Checked<WheelTemplate> wheel;
  Checked<LanguageTemplate> language;
  Checked<ChestTemplate> chest;
  Checked<SlotTemplate> slot;
  Checked<BrickTemplate> brick;
  Checked<GradeTemplate> grade;
};

void CheckItemRef(Checker& c, const Tables& t, const std::string& file, int row, int column,
                  int itemId) {
  if (!t.item.table.Contains(itemId)) {
    c.Add(file, row, column,
          "item id " + std::to_string(itemId) + " is not in Template/ItemTemplate");
  }
}

void CheckChests(Checker& c, const Tables& t) {
  int lastStage = 0;
  for (std::size_t i = 0; i < t.chest.table.size(); ++i) {
    const ChestTemplate& r = t.chest.table[i];
    const int row = t.chest.RowOf(i);
    CheckItemRef(c, t, t.chest.file, row, 3, r.reward);
    if (r.count <= 0) c.Add(t.chest.file, row, 5, "a chest must hold a positive count");
    // Starting from 0, the first stage must be at least 1, and equal stages are refused: 5, 10, 10
    // reports the third row. Each row is compared with the one just before it, even if that one
    // was reported.
    if (r.stage <= lastStage) c.Add(t.chest.file, row, 2, "stages must rise in table order");
    lastStage = r.stage;
  }
}

void CheckWheels(Checker& c, const Tables& t) {
  const auto& wheels = t.wheel.table;
  if (!wheels.Contains(1)) c.Add(t.wheel.file, -1, 0, "no tier 1");
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const WheelTemplate& r = wheels[i];
    const int row = t.wheel.RowOf(i);
    if (r.count.size() != r.reward.size() || r.prob.size() != r.reward.size()) {
      c.Add(t.wheel.file, row, 4, "reward, count and prob must have one entry per segment");
    }
    for (int id : r.reward) CheckItemRef(c, t, t.wheel.file, row, 4, id);
    float sum = 0;
    for (float p : r.prob) {
      if (p < 0) c.Add(t.wheel.file, row, 6, "a weight is negative");
      sum += p;
    }
    // Weights need not add up to 1, only to more than 0; an empty list is reported here too.
    if (sum <= 0) c.Add(t.wheel.file, row, 6, "the weights add up to nothing");
    const bool hasNext = std::any_of(wheels.begin(), wheels.end(), [&](const WheelTemplate& w) {
      return w.magnification == r.id + 1;
    });
    // Rows are linked by magnification, not by position. With three rows, ids 1 and 2 need rows
    // with magnification 2 and 3, while id 3 is the last tier and needs none.
    if (static_cast<std::size_t>(r.id) < wheels.size() && !hasNext) {
      c.Add(t.wheel.file, row, 2, "no row with magnification " + std::to_string(r.id + 1));
    }
  }
}

void CheckSlots(Checker& c, const Tables& t) {
  // Ids are tested against the number of rows: for ids 1, 2, 4 the loop looks for 1 to 3 and
  // reports 3.
  for (std::size_t i = 1; i <= t.slot.table.size(); ++i) {
    if (!t.slot.table.Contains(static_cast<int>(i))) {
      c.Add(t.slot.file, -1, 0,
            "ids must run 1 to " + std::to_string(t.slot.table.size()) + " without a gap; " +
                std::to_string(i) + " is missing");
    }
  }
  for (std::size_t i = 0; i < t.slot.table.size(); ++i) {
    if (t.slot.table[i].prob < 0) c.Add(t.slot.file, t.slot.RowOf(i), 3, "a weight is negative");
  }
}

// A ball skin shares its id with an effect skin and with an item of itemType 3, so adding a ball
// means adding a row to all three tables.
void CheckSkins(Checker& c, const Tables& t) {
  if (!t.ball.table.Contains(201)) c.Add(t.ball.file, -1, 0, "no default skin 201");
  if (!t.efx.table.Contains(201)) c.Add(t.efx.file, -1, 0, "no default effect skin 201");
  for (std::size_t i = 0; i < t.ball.table.size(); ++i) {
    const BallTemplate& r = t.ball.table[i];
    const int row = t.ball.RowOf(i);
    if (!t.efx.table.Contains(r.id)) {
      c.Add(t.ball.file, row, 1, "no effect skin " + std::to_string(r.id) + " to grant with it");
    }
    const ItemTemplate* item = t.item.table.Find(r.id);
    if (!item || item->itemType != 3) {
      c.Add(t.ball.file, row, 1, "no ball item (itemType 3) " + std::to_string(r.id));
    }
    if (r.ballScale <= 0) c.Add(t.ball.file, row, 6, "ballScale must be positive");
  }
}

void CheckItems(Checker& c, const Tables& t) {
  for (GEnumAward a :
       {GEnumAward::Diamond, GEnumAward::Star, GEnumAward::RemoveLine, GEnumAward::Quake,
        GEnumAward::AddBall, GEnumAward::Recall, GEnumAward::DiamondFist, GEnumAward::Green}) {
    if (!t.item.table.Contains(static_cast<int>(a))) {
      c.Add(t.item.file, -1, 0, "no item " + std::to_string(static_cast<int>(a)));
    }
  }
  for (int prop : {3, 4, 5}) {
    // A prop without a row is passed over here; this loop only reports a price of 0 or less.
    if (const ItemTemplate* r = t.item.table.Find(prop); r && r->diamondPrice <= 0) {
      c.Add(t.item.file, -1, 0, "prop " + std::to_string(prop) + " needs a diamondPrice");
    }
  }
}

// The kinds come from the level generator, so a kind added there needs a brick row as well.
void CheckBricksAndGrades(Checker& c, const Tables& t) {
  for (const levelgen::BrickKind& kind : levelgen::BrickKinds()) {
    if (!t.brick.table.Contains(kind.id))
      c.Add(t.brick.file, -1, 0, "no brick " + std::to_string(kind.id));
  }
  if (!t.grade.table.Contains(7)) c.Add(t.grade.file, -1, 0, "no grade 7 (first-shot win)");
}

// The code point at `text[i]` (UTF-8), moving `i` past it; a stray byte reads as itself.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
  // ASCII, and a sequence cut off by the end of the text, move on by one byte, so the caller's
  // loop always advances.
  if (lead < 0x80 || i + n > text.size()) return text[i++] & 0xFF;
  // The mask keeps the data bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E4 B8
  // AD starts with 4, becomes 0x138, then 0x4E2D.
  char32_t cp = lead & (0x3F >> (n - 1));
  for (std::size_t k = 1; k < n; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += n;
  return cp;
}

// The ranges also take in full-width punctuation, so a half-width mark next to a full-width one is
// found too.
bool IsChineseCharacter(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Chinese sentences take full-width punctuation: the half-width mark found beside a Chinese
// character (or a "..." anywhere), or nothing.
std::optional<std::string> HalfWidthMark(std::string_view text) {
  if (text.find("...") != std::string_view::npos) return "...";
  std::vector<char32_t> cps;
  for (std::size_t i = 0; i < text.size();) cps.push_back(NextCodePoint(text, i));
  constexpr std::string_view kMarks = ",.!?;:()";
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // The range test must come before the cast: U+4E2C cut down to a char would be 0x2C, a comma.
    if (cps[i] >= 0x80 || kMarks.find(static_cast<char>(cps[i])) == std::string_view::npos)
      continue;
    // One Chinese neighbour is enough. In "你好,world" the comma is returned, while the dot in "3.5"
    // is left alone. Only the first such mark is reported for a text.
    const bool before = i > 0 && IsChineseCharacter(cps[i - 1]);
    const bool after = i + 1 < cps.size() && IsChineseCharacter(cps[i + 1]);
    if (before || after) return std::string(1, static_cast<char>(cps[i]));
  }
  return std::nullopt;
}

void CheckText(Checker& c, const Tables& t, std::size_t i, int column, const std::string& text) {
  const int row = t.language.RowOf(i);
  const std::string& key = t.language.table[i].id;
  if (text.ends_with('\r')) {
    c.Add(t.language.file, row, column, "\"" + key + "\" ends with a CR (last row of the file)");
  }
  if (!TextFormat::DecodeEscapes(text)) {
    c.Add(t.language.file, row, column, "\"" + key + "\" has a bad escape sequence");
  }
  // Column 3 holds the Chinese text; the English in column 2 may use half-width marks.
  if (auto mark = column == 3 ? HalfWidthMark(text) : std::nullopt) {
    c.Add(t.language.file, row, column,
          "\"" + key + "\" has a half-width \"" + *mark + "\" in Chinese: write it full-width");
  }
}

void CheckLanguage(Checker& c, const Tables& t) {
  std::vector<std::string> keys(GLanguage::All().begin(), GLanguage::All().end());
  // Skin names are looked up by keys built from the id: ball 201 needs "ball_201" and effect 201
  // needs "ball_efx_201".
  for (const BallTemplate& b : t.ball.table) keys.push_back("ball_" + std::to_string(b.id));
  for (const EfxTemplate& e : t.efx.table) keys.push_back("ball_efx_" + std::to_string(e.id));
  for (const std::string& key : keys) {
    const LanguageTemplate* r = t.language.table.Find(key);
    if (!r) {
      c.Add(t.language.file, -1, 0, "no text for key \"" + key + "\"");
    } else if (r->en.empty() || r->cn.empty()) {
      c.Add(t.language.file, -1, 0, "key \"" + key + "\" lacks its English or Chinese text");
    }
  }
  // This second pass goes over the rows themselves, so texts that no key above asks for are
  // checked as well.
  for (std::size_t i = 0; i < t.language.table.size(); ++i) {
    CheckText(c, t, i, 2, t.language.table[i].en);
    CheckText(c, t, i, 3, t.language.table[i].cn);
  }
}

}  // namespace

// The banner, interstitial, reward and attribution tables are checked only while loading; no later
// check reads them. An empty result means that no problem was found.
std::vector<TableProblem> CheckTables(const std::filesystem::path& assetsDir) {
  Checker c(assetsDir / "Template");
  Tables t;
  c.Load(t.banner);
  c.Load(t.interstitial);
  c.Load(t.reward);
  c.Load(t.attribution);
  c.Load(t.efx);
  c.Load(t.ball);
  c.Load(t.item);
  c.Load(t.wheel);
  c.Load(t.language);
  c.Load(t.chest);
  c.Load(t.slot);
  c.Load(t.brick);
  c.Load(t.grade);
  CheckChests(c, t);
  CheckWheels(c, t);
  CheckSlots(c, t);
  CheckSkins(c, t);
  CheckItems(c, t);
  CheckBricksAndGrades(c, t);
  CheckLanguage(c, t);
  return c.Take();
}

}  // namespace game
