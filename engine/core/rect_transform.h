#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/object.h"
#include "engine/core/vec2.h"

namespace engine {

class GameObject;

// An axis-aligned rectangle in some local space.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
  constexpr bool operator==(const Rect&) const = default;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }

  // The smallest rectangle holding every point; empty (all zero) for no points.
  static Rect Enclosing(const std::vector<Vec2>& points);
};

// The transform of every game object, in the usual anchors/pivot model.
//
// The anchors are fractions of the parent's rect; the rect's size is the anchored span of the
// parent plus `sizeDelta`; `anchoredPosition` is the pivot's offset from the anchor reference
// point. Local position, rotation (degrees, counter-clockwise) and scale compose into the
// world transform through the parents. An object without a parent has a zero-size parent rect
// at the origin, so its anchored position is its local position.
class RectTransform : public Object {
 public:
  explicit RectTransform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  RectTransform* parent() const;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v) { Change(anchorMin_, v); }
  void SetAnchorMax(Vec2 v) { Change(anchorMax_, v); }
  void SetAnchors(Vec2 min, Vec2 max) {
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Touch();
  }
  void SetPivot(Vec2 v) { Change(pivot_, v); }
  void SetAnchoredPosition(Vec2 v) { Change(anchoredPosition_, v, kMoved); }
  void SetSizeDelta(Vec2 v) { Change(sizeDelta_, v); }

  // The rect's size in its own local space (before scale).
  Vec2 size() const { return (dirty_ & kSize) ? ComputeSize() : size_; }
  // Sets sizeDelta so that size() becomes `size` under the current anchors.
  void SetSize(Vec2 size);
  // The rect in its own local space, relative to the pivot.
  Rect rect() const;

  Vec2 localPosition() const { return AnchorReference() + anchoredPosition_; }
  void SetLocalPosition(Vec2 p);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { Change(localRotation_, degrees); }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { Change(localScale_, s); }

  // World space: through every parent.
  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const { return (dirty_ & kRotation) ? ComputeRotation() : rotation_; }
  void SetRotation(float worldDegrees);
  // World scale, assuming no skew (true for the game's transforms).
  Vec2 lossyScale() const;

  Affine localToParent() const {
    return Affine::FromTRS(localPosition(), localRotation_, localScale_);
  }
  Affine localToWorld() const { return (dirty_ & kWorld) ? ComputeLocalToWorld() : world_; }
  Affine worldToLocal() const { return (dirty_ & kInverse) ? ComputeWorldToLocal() : inverse_; }
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().Apply(world); }
  // The four corners of the rect in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec2 out[4]) const;

  // World matrix and its inverse, rotation, size (with where the anchors put the pivot in the
  // parent's rect) and world version are kept between queries; a
  // change here marks this transform and its subtree for recomputation (a transform that must be
  // recomputed always has a subtree that must be too, so marking stops where it finds one). A
  // move marks only what depends on where things stand: rotations and sizes stay kept.
  //
  // Change tracking (physics polls it instead of recomputing world transforms): every setter
  // and re-parenting gives the transform a new version; worldVersion() changes whenever this
  // transform or any parent changed since it was last read.
  void Touch() { Touch(kAllCached); }
  std::uint64_t version() const { return version_; }
  std::uint64_t worldVersion() const {
    return (dirty_ & kWorldVersion) ? ComputeWorldVersion() : worldVersion_;
  }
  // Counts up whenever any transform anywhere changes.
  static std::uint64_t changeCount() { return sVersionCounter; }

  // Engine-internal: physics watches the transforms its bodies and colliders follow.
  // watchedMoves() counts up whenever the world version of a watched transform, read since its
  // last change, changes again; a watched transform whose version is read after every count
  // therefore cannot have changed while the count stands still.
  void Watch(bool on) const { watchers_ = static_cast<std::uint16_t>(watchers_ + (on ? 1 : -1)); }
  static std::uint64_t watchedMoves() { return sWatchedMoves; }

 private:
  // A setter that stores what is already there changes nothing: the caches and the versions
  // stay, so a layout that sets the same values every frame costs its subtree nothing.
  enum Cached : std::uint8_t {
    kWorld = 1,
    kSize = 2,  // the size and the anchor reference
    kWorldVersion = 4,
    kRotation = 8,
    kInverse = 16,
    kAllCached = 31,
    kMoved = kWorld | kInverse | kWorldVersion,  // what a change of position changes
  };

  template <class T>
  void Change(T& field, T value, std::uint8_t marks = kAllCached) {
    if (field == value) return;
    field = value;
    Touch(marks);
  }
  void Touch(std::uint8_t marks) {
    version_ = ++sVersionCounter;
    MarkDirty(marks);
  }
  // Where the anchors put the pivot in the parent's rect, in the parent's space.
  Vec2 AnchorReference() const {
    if (dirty_ & kSize) ComputeSize();
    return anchorReference_;
  }
  void MarkDirty(std::uint8_t marks) const;
  Vec2 ComputeSize() const;
  Affine ComputeLocalToWorld() const;
  Affine ComputeWorldToLocal() const;
  std::uint64_t ComputeWorldVersion() const;
  float ComputeRotation() const;

  // In the order a moving object's frame reads them: the marks and the world matrix first.
  GameObject* owner_;
  mutable std::uint8_t dirty_ = kAllCached;
  mutable std::uint16_t watchers_ = 0;
  mutable float rotation_ = 0;
  std::uint64_t version_ = ++sVersionCounter;
  mutable std::uint64_t worldVersion_ = 0;
  mutable Affine world_{};
  Vec2 anchoredPosition_{};
  mutable Vec2 anchorReference_{};
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 size_{};
  // Read by what moves children under this transform rather than by its own moves.
  mutable Affine inverse_{};
  Vec2 sizeDelta_{100, 100};
  inline static std::uint64_t sVersionCounter = 0;
  inline static std::uint64_t sWatchedMoves = 0;
};

}  // namespace engine
