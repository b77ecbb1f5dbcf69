#pragma once

namespace engine {

class ComponentRegistry;

// Registers the physics component types for layout files, with their fields:
//   PolygonCollider2D  points [[x, y], ...] (three or more; default: the collider's own
//                      square), isTrigger, usedByComposite (both default false)
// A field of the wrong type fails the layout with a message naming the field.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
