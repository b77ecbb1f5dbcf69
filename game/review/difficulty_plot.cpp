/*
 * Draws the win rate of every setting over the stages as a chart and writes it as a PNG. Two
 * mappings, X for stages and Y for rates, place the grid, marks, axis words and curves, so these
 * stay aligned when the margins change. Later strokes cover earlier ones, which is why the band
 * and grid come first and the curves last. Colour, dash and line width are state of the one cairo
 * context and hold until set again, so moving a step can change how its neighbours look.
 */
#include "game/review/difficulty_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace game {

namespace {

// The margins leave a plot area of 1670 by 560 pixels, from x 90 to 1760 and y 90 to 650.
constexpr int kWidth = 1800, kHeight = 720;
constexpr double kLeft = 90, kRight = 40, kTop = 90, kBottom = 70;

// Channels run from 0 to 1, as cairo takes them, hence the divisions by 255.
struct Rgb {
  double r, g, b;
};

// The game's palette: the field, the grid, the text, and one colour per setting.
constexpr Rgb kField{0x0E / 255.0, 0x16 / 255.0, 0x30 / 255.0};
constexpr Rgb kGrid{0x1E / 255.0, 0x2C / 255.0, 0x57 / 255.0};
constexpr Rgb kText{1, 1, 1};
constexpr Rgb kMark{0x8E / 255.0, 0x9A / 255.0, 0xC2 / 255.0};
constexpr Rgb kDanger{0xFF / 255.0, 0x5C / 255.0, 0x5C / 255.0};
constexpr Rgb kBand{0x35 / 255.0, 0xD0 / 255.0, 0x7F / 255.0};
constexpr Rgb kLines[] = {{0xFF / 255.0, 0x8A / 255.0, 0x3D / 255.0},
                          {0x3F / 255.0, 0xD0 / 255.0, 0xFF / 255.0},
                          {0xFF / 255.0, 0x5C / 255.0, 0xC8 / 255.0}};

void Colour(cairo_t* cr, Rgb c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void Label(cairo_t* cr, double x, double y, const std::string& text, double size,
           double anchor = 0) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_move_to(cr, x - ext.x_advance * anchor, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

bool WriteDifficultyPlot(const std::filesystem::path& path,
                         const std::vector<StageDifficulty>& stages,
                         const std::vector<PlayerModel>& settings, const std::string& title) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  Colour(cr, kField);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  // The ends of the axis are read from the first and last entries, so the stages must come in
  // ascending order.
  const int first = stages.empty() ? 1 : stages.front().stage;
  // A single stage 8 gets an axis from 8 to 9, which keeps the divisor in X at 1.
  const int last = stages.empty() ? 1 : std::max(stages.back().stage, first + 1);
  const double w = kWidth - kLeft - kRight, h = kHeight - kTop - kBottom;
  const auto X = [&](double stage) { return kLeft + (stage - first) / (last - first) * w; };
  // Cairo's y grows downwards, so the rate is turned over: 1 lies at 90, 0.5 at 370 and 0 at 650.
  const auto Y = [&](double rate) { return kTop + (1 - rate) * h; };

  // The band the tail aims for and the floor no stage should fall under.
  Colour(cr, kBand, 0.12);
  // The higher rate is the upper edge: the band starts at y 314 and is 56 high.
  cairo_rectangle(cr, kLeft, Y(0.6), w, Y(0.5) - Y(0.6));
  cairo_fill(cr);
  Colour(cr, kGrid);
  cairo_set_line_width(cr, 1);
  for (int p = 0; p <= 100; p += 10) {
    cairo_move_to(cr, kLeft, Y(p / 100.0));
    cairo_line_to(cr, kLeft + w, Y(p / 100.0));
  }
  cairo_stroke(cr);
  Colour(cr, kDanger, 0.8);
  const double dash[] = {8, 6};
  // The dashes stay on for the brick marks too and are switched off after them, so the curves come
  // out solid.
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, kLeft, Y(0.2));
  cairo_line_to(cr, kLeft + w, Y(0.2));
  cairo_stroke(cr);

  // A mark where each brick kind comes in; ids met at the same stage share it.
  std::map<int, std::string> marks;
  // Turned round from id to stage into stage to ids. The map's order also gives the marks from
  // left to right, which the spacing test for their labels needs.
  for (const auto& [id, stage] : FirstAppearances(stages)) {
    std::string& text = marks[stage];
    text += (text.empty() ? "" : ",") + std::to_string(id);
  }
  Colour(cr, kMark, 0.7);
  for (const auto& [stage, text] : marks) {
    cairo_move_to(cr, X(stage), kTop);
    cairo_line_to(cr, X(stage), kTop + h);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  Colour(cr, kMark);
  int row = 0;
  // Far enough left that the first label takes the lowest row.
  double lastX = -1e9;
  for (const auto& [stage, text] : marks) {
    // The gap is measured to the mark just before: marks at x 100, 140, 180 and 220 get rows 0, 1,
    // 2 and 0.
    row = X(stage) - lastX < 60 ? (row + 1) % 3 : 0;  // crowded marks take turns in height
    lastX = X(stage);
    Label(cr, X(stage), kTop - 8 - row * 15, text, 12, 0.5);
  }

  Colour(cr, kBand);
  Label(cr, kLeft + 8, Y(0.6) + 16, "the tail's aim: 50-60%", 13);
  Colour(cr, kDanger);
  Label(cr, kLeft + 8, Y(0.2) - 6, "practised floor: 20%", 13);

  // Axes and their words.
  Colour(cr, kText);
  for (int p = 0; p <= 100; p += 20)
    Label(cr, kLeft - 10, Y(p / 100.0) + 5, std::to_string(p) + "%", 14, 1);
  // Stages 1 to 200 are numbered every 25, 1 to 100 every 10 and 1 to 20 one by one.
  const int step = last - first > 150 ? 25 : last - first > 40 ? 10 : 1;
  // Starts at the first multiple of the step not below the first stage: from stage 1 with step 25,
  // that is 25.
  for (int s = (first + step - 1) / step * step; s <= last; s += step) {
    if (s >= first) Label(cr, X(s), kTop + h + 22, std::to_string(s), 14, 0.5);
  }
  Label(cr, kLeft + w / 2, kHeight - 18, "stage", 16, 0.5);
  Label(cr, kLeft, 30, title, 18);
  Label(cr, kLeft + w, 30, "first-attempt win rate; marks: brick ids first met", 14, 1);

  // One line per setting, with its name at the top right.
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < settings.size(); ++i) {
    // The colours repeat from the fourth setting on.
    Colour(cr, kLines[i % std::size(kLines)]);
    bool started = false;
    for (const StageDifficulty& s : stages) {
      // Results are matched to settings by position. A stage without one for this setting is left
      // out, and the line runs straight between its neighbours.
      if (i >= s.settings.size()) continue;
      const double x = X(s.stage), y = Y(s.settings[i].WinRate());
      // Drawing text leaves cairo's current point behind the last letter, so the curve must open
      // with a move or it would trail a line from there.
      started ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
      started = true;
    }
    cairo_stroke(cr);
    const double ly = 52;
    const double lx = kLeft + w - 260 + 140 * static_cast<double>(i);
    cairo_rectangle(cr, lx, ly - 10, 22, 4);
    cairo_fill(cr);
    Label(cr, lx + 28, ly - 3, settings[i].name, 14);
  }
  cairo_destroy(cr);
  // A surface that could not be made needs no test earlier: cairo ignores drawing on it, and its
  // error comes back here as false. The surface must live until this write is over.
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace game
