#pragma once

namespace engine {

class ComponentRegistry;

// Registers the effect components for layout and effect files:
//   "ParticleSystem"  the fields of ParseParticleSettings
//   "LineRenderer"    points [[x, y], ...], startWidth, endWidth, startColor, endColor, sprite,
//                     sortingOrder, useWorldSpace, tileLength, uprightTiles, blend
//   "Animator"        controller (a name under assets/art/animations/, or the controller
//                     itself), play (a state), speed, unscaledTime
//   "SkeletonGraphic" skeleton (a name under assets/art/skeletons/), animation, loop,
//                     timeScale, unscaledTime
void RegisterFxComponents(ComponentRegistry& registry);

}  // namespace engine
