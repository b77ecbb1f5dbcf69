#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vec2.h"
#include "engine/render/texture.h"

namespace engine {

enum class BlendMode : std::uint8_t { Alpha, Additive };

struct DrawVertex {
  Vec2 position;  // world units
  Vec2 uv;        // texture coordinates, 0..1, y down
  Color color;
};

// Indices [begin, end) of a command.
struct IndexSpan {
  std::uint32_t begin = 0, end = 0;
  bool operator==(const IndexSpan&) const = default;
};

// One batch of triangles with one texture, blend mode, sorting order and clip.
struct DrawCommand {
  int sortingOrder = 0;
  std::uint32_t sequence = 0;  // submission order, breaks sorting ties (hierarchy order)
  TextureRef texture;
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;
  Rect clip;  // world units, when clipped
  std::vector<DrawVertex> vertices;
  std::vector<std::uint16_t> indices;
  // The box around its vertices (world units), kept by the draw list as they are added, so
  // the renderer need not read them all again; `boundless` when a coordinate is not a number.
  Vec2 lower, upper;
  bool boundless = false;
  // Quads its builder said are plain (DrawList::IsPlainQuad): a particle system's, or those of
  // systems that followed one another, so the renderer need not read thousands of them back
  // to tell (the longest such run when there are several). DrawList::PlainRuns finds the rest.
  IndexSpan plainRun;
  // Whether every addition's indices named its own vertices alone, in whole triangles: then
  // the triangles before and after the run can be read on their own.
  bool ownTriangles = true;
};

// Triangles a renderable made once and adds again each frame while they stay as they are
// (a text that did not change, a picture that did not move), with the box around them taken
// once, so the draw list neither makes nor reads them again.
struct KeptMesh {
  TextureRef texture;
  BlendMode blend = BlendMode::Alpha;
  std::vector<DrawVertex> vertices;
  std::vector<std::uint16_t> indices;
  Vec2 lower, upper;
  bool boundless = false;
  // As a command's (taken by Seal).
  bool ownTriangles = true;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Adds a quad as DrawList::AddQuad lays it out.
  void AddQuad(const Vec2 corners[4], const Rect& uv, Color color);
  // Takes the box around the vertices; call once they are all in.
  void Seal();
};

// What renderables fill each frame. The renderer draws the commands sorted by sorting order,
// then by submission order, so hierarchy order decides within one sorting order.
class DrawList {
 public:
  void Clear();
  // The sorting order new commands get; canvases and effect renderers set it around their
  // own drawing and restore it afterwards.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Clip rects nest (intersected); commands take the innermost.
  void PushClip(const Rect& worldRect);
  void PopClip();
  // True when `worldRect` lies wholly outside the current clip: nothing of it would show, so
  // a renderable may skip its work (a list's rows scrolled out of view).
  bool IsClippedAway(const Rect& worldRect) const;
  // Whether a clip is in force at all (nothing is clipped away without one).
  bool hasClip() const { return !clips_.empty(); }
  // A textured quad; corners in world units, lower-left, upper-left, upper-right, lower-right;
  // `uv` is the texture region (y down) mapped onto it.
  void AddQuad(TextureRef texture, const Vec2 corners[4], const Rect& uv, Color color,
               BlendMode blend = BlendMode::Alpha);
  // Arbitrary triangles (fills, radial gauges, lines).
  void AddTriangles(TextureRef texture, const std::vector<DrawVertex>& vertices,
                    const std::vector<std::uint16_t>& indices, BlendMode blend = BlendMode::Alpha);
  // A kept mesh, as AddTriangles would add its triangles (nothing when it has none).
  void Add(const KeptMesh& mesh);
  // Room for `vertexCount` vertices and `indexCount` indices at the end of a command with
  // this texture and blend mode, for the caller to fill in place (a particle system writes its
  // quads there). Indices are written as in the command: `firstVertex` is where the batch's
  // vertices start in it. The pointers are valid until the list is next added to. A command
  // holds at most kMaxBatchVertices vertices (its indices are sixteen bits): a larger batch
  // gets no room (null pointers), so a caller with more splits them into several batches.
  static constexpr std::size_t kMaxBatchVertices = 65536;
  struct Batch {
    DrawVertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
    std::size_t firstVertex = 0;
  };
  Batch AddBatch(TextureRef texture, std::size_t vertexCount, std::size_t indexCount,
                 BlendMode blend = BlendMode::Alpha);
  // The box around the last batch's vertices, when the caller took it as it wrote them: the
  // list then need not read them again. `plainQuads` when the caller wrote nothing but quads
  // as AddQuad lays them out, every one of them plain (IsPlainQuad): then the list need not
  // look; otherwise it finds them itself.
  void CloseBatch(Vec2 lower, Vec2 upper, bool boundless, bool plainQuads = false);
  // Ends the frame's drawing: the last batch's box is taken (BuildDrawList calls it).
  void Finish();
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Whether the six indices of `c` from `first` name one quad as AddQuad lays it out,
  // axis-aligned on screen and in the texture, with one colour (a renderer copies such a
  // quad as a rect).
  static bool IsPlainQuad(const DrawCommand& c, std::size_t first);
  // What IsPlainQuad asks of a quad's corners as AddQuad lays them out (lower-left, upper-left,
  // upper-right, lower-right): an upright rect with width and height; and of its texture
  // corners: an upright region, not mirrored (uv y runs down). Its four colours must be equal.
  static bool PlainCorners(const Vec2 p[4]) {
    return p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y &&
           p[0].x < p[3].x && p[0].y < p[1].y;
  }
  static bool PlainUv(const Vec2 uv[4]) {
    return uv[0].x == uv[1].x && uv[2].x == uv[3].x && uv[0].y == uv[3].y && uv[1].y == uv[2].y &&
           uv[0].x <= uv[3].x && uv[1].y <= uv[0].y;
  }
  // Where the plain quads of `c` are, as reading its indices from the first finds them, a quad
  // at a time where one is plain and a triangle at a time elsewhere: runs of them in order,
  // joined where they meet, into `out`. Only the quads outside its `plainRun` are read.
  static void PlainRuns(const DrawCommand& c, std::vector<IndexSpan>& out);
  // Commands in draw order.
  std::vector<const DrawCommand*> Sorted() const;
  // The same into `out`, whose buffer is reused.
  void Sorted(std::vector<const DrawCommand*>& out) const;

 private:
  // The command new triangles go into; `vertices` is how many are about to be added.
  DrawCommand& Target(TextureRef texture, BlendMode blend, std::size_t vertices = 0);

  // Widens the box of `c` by its vertices from `first` on.
  static void Include(DrawCommand& c, std::size_t first);
  // Widens the box of `c` by a box taken elsewhere; `fresh` when `c` held nothing before it.
  static void Merge(DrawCommand& c, bool fresh, Vec2 lower, Vec2 upper, bool boundless);
  void TakePendingBatch();
  // Notes whether the triangles added to `c` from index `at` on name its vertices from `base`
  // on alone.
  static void NoteTriangles(DrawCommand& c, std::size_t base, std::size_t at);
  // Notes that the quads [begin, end) of `c`, the last added, are all plain.
  static void Vouch(DrawCommand& c, std::size_t begin, std::size_t end);

  std::vector<DrawCommand> commands_;
  // The batch whose vertices the caller is writing: its command and first vertex, boxed at
  // the next addition (the vertices are still in cache) or at Finish.
  std::size_t pendingCommand_ = 0, pendingFirst_ = 0, pendingAt_ = 0;
  bool pending_ = false;
  std::vector<DrawCommand> spare_;  // last frame's commands, kept for their buffers
  std::vector<Rect> clips_;
  int sortingOrder_ = 0;
  std::uint32_t sequence_ = 0;
};

}  // namespace engine
