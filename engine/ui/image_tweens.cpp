/*
 * Makes tweens that read and write one value of a picture. Both lambdas hold a handle, so once the
 * component is gone they read 0 or write nothing.
 */
#include "engine/ui/image_tweens.h"

#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"

namespace engine {

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
  Handle<Graphic> g(&graphic);
  return TweenManager::Of().To(
      Handle<Object>(&graphic), [g] { return g ? g->alpha() : 0.0f; },
      [g](float a) {
        if (g) g->SetAlpha(a);
      },
      alpha, duration);
}

// Writing through SetFillAmount clamps each step and makes the image rebuild its mesh.
Tween FillTo(Image& image, float amount, float duration) {
  Handle<Image> i(&image);
  return TweenManager::Of().To(
      Handle<Object>(&image), [i] { return i ? i->fillAmount() : 0.0f; },
      [i](float a) {
        if (i) i->SetFillAmount(a);
      },
      amount, duration);
}

}  // namespace engine
