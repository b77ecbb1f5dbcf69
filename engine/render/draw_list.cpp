#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
  // The commands' vertex and index buffers are reused next frame instead of freed and
  // allocated again (a few hundred of each a frame).
  for (DrawCommand& c : commands_) spare_.push_back(std::move(c));
  commands_.clear();
  pending_ = false;
  clips_.clear();
  sortingOrder_ = 0;
  sequence_ = 0;
}

void DrawList::PushClip(const Rect& r) {
  if (clips_.empty()) {
    clips_.push_back(r);
    return;
  }
  const Rect& o = clips_.back();
  float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
  float x1 = std::min(o.x + o.width, r.x + r.width), y1 = std::min(o.y + o.height, r.y + r.height);
  clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void DrawList::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

bool DrawList::IsClippedAway(const Rect& r) const {
  if (clips_.empty()) return false;
  const Rect& c = clips_.back();
  return r.x > c.x + c.width || r.x + r.width < c.x || r.y > c.y + c.height || r.y + r.height < c.y;
}

namespace {

// Four vertices as AddQuad lays them out, axis-aligned on screen and in the texture, one
// colour.
// (Inline, as what follows: called for every quad a frame adds.)
inline __attribute__((always_inline)) bool PlainVertices(const DrawVertex* v) {
  const Vec2 p[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
  const Vec2 uv[4] = {v[0].uv, v[1].uv, v[2].uv, v[3].uv};
  return DrawList::PlainCorners(p) && DrawList::PlainUv(uv) && v[0].color == v[1].color &&
         v[0].color == v[2].color && v[0].color == v[3].color;
}

// Whether the six indices from `first` name one plain quad of the `vertexCount` vertices.
bool PlainQuadAt(const DrawVertex* v, std::size_t vertexCount, const std::uint16_t* ix,
                 std::size_t indexCount, std::size_t first) {
  if (first + 6 > indexCount) return false;
  const std::uint16_t* q = ix + first;
  const unsigned b = q[0];
  if (b + 3u >= vertexCount) return false;
  return q[1] == b + 1 && q[2] == b + 2 && q[3] == b && q[4] == b + 2 && q[5] == b + 3 &&
         PlainVertices(v + b);
}

// Adds the quad or quads [begin, end) to the runs, joining the last run when they follow it.
inline __attribute__((always_inline)) void AddRun(std::vector<IndexSpan>& runs, std::size_t begin,
                                                  std::size_t end) {
  const auto b = static_cast<std::uint32_t>(begin), e = static_cast<std::uint32_t>(end);
  if (!runs.empty() && runs.back().end == b)
    runs.back().end = e;
  else
    runs.push_back({b, e});
}

// Reads the indices [from, indexCount) as a renderer does, a plain quad or else a triangle at
// a time, adding the plain quads to `runs`.
void ScanRuns(const DrawVertex* v, std::size_t vertexCount, const std::uint16_t* ix,
              std::size_t indexCount, std::size_t from, std::vector<IndexSpan>& runs) {
  for (std::size_t i = from; i + 2 < indexCount;) {
    if (PlainQuadAt(v, vertexCount, ix, indexCount, i)) {
      AddRun(runs, i, i + 6);
      i += 6;
    } else {
      i += 3;
    }
  }
}

// Whether the indices are whole triangles over the vertices [base, end) alone. Triangles
// added so can be read on their own: no quad of them meets other triangles of the command.
bool OwnTriangles(const std::uint16_t* ix, std::size_t n, std::size_t base, std::size_t end) {
  if (n % 3 != 0) return false;
  for (std::size_t k = 0; k < n; ++k)
    if (ix[k] < base || ix[k] >= end) return false;
  return true;
}

}  // namespace

bool DrawList::IsPlainQuad(const DrawCommand& c, std::size_t first) {
  return PlainQuadAt(c.vertices.data(), c.vertices.size(), c.indices.data(), c.indices.size(),
                     first);
}

void DrawList::PlainRuns(const DrawCommand& c, std::vector<IndexSpan>& out) {
  out.clear();
  const DrawVertex* v = c.vertices.data();
  const std::uint16_t* ix = c.indices.data();
  const std::size_t nv = c.vertices.size(), n = c.indices.size();
  if (!c.ownTriangles) {
    ScanRuns(v, nv, ix, n, 0, out);
    return;
  }
  // Before and after the run the builder vouched for, the quads are read back; none reaches
  // into the run, as no index before it names its vertices.
  const IndexSpan run = c.plainRun;
  if (run.begin >= run.end) {
    ScanRuns(v, nv, ix, n, 0, out);
    return;
  }
  ScanRuns(v, nv, ix, run.begin, 0, out);
  AddRun(out, run.begin, run.end);
  ScanRuns(v, nv, ix, n, run.end, out);
}

void DrawList::Vouch(DrawCommand& c, std::size_t begin, std::size_t end) {
  const auto b = static_cast<std::uint32_t>(begin), e = static_cast<std::uint32_t>(end);
  IndexSpan& run = c.plainRun;
  if (run.begin < run.end && run.end == b)
    run.end = e;  // the system before ended where this one starts
  else if (run.begin >= run.end || e - b > run.end - run.begin)
    run = {b, e};
}

void DrawList::NoteTriangles(DrawCommand& c, std::size_t base, std::size_t at) {
  if (c.ownTriangles &&
      !OwnTriangles(c.indices.data() + at, c.indices.size() - at, base, c.vertices.size()))
    c.ownTriangles = false;
}

namespace {

// Widens the box (lower, upper, boundless) by `n` vertices; `fresh` starts it at the first.
void Widen(const DrawVertex* v, std::size_t n, bool fresh, Vec2& lower, Vec2& upper,
           bool& boundless) {
  if (n == 0) return;
  float x0 = fresh ? v[0].position.x : lower.x;
  float y0 = fresh ? v[0].position.y : lower.y;
  float x1 = fresh ? v[0].position.x : upper.x;
  float y1 = fresh ? v[0].position.y : upper.y;
  bool unknown = fresh ? false : boundless;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = v[i].position.x, y = v[i].position.y;
    x0 = x < x0 ? x : x0;
    x1 = x > x1 ? x : x1;
    y0 = y < y0 ? y : y0;
    y1 = y > y1 ? y : y1;
    unknown |= (x != x) | (y != y);
  }
  lower = {x0, y0};
  upper = {x1, y1};
  boundless = unknown;
}

}  // namespace

void DrawList::Include(DrawCommand& c, std::size_t first) {
  const std::size_t n = c.vertices.size();
  if (first >= n) return;
  if (first == 0) c.boundless = false;
  Widen(c.vertices.data() + first, n - first, first == 0, c.lower, c.upper, c.boundless);
}

void KeptMesh::AddQuad(const Vec2 corners[4], const Rect& uv, Color color) {
  auto base = static_cast<std::uint16_t>(vertices.size());
  vertices.push_back({corners[0], {uv.x, uv.y + uv.height}, color});
  vertices.push_back({corners[1], {uv.x, uv.y}, color});
  vertices.push_back({corners[2], {uv.x + uv.width, uv.y}, color});
  vertices.push_back({corners[3], {uv.x + uv.width, uv.y + uv.height}, color});
  for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
    indices.push_back(static_cast<std::uint16_t>(base + i));
}

void KeptMesh::Seal() {
  lower = upper = {};
  boundless = false;
  Widen(vertices.data(), vertices.size(), true, lower, upper, boundless);
  ownTriangles = OwnTriangles(indices.data(), indices.size(), 0, vertices.size());
}

void DrawList::Add(const KeptMesh& mesh) {
  if (mesh.indices.empty() || mesh.vertices.size() > kMaxBatchVertices) return;
  DrawCommand& c = Target(mesh.texture, mesh.blend, mesh.vertices.size());
  const std::size_t base = c.vertices.size();
  c.vertices.insert(c.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  const std::size_t at = c.indices.size();
  c.indices.insert(c.indices.end(), mesh.indices.begin(), mesh.indices.end());
  if (base != 0) {
    const auto b = static_cast<std::uint16_t>(base);
    std::uint16_t* out = c.indices.data() + at;
    for (std::size_t k = 0, n = mesh.indices.size(); k < n; ++k)
      out[k] = static_cast<std::uint16_t>(out[k] + b);
  }
  if (!mesh.ownTriangles) c.ownTriangles = false;
  Merge(c, base == 0, mesh.lower, mesh.upper, mesh.boundless);
}

void DrawList::Merge(DrawCommand& c, bool fresh, Vec2 lower, Vec2 upper, bool boundless) {
  // The box joins the command's as its vertices would, one by one.
  if (fresh) {
    c.lower = lower;
    c.upper = upper;
    c.boundless = boundless;
    return;
  }
  const DrawVertex corners[2] = {{lower, {}, {}}, {upper, {}, {}}};
  Widen(corners, 2, false, c.lower, c.upper, c.boundless);
  c.boundless = c.boundless || boundless;
}

void DrawList::CloseBatch(Vec2 lower, Vec2 upper, bool boundless, bool plainQuads) {
  if (!pending_) return;
  pending_ = false;
  DrawCommand& c = commands_[pendingCommand_];
  if (pendingFirst_ < c.vertices.size()) Merge(c, pendingFirst_ == 0, lower, upper, boundless);
  if (!plainQuads)
    NoteTriangles(c, pendingFirst_, pendingAt_);
  else if (pendingAt_ < c.indices.size())
    Vouch(c, pendingAt_, c.indices.size());
}

// (Out of line: most additions have no batch pending, and the look for plain quads inlined
// here would weigh on every one.)
__attribute__((noinline)) void DrawList::TakePendingBatch() {
  if (!pending_) return;
  pending_ = false;
  DrawCommand& c = commands_[pendingCommand_];
  Include(c, pendingFirst_);
  NoteTriangles(c, pendingFirst_, pendingAt_);
}

void DrawList::Finish() {
  TakePendingBatch();
}

DrawCommand& DrawList::Target(TextureRef texture, BlendMode blend, std::size_t vertices) {
  if (pending_) TakePendingBatch();
  bool clipped = !clips_.empty();
  Rect clip = clipped ? clips_.back() : Rect{};
  // Batch with the previous command when nothing that matters for drawing differs.
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    bool sameClip =
        last.clipped == clipped &&
        (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                      last.clip.width == clip.width && last.clip.height == clip.height));
    if (last.texture == texture && last.blend == blend && last.sortingOrder == sortingOrder_ &&
        sameClip && last.vertices.size() + vertices < 60000) {
      return last;
    }
  }
  DrawCommand& c = commands_.emplace_back();
  if (!spare_.empty()) {
    c.vertices = std::move(spare_.back().vertices);
    c.indices = std::move(spare_.back().indices);
    spare_.pop_back();
    c.vertices.clear();
    c.indices.clear();
  }
  c.plainRun = {};
  c.ownTriangles = true;
  c.sortingOrder = sortingOrder_;
  c.sequence = sequence_++;
  c.texture = texture;
  c.blend = blend;
  c.clipped = clipped;
  c.clip = clip;
  c.boundless = false;
  return c;
}

void DrawList::AddQuad(TextureRef texture, const Vec2 corners[4], const Rect& uv, Color color,
                       BlendMode blend) {
  DrawCommand& c = Target(texture, blend);
  auto base = static_cast<std::uint16_t>(c.vertices.size());
  // uv y runs down: the lower corners take the bottom of the region.
  c.vertices.push_back({corners[0], {uv.x, uv.y + uv.height}, color});
  c.vertices.push_back({corners[1], {uv.x, uv.y}, color});
  c.vertices.push_back({corners[2], {uv.x + uv.width, uv.y}, color});
  c.vertices.push_back({corners[3], {uv.x + uv.width, uv.y + uv.height}, color});
  for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
    c.indices.push_back(static_cast<std::uint16_t>(base + i));
  Include(c, base);
}

void DrawList::AddTriangles(TextureRef texture, const std::vector<DrawVertex>& vertices,
                            const std::vector<std::uint16_t>& indices, BlendMode blend) {
  // Sixteen-bit indices name no more vertices than this in one command.
  if (vertices.size() > kMaxBatchVertices) return;
  DrawCommand& c = Target(texture, blend, vertices.size());
  auto base = static_cast<std::uint16_t>(c.vertices.size());
  c.vertices.insert(c.vertices.end(), vertices.begin(), vertices.end());
  std::size_t at = c.indices.size();
  c.indices.resize(at + indices.size());
  std::uint16_t* out = c.indices.data() + at;
  for (std::size_t k = 0; k < indices.size(); ++k)
    out[k] = static_cast<std::uint16_t>(base + indices[k]);
  NoteTriangles(c, base, at);
  Include(c, base);
}

DrawList::Batch DrawList::AddBatch(TextureRef texture, std::size_t vertexCount,
                                   std::size_t indexCount, BlendMode blend) {
  if (vertexCount > kMaxBatchVertices) return {};
  DrawCommand& c = Target(texture, blend, vertexCount);
  std::size_t first = c.vertices.size(), at = c.indices.size();
  c.vertices.resize(first + vertexCount);
  c.indices.resize(at + indexCount);
  pending_ = true;
  pendingCommand_ = static_cast<std::size_t>(&c - commands_.data());
  pendingFirst_ = first;
  pendingAt_ = at;
  return {c.vertices.data() + first, c.indices.data() + at, first};
}

std::vector<const DrawCommand*> DrawList::Sorted() const {
  std::vector<const DrawCommand*> out;
  Sorted(out);
  return out;
}

void DrawList::Sorted(std::vector<const DrawCommand*>& out) const {
  out.clear();
  out.reserve(commands_.size());
  for (const auto& c : commands_) out.push_back(&c);
  std::stable_sort(out.begin(), out.end(), [](const DrawCommand* a, const DrawCommand* b) {
    return a->sortingOrder < b->sortingOrder;
  });
}

}  // namespace engine
