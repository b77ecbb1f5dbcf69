/*
 * Pairs each target function with its folder name in one table, built on the first call and
 * returned by reference afterwards.
 */
#include "fuzz/targets/fuzz_targets.h"

namespace bv_fuzz {

const std::vector<NamedTarget>& Targets() {
  static const std::vector<NamedTarget> targets = {
      {"level_reader", LevelReader},   {"table_reader", TableReader},
      {"layout_loader", LayoutLoader}, {"art_reader", ArtReader},
      {"save_record", SaveRecord},     {"remote_settings", RemoteSettings},
  };
  return targets;
}

}  // namespace bv_fuzz
