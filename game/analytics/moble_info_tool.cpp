/*
 * Gives the device an install id that survives restarts. The constructor reads the id from the
 * data dir or makes and stores a new one, so _UUID is filled before other code can reach the
 * object through Instance.
 */
#include "game/analytics/moble_info_tool.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

namespace {

constexpr std::size_t kIdLength = 32;

std::string NewInstallId() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  while (id.size() < kIdLength) {
    // Each draw gives eight digits, four bits apiece from the low end, so four draws fill the 32.
    unsigned bits = device();
    for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4) id += kHex[bits & 0xF];
  }
  return id;
}

bool IsInstallId(const std::string& s) {
  return s.size() == kIdLength && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isxdigit(c) && !std::isupper(c);
         });
}

}  // namespace

MobleInfoTool::MobleInfoTool(engine::Engine& engine)
    : _UUID(LoadOrCreateInstallId(engine.options().dataDir)) {}

MobleInfoTool& MobleInfoTool::Instance() {
  return engine::Engine::Current().Get<MobleInfoTool>();
}

std::string MobleInfoTool::LoadOrCreateInstallId(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return NewInstallId();
  const std::filesystem::path path = dataDir / kInstallIdFile;
  std::string kept;
  // Only the first line counts, and getline drops its newline, so the size test sees just the
  // digits.
  if (std::ifstream in(path); in && std::getline(in, kept) && IsInstallId(kept)) return kept;
  std::string id = NewInstallId();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // The process id keeps two running copies of the game from writing the same temporary file.
  const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    out.flush();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  // An error from creating the directory or from writing is still in ec here, so a bad file does
  // not replace the kept one.
  if (!ec) std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    engine::Log::Error("[MobleInfoTool] cannot keep the install id in ", path.string(),
                       "; it lasts for this run");
  }
  return id;
}

}  // namespace game
