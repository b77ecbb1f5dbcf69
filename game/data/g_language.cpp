/*
 * Expands the one key list with different macros, building each vector once on first use, and
 * picks the key form for a count.
 */
#include "game/data/g_language.h"

namespace game {

const std::vector<std::string_view>& GLanguage::All() {
#define BV_TEXT_KEY(key) key,
#define BV_COUNTED_KEY(key) key, key##_one,
  static const std::vector<std::string_view> keys = {BV_TEXT_KEYS(BV_TEXT_KEY, BV_COUNTED_KEY)};
#undef BV_COUNTED_KEY
#undef BV_TEXT_KEY
  return keys;
}

const std::vector<std::string_view>& GLanguage::Counted() {
#define BV_TEXT_KEY(key)
#define BV_COUNTED_KEY(key) key,
  static const std::vector<std::string_view> keys = {BV_TEXT_KEYS(BV_TEXT_KEY, BV_COUNTED_KEY)};
#undef BV_COUNTED_KEY
#undef BV_TEXT_KEY
  return keys;
}

std::string GLanguage::ForCount(std::string_view key, long long count) {
  // A count of 1 turns open_requirement1 into open_requirement1_one; 0, 2 and -1 leave it
  // unchanged.
  std::string out(key);
  if (count == 1) out += "_one";
  return out;
}

}  // namespace game
