#pragma once

#include <array>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/rect_grid.h"
#include "engine/physics/collider2d.h"

namespace engine {

// One seamless surface made of the shapes of the colliders merged into it (those marked
// usedByComposite on its object or below): their union, as closed outlines whose faces point
// out of the solid. A ball thus bounces off a row of bricks as off one flat face, with one
// contact where it hits the seam between two of them. The outline is rebuilt at most once a
// fixed step after shapes are added, moved, resized or removed (and before a cast).
// A collision with it names the composite; Collision2D::compositeMember names the merged
// collider under the contact point.
class CompositeCollider2D : public Collider2D {
 public:
  CompositeCollider2D() = default;
  ~CompositeCollider2D() override;

  std::size_t memberCount() const { return members_.size(); }
  // The merged collider whose shape holds `worldPoint` or lies nearest to it, within
  // `tolerance` world units; null when none does (the first in the merged order of those
  // equally near).
  static constexpr float kMemberTolerance = 0.05f;
  Collider2D* MemberAt(Vec2 worldPoint, float tolerance = kMemberTolerance) const;
  // The current outline loops in world space (counter-clockwise around solid, clockwise
  // around holes). Rebuilds first when shapes changed.
  std::vector<std::vector<Vec2>> outline();

  void OnEnable() override;
  void OnDisable() override;

  // Engine-internal.
  void GetLocalShape(LocalShape& out) const override;
  void AddMember(Collider2D& c);
  void RemoveMember(Collider2D& c);
  // A member's shape changed.
  void MarkDirty() { dirty_ = shapesChanged_ = true; }
  // Rebuilds when members changed (or, with `checkMoved`, moved); returns whether it did.
  bool RebuildIfNeeded(bool checkMoved);
  std::size_t compositeIndex = 0;

 protected:
  void CreateFixtures(b2Body& body) override;

 private:
  bool MembersMoved();
  void IndexMemberBounds();
  void CollectMemberPolygons();
  void UpdateOutline(b2Body& body);
  void ReleaseMembers();

  std::vector<Collider2D*> members_;
  std::vector<Handle<Collider2D>> builtMembers_;   // members as last built
  std::vector<std::vector<Vec2>> memberPolygons_;  // their shapes, body frame
  std::vector<Rect> memberBounds_;                 // and bounds
  RectGrid nearBounds_;  // the bounds grown by twice kMemberTolerance, for MemberAt
  mutable std::vector<std::uint32_t> candidates_;
  std::vector<std::uint64_t> memberVersions_;  // their transforms' world versions
  std::uint64_t frameVersion_ = 0;             // as last checked for moves
  std::uint64_t builtFrameVersion_ = 0;        // as last built
  std::vector<Collider2D*> joined_;            // members added since the last build
  std::vector<std::vector<Vec2>> loops_;       // body frame
  struct Edge {
    std::array<float, 8> key;  // the ghost corner before, the two corners, the one after
    b2Fixture* fixture;
  };
  std::vector<Edge> edges_;  // the loops' edges as fixtures
  std::vector<Vec2> scratch_;
  bool dirty_ = true;
  bool shapesChanged_ = true;
};

}  // namespace engine
