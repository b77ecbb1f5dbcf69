#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"

namespace engine {

// Writes quads into a batch of the draw list (DrawList::AddBatch; a particle system's) as
// DrawList::AddQuad lays them out, taking as it goes the box around them, as the draw list
// takes its vertices one at a time (a corner that is not a number leaves the box as it was and
// makes it boundless), and whether every one is plain (DrawList::IsPlainQuad). Four floats at
// once where the processor can.
class QuadWriter {
 public:
  QuadWriter(const DrawList::Batch& batch, const Vec2 uvs[4])
      : v_(batch.vertices),
        ix_(batch.indices),
        base_(static_cast<std::uint16_t>(batch.firstVertex)),
        plain_(DrawList::PlainUv(uvs)) {
#if defined(__SSE2__)
    uv01_ = _mm_setr_ps(uvs[0].x, uvs[0].y, uvs[1].x, uvs[1].y);
    uv23_ = _mm_setr_ps(uvs[2].x, uvs[2].y, uvs[3].x, uvs[3].y);
#else
    for (int k = 0; k < 4; ++k) uvs_[k] = uvs[k];
#endif
  }

  // The quad with corners centre - ax - ay, centre - ax + ay, centre + ax + ay, centre + ax - ay.
  void Add(Vec2 centre, Vec2 ax, Vec2 ay, const Color& c) {
#if defined(__SSE2__)
    static_assert(sizeof(DrawVertex) == 8 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));
    const __m128 mid = _mm_setr_ps(centre.x, centre.y, centre.x, centre.y);
    const __m128 a = _mm_setr_ps(ax.x, ax.y, ax.x, ax.y);
    const __m128 y = _mm_setr_ps(ay.x, ay.y, ay.x, ay.y);
    const __m128 less = _mm_sub_ps(mid, a), more = _mm_add_ps(mid, a);
    // Corners 0 and 1, then 2 and 3, each (x, y).
    const __m128 c01 =
        _mm_shuffle_ps(_mm_sub_ps(less, y), _mm_add_ps(less, y), _MM_SHUFFLE(3, 2, 1, 0));
    const __m128 c23 =
        _mm_shuffle_ps(_mm_add_ps(more, y), _mm_sub_ps(more, y), _MM_SHUFFLE(3, 2, 1, 0));
    if (first_) {
      lo_ = hi_ = c01;
      first_ = false;
    }
    Widen(c01);
    Widen(_mm_movehl_ps(c01, c01));
    Widen(c23);
    Widen(_mm_movehl_ps(c23, c23));
    // Plain: c0.x == c1.x, c0.y == c3.y, c2.x == c3.x, c2.y == c1.y, c0.x < c3.x, c0.y < c1.y,
    // and a colour equal to itself.
    const __m128 odd = _mm_shuffle_ps(c01, c23, _MM_SHUFFLE(2, 3, 3, 2));   // c1.x c1.y c3.y c3.x
    const __m128 even = _mm_shuffle_ps(c01, c23, _MM_SHUFFLE(1, 0, 1, 0));  // c0.x c0.y c2.x c2.y
    const __m128 same = _mm_cmpeq_ps(even, _mm_shuffle_ps(odd, odd, _MM_SHUFFLE(1, 3, 2, 0)));
    const __m128 grows = _mm_cmplt_ps(c01, _mm_shuffle_ps(odd, odd, _MM_SHUFFLE(0, 0, 1, 3)));
    const __m128 col = _mm_loadu_ps(&c.r);
    plain_ &= (_mm_movemask_ps(same) == 15) & ((_mm_movemask_ps(grows) & 3) == 3) &
              (_mm_movemask_ps(_mm_cmpeq_ps(col, col)) == 15);
    auto* out = reinterpret_cast<float*>(v_);
    _mm_storeu_ps(out, _mm_movelh_ps(c01, uv01_));
    _mm_storeu_ps(out + 4, col);
    _mm_storeu_ps(out + 8, _mm_movehl_ps(uv01_, c01));
    _mm_storeu_ps(out + 12, col);
    _mm_storeu_ps(out + 16, _mm_movelh_ps(c23, uv23_));
    _mm_storeu_ps(out + 20, col);
    _mm_storeu_ps(out + 24, _mm_movehl_ps(uv23_, c23));
    _mm_storeu_ps(out + 28, col);
#else
    const Vec2 corners[4] = {centre - ax - ay, centre - ax + ay, centre + ax + ay,
                             centre + ax - ay};
    if (first_) {
      lo_ = hi_ = corners[0];
      first_ = false;
    }
    for (const Vec2& q : corners) {
      lo_ = {q.x < lo_.x ? q.x : lo_.x, q.y < lo_.y ? q.y : lo_.y};
      hi_ = {q.x > hi_.x ? q.x : hi_.x, q.y > hi_.y ? q.y : hi_.y};
      unknown_ |= (q.x != q.x) | (q.y != q.y);
    }
    plain_ &= DrawList::PlainCorners(corners) & (c == c);
    for (int k = 0; k < 4; ++k) v_[k] = {corners[k], uvs_[k], c};
#endif
    v_ += 4;
    for (int k : {0, 1, 2, 0, 2, 3}) *ix_++ = static_cast<std::uint16_t>(base_ + k);
    base_ = static_cast<std::uint16_t>(base_ + 4);
  }

#if defined(__SSE2__)
  Vec2 lower() const {
    return {_mm_cvtss_f32(lo_), _mm_cvtss_f32(_mm_shuffle_ps(lo_, lo_, 1))};
  }
  Vec2 upper() const {
    return {_mm_cvtss_f32(hi_), _mm_cvtss_f32(_mm_shuffle_ps(hi_, hi_, 1))};
  }
  bool boundless() const {
    return (_mm_movemask_ps(unknown_) & 3) != 0;
  }
#else
  Vec2 lower() const {
    return lo_;
  }
  Vec2 upper() const {
    return hi_;
  }
  bool boundless() const {
    return unknown_;
  }
#endif
  bool plain() const {
    return plain_;
  }

 private:
  DrawVertex* v_;
  std::uint16_t* ix_;
  std::uint16_t base_;
  bool plain_;
  bool first_ = true;
#if defined(__SSE2__)
  // One corner, in the first two lanes.
  void Widen(__m128 q) {
    lo_ = _mm_min_ps(q, lo_);  // q < lo ? q : lo
    hi_ = _mm_max_ps(q, hi_);  // q > hi ? q : hi
    unknown_ = _mm_or_ps(unknown_, _mm_cmpunord_ps(q, q));
  }
  __m128 uv01_, uv23_;
  __m128 lo_ = _mm_setzero_ps(), hi_ = _mm_setzero_ps(), unknown_ = _mm_setzero_ps();
#else
  Vec2 uvs_[4];
  Vec2 lo_, hi_;
  bool unknown_ = false;
#endif
};

}  // namespace engine
