#pragma once

#include <array>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/vec2.h"

// Small polygon helpers shared by the colliders.
namespace engine::polygon {

// The signed area, positive for counter-clockwise points.
float SignedArea(const std::vector<Vec2>& pts);
bool IsConvex(const std::vector<Vec2>& pts);
// Splits a simple polygon (either winding) into counter-clockwise triangles by ear clipping.
std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> pts);
// Distance from `p` to the polygon's area: 0 inside or on it.
float DistanceTo(const std::vector<Vec2>& pts, Vec2 p);
bool Contains(const std::vector<Vec2>& pts, Vec2 p);
// The rigid frame (position and rotation, no scale) of a world transform, inverted: maps
// world points into the frame a physics body of that transform uses.
Affine BodyFrameInverse(const Affine& world);
// Rotation in radians of a world transform's x axis.
float AngleOf(const Affine& world);

}  // namespace engine::polygon
