#pragma once

#include <vector>

#include "engine/render/draw_list.h"

namespace testing_support {

// The plain quads of `c` found the slow way, as a renderer reading every quad back would:
// from the first index, a quad at a time where IsPlainQuad says one is plain and a triangle at
// a time elsewhere, runs of them joined where they meet.
inline std::vector<engine::IndexSpan> PlainQuadsReadBack(const engine::DrawCommand& c) {
  std::vector<engine::IndexSpan> runs;
  const std::size_t n = c.indices.size();
  for (std::size_t i = 0; i + 2 < n;) {
    if (i + 5 < n && engine::DrawList::IsPlainQuad(c, i)) {
      const auto at = static_cast<std::uint32_t>(i);
      if (!runs.empty() && runs.back().end == at)
        runs.back().end = at + 6;
      else
        runs.push_back({at, at + 6});
      i += 6;
    } else {
      i += 3;
    }
  }
  return runs;
}

}  // namespace testing_support
