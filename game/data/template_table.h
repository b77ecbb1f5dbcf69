#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One configuration table in memory: rows keyed by text, enumerated in file order.
// Filled once at start-up, then only read; pointers to rows stay valid until the table goes.
template <class T>
class TemplateTable {
 public:
  // The row under `key`, or null.
  const T* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &rows_[it->second];
  }
  // The row under the decimal text of `id`, or null.
  const T* Find(int id) const { return Find(std::to_string(id)); }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  bool Contains(int id) const { return Find(id) != nullptr; }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // Rows in file order.
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }
  const T& operator[](std::size_t i) const { return rows_[i]; }
  // The key of the i-th row in file order.
  const std::string& KeyAt(std::size_t i) const { return keys_[i]; }

  // Adds `row` under `key`; false (and nothing added) when the key is already present.
  bool Add(std::string key, T row) {
    if (index_.count(key) != 0) return false;
    index_.emplace(key, rows_.size());
    keys_.push_back(std::move(key));
    rows_.push_back(std::move(row));
    return true;
  }
  void Clear() {
    rows_.clear();
    keys_.clear();
    index_.clear();
  }

 private:
  std::vector<T> rows_;
  std::vector<std::string> keys_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace game
