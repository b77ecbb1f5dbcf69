#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI component types for layout files, with their fields:
//   Canvas       sortingOrder (int), overrideSorting (bool), match (0..1),
//                referenceResolution [w, h]
//   Image        sprite (name), color ("#RRGGBB[AA]"), alpha, raycastTarget,
//                imageType (or type) "simple|sliced|filled", fillMethod
//                "horizontal|vertical|radial360", fillOrigin (int), fillAmount, clockwise,
//                preserveAspect
//   Text         text, size, align ("center", "UpperLeft", "top-right"...), color, alpha,
//                outline (bool or colour), outlineDistance, wrap, richText, lineSpacing,
//                raycastTarget (default false for texts)
//   Button       interactable
//   Slider       value, fill, handle (paths below the slider), interactable
//   ScrollView   content, viewport (paths below the view); adds a RectMask to the viewport
//   RectMask, InputBlocker, PanelBase (the panel class itself is added by the PanelManager)
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
