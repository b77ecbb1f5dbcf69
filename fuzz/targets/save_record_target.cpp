/*
 * Sends a save record through read, write, read and write, and compares the two written texts.
 * Input that fails the first read is an ordinary result, but a failure after that aborts the
 * process so that the fuzzer records the input.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/targets/fuzz_targets.h"
#include "game/data/game_datas.h"

namespace bv_fuzz {

int SaveRecord(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json extra;
  auto first = game::GameDatasFormat::Read(text, &extra);
  if (!first.record) return 0;
  // What the game writes back of a record it could read must read again, the same.
  const int version = std::max(first.version, game::GameDatasFormat::kVersion);
  // An older record is raised to kVersion and a newer one keeps its number: if kVersion were 5,
  // version 3 would be written as 5 and version 7 as 7.
  const std::string written = game::GameDatasFormat::Write(*first.record, extra, version);
  nlohmann::json extraAgain;
  auto second = game::GameDatasFormat::Read(written, &extraAgain);
  if (!second.record) {
    std::fprintf(stderr, "save record: written record does not read: %s\n", second.error.c_str());
    std::abort();
  }
  // Both writes use the same version, so a difference can only come from what the second read
  // returned.
  if (game::GameDatasFormat::Write(*second.record, extraAgain, version) != written) {
    std::fprintf(stderr, "save record: a second write differs from the first\n");
    std::abort();
  }
  return 0;
}

}  // namespace bv_fuzz
