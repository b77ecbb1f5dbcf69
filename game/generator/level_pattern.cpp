/*
 * Draws the brick mask of a level: one shape function, picked at random, fills an empty grid, and
 * noise is added when too few cells are set. All shapes but Wave work on the left half and middle
 * column and mirror each cell. Every random choice comes from the one Rng passed along, so
 * changing the number or order of draws changes the levels existing seeds give.
 */
#include "game/generator/level_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/generator/level_text_reader.h"

namespace game::levelgen {

namespace {

constexpr int kMid = kRowCells / 2;

void SetMirrored(LevelMask& m, int x, int row, bool on) {
  m.Set(x, row, on);
  m.Set(kRowCells - 1 - x, row, on);
}

void Noise(LevelMask& m, Rng& rng, double d) {
  for (int r = 0; r < m.rows; ++r) {
    for (int x = 0; x <= kMid; ++x) SetMirrored(m, x, r, rng.Chance(d));
  }
}

void Bands(LevelMask& m, Rng& rng, double d) {
  int gap = rng.Range(2, 3);
  for (int r = 0; r < m.rows; ++r) {
    // The last row of each group stays empty: a gap of 3 fills rows 0 and 1 and clears row 2.
    bool band = r % gap != gap - 1;
    for (int x = 0; x <= kMid; ++x) SetMirrored(m, x, r, band && rng.Chance(0.55 + 0.45 * d));
  }
}

void Pyramid(LevelMask& m, Rng& rng, double d) {
  bool upside = rng.Chance(0.5);
  for (int r = 0; r < m.rows; ++r) {
    int step = upside ? m.rows - 1 - r : r;
    // Grows from 1 (middle column only) at the tip to 1 + kMid = 6 (full width) at the base; the
    // max keeps a single row from dividing by zero.
    int half = 1 + step * kMid / std::max(m.rows - 1, 1);
    for (int x = 0; x <= kMid; ++x)
      SetMirrored(m, x, r, kMid - x < half && rng.Chance(0.7 + 0.3 * d));
  }
}

void Diamond(LevelMask& m, Rng& rng, double d) {
  double cy = (m.rows - 1) / 2.0;
  double radius = kMid * (0.8 + 0.4 * d);
  // Scales row distance so the diamond fits the mask's height: 22 rows give 0.5, so two rows count
  // as one column.
  double stretch = static_cast<double>(kRowCells) / std::max(m.rows, 1);
  bool hollow = rng.Chance(0.4);
  for (int r = 0; r < m.rows; ++r) {
    for (int x = 0; x <= kMid; ++x) {
      double dist = (kMid - x) + std::abs(r - cy) * stretch;
      bool in = dist <= radius && !(hollow && dist < radius - 2.5);
      SetMirrored(m, x, r, in);
    }
  }
}

void Columns(LevelMask& m, Rng& rng, double d) {
  int every = rng.Range(2, 3);
  for (int x = 0; x <= kMid; ++x) {
    // Counted from the middle, which is thus always a column: a step of 2 picks 5, 3 and 1,
    // mirrored to 7 and 9.
    if ((kMid - x) % every != 0) continue;
    int top = rng.Range(0, m.rows / 3);
    int bottom = m.rows - 1 - rng.Range(0, static_cast<int>(m.rows * (1 - d) / 2));
    for (int r = top; r <= bottom; ++r) SetMirrored(m, x, r, true);
  }
}

void Checker(LevelMask& m, Rng& rng, double d) {
  for (int r = 0; r < m.rows; ++r) {
    // The extra chance is drawn just for the odd cells, as the even ones short-circuit it.
    for (int x = 0; x <= kMid; ++x) SetMirrored(m, x, r, (x + r) % 2 == 0 || rng.Chance(d * 0.3));
  }
}

void Wave(LevelMask& m, Rng& rng, double d) {
  double phase = rng.Unit() * 6.283;
  double freq = 0.5 + rng.Unit() * 0.5;
  double amp = std::max(1.0, m.rows / 4.0);
  // Reach to either side of the centre line, so at least one row each way.
  double thick = 1.0 + d * m.rows / 4.0;
  for (int r = 0; r < m.rows; ++r) {
    for (int x = 0; x < kRowCells; ++x) {
      double centre = (m.rows - 1) / 2.0 + amp * std::sin(x * freq + phase);
      m.Set(x, r, std::abs(r - centre) <= thick);
    }
  }
}

void Boxes(LevelMask& m, Rng& rng, double d) {
  int count = 2 + static_cast<int>(d * 4) + m.rows / 6;
  for (int i = 0; i < count; ++i) {
    int w = rng.Range(1, 3), h = rng.Range(1, 3);
    // Keeps the box within the left half and middle: width 3 starts at column 3 at most and covers
    // 3 to 5.
    int x0 = rng.Range(0, kMid - w + 1), r0 = rng.Range(0, std::max(m.rows - h, 0));
    for (int r = r0; r < std::min(r0 + h, m.rows); ++r) {
      for (int x = x0; x < x0 + w; ++x) SetMirrored(m, x, r, true);
    }
  }
}

}  // namespace

bool LevelMask::At(int x, int row) const {
  if (x < 0 || x >= kRowCells || row < 0 || row >= rows) return false;
  return cells[static_cast<std::size_t>(row * kRowCells + x)] != 0;
}

void LevelMask::Set(int x, int row, bool on) {
  if (x < 0 || x >= kRowCells || row < 0 || row >= rows) return;
  cells[static_cast<std::size_t>(row * kRowCells + x)] = on ? 1 : 0;
}

int LevelMask::Count() const {
  return static_cast<int>(std::count(cells.begin(), cells.end(), 1));
}

LevelMask MakePattern(Rng& rng, int rows, double density) {
  using Family = void (*)(LevelMask&, Rng&, double);
  static constexpr Family kFamilies[] = {Noise,   Bands,   Pyramid, Diamond,
                                         Columns, Checker, Wave,    Boxes};
  LevelMask m{rows, std::vector<char>(static_cast<std::size_t>(rows * kRowCells), 0)};
  // The family is drawn first, so adding to or reordering kFamilies changes the shape a seed
  // gives.
  kFamilies[rng.Range(0, static_cast<int>(std::size(kFamilies)) - 1)](m, rng, density);
  // A shape too thin to play becomes scattered noise on top.
  if (m.Count() < rows * 3) {
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x <= kMid; ++x) {
        if (rng.Chance(density * 0.6)) SetMirrored(m, x, r, true);
      }
    }
  }
  return m;
}

}  // namespace game::levelgen
