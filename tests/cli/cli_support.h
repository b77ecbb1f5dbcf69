#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Running the game binary from a test, and reading its save file beside it.
namespace cli_test {

struct Result {
  int exitCode;
  std::string output;
};

// Runs the shell command `cmd` and collects its exit code and combined output.
inline Result RunCommand(const std::string& cmd) {
  Result r{-1, {}};
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the game binary with `args`.
inline Result RunGame(const std::string& args) {
  return RunCommand(std::string(BV_BINARY) + " " + args);
}

inline std::string Tmp(const std::string& name) {
  return std::string(BV_TEST_TMP) + "/" + name;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

inline void Replace(const std::filesystem::path& p, const std::string& from,
                    const std::string& to) {
  std::string text = ReadFile(p);
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << p;
  WriteFile(p, text.replace(at, from.size(), to));
}

// The player's record as the game's store holds it, read and written straight through SQLite:
// what another program (or a damaged disk) sees of the save.
class SaveFile {
 public:
  explicit SaveFile(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    sqlite3_open((dataDir / "brickvolley.db").c_str(), &db_);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)", nullptr,
                 nullptr, nullptr);
  }
  ~SaveFile() { sqlite3_close(db_); }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Stores `value` as text, or as a binary value (`asBlob`), byte for byte.
  void Put(const std::string& key, const std::string& value, bool asBlob = false) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (asBlob) {
      sqlite3_bind_blob(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }
  // Key and value of every row whose key is LIKE `pattern`.
  std::vector<std::pair<std::string, std::string>> Rows(const std::string& pattern) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key, value FROM kv WHERE key LIKE ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* value = static_cast<const char*>(sqlite3_column_blob(st, 1));
      rows.emplace_back(
          reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
          std::string(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1))));
    }
    sqlite3_finalize(st);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace cli_test
