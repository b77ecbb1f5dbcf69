#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class GameObject;

// A vertical list that scrolls under a drag. The content object (a child of the viewport)
// moves up and down inside the viewport (this object unless set), which clips it: add a
// RectMask to the viewport (RegisterUiComponents does so for layouts). The content cannot be
// dragged past its ends.
//
// The vertical normalised position is 1 with the content's top at the viewport's top and 0
// with its bottom at the viewport's bottom (1 when the content fits).
class ScrollView : public Component, public PointerHandler {
 public:
  GameObject* content() const { return content_.Get(); }
  void SetContent(GameObject* content) { content_ = content; }
  GameObject* viewport() const;
  void SetViewport(GameObject* viewport) { viewport_ = viewport; }
  // Paths below this object, looked up when it wakes (layouts).
  void SetContentPath(std::string path) { contentPath_ = std::move(path); }
  void SetViewportPath(std::string path) { viewportPath_ = std::move(path); }
  void Awake() override;

  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  // Moves the content by `dy` viewport units (positive: up, showing what is further down),
  // kept within its ends.
  void ScrollBy(float dy);

  bool HandlesDrag() const override { return content_.Get() != nullptr; }
  void OnDrag(const PointerEventData& e) override;

 private:
  // The content's top above the viewport's top and the most it may be, in viewport units.
  float Offset() const;
  float Range() const;
  Rect ContentInViewport() const;

  Handle<GameObject> content_;
  Handle<GameObject> viewport_;
  std::string contentPath_;
  std::string viewportPath_;
};

}  // namespace engine
