#pragma once

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/render/renderable.h"

namespace engine {

// Base of the drawn UI elements (images, texts): a colour and whether the pointer can hit it.
class Graphic : public Renderable {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // Raycast targets receive pointer events (see EventSystem) and take touches away from the
  // game's gestures. On by default; decorative pictures over the board turn it off.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // True when the world point lies in this element's rect and inside the rect of every
  // RectMask above it (content scrolled out of a view cannot be hit).
  virtual bool Raycast(Vec2 world) const;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
