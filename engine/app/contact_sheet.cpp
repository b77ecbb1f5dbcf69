/*
 * Renders the catalogue's scenes in forked child processes, carries the pictures back through
 * files in a scratch folder and lays them out as tiles on one PNG per variant. A child's memory is
 * its own, so the picture, or the reason there is none, reaches the parent only as the Shot the
 * child writes and ReadShot loads. Drawing the names, shrinking and composing happen in the parent
 * once the variant's children are gone. A Shot with error text goes to the error stream and makes
 * the exit status 1, yet its tile still takes its place on the sheet.
 */
#include "engine/app/contact_sheet.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>

#include "engine/core/scratch_dir.h"
#include "engine/render/font_library.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr std::uint32_t kSheetBackground = 0x0B1024FF;
constexpr std::uint32_t kFailedTile = 0x5A1E2AFF;
constexpr std::uint32_t kLabelColour = 0xFFFFFF;
// Height of the band above the tiles. TileOrigin starts the first row right at its lower edge,
// with no kGap between.
constexpr int kTitleHeight = 64;
constexpr int kLabelPixels = 20;
constexpr int kTitlePixels = 36;

// What a child hands to the parent. A non-empty error marks the scene as failed, and RenderScene
// then leaves the picture empty, which Compose draws as a failed tile.
struct Shot {
  RgbaImage picture;
  std::string error;
};

// Width and height as two 32-bit integers, then the raw pixel bytes. Byte order is the machine's
// own, as the reader is the same program on the same machine.
void WriteImage(std::ofstream& out, const RgbaImage& image) {
  const std::int32_t size[2] = {image.width, image.height};
  out.write(reinterpret_cast<const char*>(size), sizeof size);
  out.write(reinterpret_cast<const char*>(image.rgba.data()),
            static_cast<std::streamsize>(image.rgba.size()));
}

// The size is checked before the image is allocated, so a damaged header cannot ask for a huge
// buffer. A file with fewer pixel bytes than the header promises returns false.
bool ReadImage(std::ifstream& in, RgbaImage& image) {
  std::int32_t size[2] = {0, 0};
  if (!in.read(reinterpret_cast<char*>(size), sizeof size)) return false;
  if (size[0] < 0 || size[1] < 0 || size[0] > 8192 || size[1] > 8192) return false;
  image = RgbaImage(size[0], size[1]);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(image.rgba.data()),
                                   static_cast<std::streamsize>(image.rgba.size())));
}

// The error text goes last and has no length: it runs to the end of the file. A failed shot is a 0
// x 0 picture followed by its text.
void WriteShot(const std::filesystem::path& path, const Shot& shot) {
  std::ofstream out(path, std::ios::binary);
  WriteImage(out, shot.picture);
  out << shot.error;
}

Shot ReadShot(const std::filesystem::path& path) {
  Shot shot;
  std::ifstream in(path, std::ios::binary);
  if (!ReadImage(in, shot.picture)) return Shot{{}, "the scene ended before its picture was made"};
  // With '\0' as the delimiter the whole rest of the file is read, line breaks included. Nothing
  // left to read means no error.
  std::getline(in, shot.error, '\0');
  return shot;
}

// Runs `render` for every scene, each in a child process of its own (a scene starts from a
// fresh process as `--screenshot` does, and a scene that crashes spoils only its own tile),
// a few at a time. A scene still running after kSceneSeconds is stopped and shows as failed.
std::vector<Shot> RenderAll(const std::vector<std::string>& scenes,
                            const std::filesystem::path& work,
                            const std::function<Shot(std::size_t)>& render) {
  using Clock = std::chrono::steady_clock;
  constexpr std::size_t kAtOnce = 4;
  constexpr auto kSceneSeconds = std::chrono::seconds(30);
  auto fileOf = [&](std::size_t i) { return work / (std::to_string(i) + ".shot"); };
  std::map<pid_t, Clock::time_point> running;
  std::vector<std::size_t> late;
  std::map<pid_t, std::size_t> sceneOf;
  // Collects finished children and kills the overdue ones. With `block` it polls until fewer than
  // kAtOnce are running, which frees a slot for the next fork; without it, it returns after one
  // pass.
  auto reap = [&](bool block) {
    while (!running.empty()) {
      // WNOHANG keeps this from sleeping in waitpid, so the time limits below are still checked
      // while no child ends.
      const pid_t done = ::waitpid(-1, nullptr, WNOHANG);
      if (done > 0) {
        running.erase(done);
        continue;
      }
      for (auto& [pid, started] : running) {
        if (Clock::now() - started > kSceneSeconds) {
          ::kill(pid, SIGKILL);
          // The scene's index is kept rather than the pid, as the system may give that pid to a
          // later child.
          late.push_back(sceneOf[pid]);
          started = Clock::now() + std::chrono::hours(1);  // killed: wait for it, once
        }
      }
      if (!block || running.size() < kAtOnce) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    reap(true);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // The child closes its file inside WriteShot and then leaves by _exit, so it neither goes on
    // with this loop nor runs exit handlers inherited from the parent.
    if (child == 0) {
      WriteShot(fileOf(i), render(i));
      ::_exit(0);
    }
    if (child > 0) {
      running[child] = Clock::now();
      sceneOf[child] = i;
    }
  }
  // Up to kAtOnce children may still be running after the last fork. The files are read only when
  // all of them have ended.
  while (!running.empty()) {
    reap(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::vector<Shot> shots;
  for (std::size_t i = 0; i < scenes.size(); ++i) shots.push_back(ReadShot(fileOf(i)));
  // Done after reading, so that the timeout message replaces whatever the killed child had
  // written.
  for (std::size_t i : late) {
    shots[i] = Shot{};
    shots[i].error = "still running after " + std::to_string(kSceneSeconds.count()) + " s";
  }
  return shots;
}

Shot RenderScene(const SceneCatalog& catalog, const AppOptions& base, const SheetVariant& variant,
                 const std::string& scene) {
  Shot shot;
  // Declared before the app and so destroyed after it: the engine's last save still finds its
  // folder.
  ScratchDir data("sheet-data");
  AppOptions o = base;
  o.mode = AppMode::Screenshot;
  o.scene = scene;
  o.engine.dataDir = data.path();
  // The variant goes first, so the game's own set-up already sees the language or other state it
  // chose.
  o.setup = [&](Engine& e) {
    if (variant.setup) variant.setup(e);
    if (base.setup) base.setup(e);
  };
  App app(o);
  if (!app.Start(catalog, shot.error)) return shot;
  app.RunFrames();
  if (app.engine().exitStatus() != 0) {
    shot.error = "the scene stopped with status " + std::to_string(app.engine().exitStatus());
    return shot;
  }
  Renderer* r = app.engine().Find<Renderer>();
  if (!r || !r->ReadPixels(shot.picture.rgba, shot.picture.width, shot.picture.height)) {
    // ReadPixels may have touched the picture before failing; an empty one is what Compose
    // recognises as failed.
    shot.picture = {};
    shot.error = "no frame was drawn";
  }
  return shot;
}

}  // namespace

void ContactSheet::Add(RgbaImage picture, RgbaImage label) {
  tiles_.push_back({picture.Shrunk(kShrink), std::move(label)});
}

// Tiles share the widest picture's width. With no picture at all the default window width stands
// in: 540 / 3 = 180.
int ContactSheet::TileWidth() const {
  int w = 0;
  for (const Tile& t : tiles_) w = std::max(w, t.picture.width);
  return w > 0 ? w : 540 / kShrink;
}

// The tallest picture plus the label strip, or 960 / 3 + 30 = 350 when there is no picture.
int ContactSheet::TileHeight() const {
  int h = 0;
  for (const Tile& t : tiles_) h = std::max(h, t.picture.height);
  return (h > 0 ? h : 960 / kShrink) + kLabelHeight;
}

// With 180 x 350 tiles, index 12 is column 2 of row 1: x = 12 + 2 * 192 = 396, y = 64 + 362 = 426.
// A larger picture added later moves the origins.
std::pair<int, int> ContactSheet::TileOrigin(std::size_t index) const {
  const int column = static_cast<int>(index % kColumns);
  const int row = static_cast<int>(index / kColumns);
  return {kGap + column * (TileWidth() + kGap), kTitleHeight + row * (TileHeight() + kGap)};
}

RgbaImage ContactSheet::Compose() const {
  const int columns = std::clamp(static_cast<int>(tiles_.size()), 1, kColumns);
  // Rounds up: 23 tiles give (23 + 9) / 10 = 3 rows. No tiles give 0 rows, which leaves just the
  // title band.
  const int rows = static_cast<int>((tiles_.size() + kColumns - 1) / kColumns);
  RgbaImage sheet(kGap + columns * (TileWidth() + kGap),
                  kTitleHeight + rows * (TileHeight() + kGap), kSheetBackground);
  sheet.BlendTinted(title_, kGap, (kTitleHeight - title_.height) / 2, kLabelColour);
  const int pictureHeight = TileHeight() - kLabelHeight;
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const auto [x, y] = TileOrigin(i);
    const Tile& t = tiles_[i];
    if (t.picture.empty()) {
      sheet.Blend(RgbaImage(TileWidth(), pictureHeight, kFailedTile), x, y);
    } else {
      sheet.Blend(t.picture, x, y);
    }
    // Centres the label, but one wider than the tile starts at the tile's left edge instead of
    // reaching into the tile before it.
    const int labelX = x + std::max(0, (TileWidth() - t.label.width) / 2);
    sheet.BlendTinted(t.label, labelX, y + pictureHeight + (kLabelHeight - t.label.height) / 2,
                      kLabelColour);
  }
  return sheet;
}

int RenderContactSheets(const SceneCatalog& catalog, const AppOptions& base,
                        const std::vector<SheetVariant>& variants, const std::filesystem::path& dir,
                        std::ostream& errors) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The folder itself is tested rather than `ec`, so one that already exists is accepted.
  if (!std::filesystem::is_directory(dir)) {
    errors << "brickvolley: cannot make the folder " << dir.string() << " for the contact sheets\n";
    return 1;
  }
  ScratchDir work("sheet-shots");
  int status = 0;
  for (const SheetVariant& variant : variants) {
    const std::vector<std::string> scenes = catalog.Names();
    const std::string titleText =
        "Brick Volley  ·  " + variant.name + "  ·  " + std::to_string(scenes.size()) + " scenes";
    std::vector<Shot> shots = RenderAll(scenes, work.path(), [&](std::size_t i) {
      return RenderScene(catalog, base, variant, scenes[i]);
    });
    // The names are drawn here, after the scenes: a scene that failed keeps its name.
    Engine letters(EngineOptions{});
    FontLibrary& font = letters.Get<FontLibrary>();
    ContactSheet sheet(font.Raster(titleText, kTitlePixels, true));
    for (std::size_t i = 0; i < shots.size(); ++i) {
      if (!shots[i].error.empty()) {
        errors << "brickvolley: scene " << scenes[i] << " (" << variant.name
               << "): " << shots[i].error << "\n";
        status = 1;
      }
      sheet.Add(std::move(shots[i].picture), font.Raster(scenes[i], kLabelPixels, true));
    }
    const std::filesystem::path file = dir / ("brickvolley-" + variant.name + ".png");
    if (!sheet.Compose().SavePng(file)) {
      errors << "brickvolley: cannot write the contact sheet " << file.string() << "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace engine
