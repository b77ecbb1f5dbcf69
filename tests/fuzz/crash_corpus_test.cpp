#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// Every input that ever broke a reader (fuzz/crashes/TARGET/, one file each) runs through
// its target again with the normal compiler and sanitizers: a fault found once stays mended.
TEST(CrashCorpusTest, EveryInputThatEverBrokeAReaderRunsCleanly) {
  const fs::path corpus = BV_CRASH_CORPUS;
  int replayed = 0;
  for (const bv_fuzz::NamedTarget& target : bv_fuzz::Targets()) {
    const fs::path folder = corpus / target.name;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
      EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no crash corpus under " << corpus;
}

// A folder of crashes that names no target would never be replayed.
TEST(CrashCorpusTest, EveryCorpusFolderNamesATarget) {
  for (const fs::directory_entry& entry : fs::directory_iterator(BV_CRASH_CORPUS)) {
    if (!entry.is_directory()) continue;
    bool known = false;
    for (const bv_fuzz::NamedTarget& t : bv_fuzz::Targets())
      known = known || t.name == entry.path().filename().string();
    EXPECT_TRUE(known) << entry.path();
  }
}

}  // namespace
