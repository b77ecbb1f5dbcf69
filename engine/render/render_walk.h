#pragma once

#include <functional>

namespace engine {

class Scene;
class GameObject;
class Renderable;
class DrawList;

// Visits every active and enabled renderable of the scene in hierarchy order (parents before
// children, siblings in order), with the sorting order of the nearest enclosing SortingGroup
// that overrides sorting (0 when none).
void WalkRenderables(const Scene& scene, const std::function<void(Renderable&, int)>& visit);

// Fills `list` with one frame of drawing: Draw on every renderable in hierarchy order, each
// under its canvas's sorting order (restored after each call, so an effect that changes it
// affects only itself), and DrawAfterChildren once the subtree is done.
void BuildDrawList(const Scene& scene, DrawList& list);

}  // namespace engine
