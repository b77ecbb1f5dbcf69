#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/affine.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ImageMesh;

// A picture in a rect: a sprite tinted by the colour (no sprite: a flat colour).
//
// Types: Simple stretches the sprite over the rect; Sliced keeps the sprite's nine-slice
// border at its pixel size (1 pixel = 1 canvas unit, shrunk when the rect is smaller) and
// stretches the middle; Filled shows a part of the sprite: Horizontal (origin 0 left, 1 right),
// Vertical (0 bottom, 1 top) or Radial360 (origin 0 bottom, 1 right, 2 top, 3 left; clockwise
// or not), the part given by fillAmount 0..1. preserveAspect fits Simple and Filled pictures
// to the sprite's shape, centred.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const Sprite* sprite() const { return sprite_ ? &*sprite_ : nullptr; }
  // The sprite is copied; null clears it.
  void SetSprite(const Sprite* sprite);
  // Looks the sprite up by name in the engine's sprite library (an unknown name keeps the
  // library's fallback picture). Empty clears it.
  void SetSprite(std::string_view name);

  Type type() const { return type_; }
  void SetType(Type t) {
    type_ = t;
    kept_ = false;
  }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    kept_ = false;
  }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    kept_ = false;
  }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool fillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool on) {
    clockwise_ = on;
    kept_ = false;
  }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) {
    preserveAspect_ = on;
    kept_ = false;
  }
  // Sets the rect's size to the sprite's pixel size.
  void SetNativeSize();

  Image();
  ~Image() override;
  void Draw(DrawList& list) override;

 private:
  // Lays the picture out in world space into kept_mesh_.
  void MakeMesh(const Rect& rect, const Affine& m, Color c);

  std::unique_ptr<ImageMesh> mesh_;  // scratch for Draw
  // What the last Draw added, added again while the rect, the world matrix, the colour and
  // the picture's settings stay as they were (every setter above drops it).
  KeptMesh keptMesh_;
  bool kept_ = false;
  Rect keptRect_;
  Affine keptMatrix_;
  Color keptColor_;
  std::optional<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool clockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
