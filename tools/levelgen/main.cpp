// levelgen: writes level files.
//   levelgen --stage N [--seed S] [--life-scale X] [--layout K]
//                                                        the level of stage N on standard output
//                                                        (past the shipped stages at the
//                                                        curve's tail scale, as the game makes it)
//   levelgen --from A --to B --out DIR [--seed S]        DIR/mapdataA.txt ... DIR/mapdataB.txt;
//                                                        a file already there keeps the life
//                                                        scale and layout its header names (the
//                                                        shaped curve), a new one is at scale 1
//                                                        (past the shipped stages: the tail's)
//                                                        and layout 0
//   levelgen --check ASSETS_DIR                          checks ASSETS_DIR/Maps, one line a problem
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "game/generator/level_checker.h"
#include "game/generator/level_generator.h"

namespace {

using namespace game::levelgen;

struct Options {
  std::optional<int> stage, from, to;
  std::optional<std::string> out, check;
  std::uint64_t seed = kDefaultSeed;
  std::optional<double> lifeScale;  // default: 1, or the curve's tail past the shipped stages
  int layout = 0;
};

int Usage(const std::string& why) {
  std::cerr << "levelgen: " << why << "\n"
            << "usage: levelgen --stage N [--seed S] [--life-scale X] [--layout K]\n"
            << "       levelgen --from A --to B --out DIR [--seed S]\n"
            << "       levelgen --check ASSETS_DIR\n";
  return 2;
}

template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Fills `o` from the arguments; returns an error text, empty when they are good.
std::string Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (i + 1 >= argc) return "missing value after " + std::string(flag);
    std::string_view value = argv[++i];
    auto stage = Number<int>(value);
    if (flag == "--stage" || flag == "--from" || flag == "--to") {
      if (!stage || *stage < 1) return std::string(flag) + " needs a stage number from 1";
      (flag == "--stage" ? o.stage : flag == "--from" ? o.from : o.to) = stage;
    } else if (flag == "--seed") {
      auto seed = Number<std::uint64_t>(value);
      if (!seed) return "--seed needs a whole number";
      o.seed = *seed;
    } else if (flag == "--life-scale") {
      auto scale = Number<double>(value);
      if (!scale || *scale < kLeastLifeScale || *scale > kMostLifeScale)
        return "--life-scale needs a number from " + std::to_string(kLeastLifeScale) + " to " +
               std::to_string(kMostLifeScale);
      o.lifeScale = *scale;
    } else if (flag == "--layout") {
      if (!stage || *stage < 0 || *stage > kMostLayouts)
        return "--layout needs a number from 0 to " + std::to_string(kMostLayouts);
      o.layout = *stage;
    } else if (flag == "--out") {
      o.out = std::string(value);
    } else if (flag == "--check") {
      o.check = std::string(value);
    } else {
      return "unknown option " + std::string(flag);
    }
  }
  return {};
}

// The level file at `path`, empty when there is none.
std::string TextOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int WriteRange(const Options& o) {
  if (!o.from || !o.to || !o.out) return Usage("--from, --to and --out go together");
  if (*o.to < *o.from) return Usage("--to is before --from");
  std::error_code ec;
  std::filesystem::create_directories(*o.out, ec);
  for (int stage = *o.from; stage <= *o.to; ++stage) {
    std::filesystem::path path =
        std::filesystem::path(*o.out) / ("mapdata" + std::to_string(stage) + ".txt");
    const std::string current = TextOf(path);
    const double scale = LifeScaleInText(current, DefaultLifeScale(stage));
    const int layout = LayoutInText(current);
    std::ofstream file(path, std::ios::binary);
    file << GenerateLevelText(stage, o.seed, scale, layout);
    if (!file) {
      std::cerr << "levelgen: " << path.string() << ": cannot write\n";
      return 1;
    }
  }
  return 0;
}

int Check(const std::string& assets) {
  auto problems = CheckLevels(assets);
  for (const LevelProblem& p : problems) std::cout << p.Text() << "\n";
  std::cerr << problems.size() << " problem(s)\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (std::string error = Parse(argc, argv, o); !error.empty()) return Usage(error);
  if (o.check) return Check(*o.check);
  if (o.stage) {
    std::cout << GenerateLevelText(*o.stage, o.seed,
                                   o.lifeScale.value_or(DefaultLifeScale(*o.stage)), o.layout);
    return 0;
  }
  if (o.from || o.to || o.out) return WriteRange(o);
  return Usage("nothing to do");
}
