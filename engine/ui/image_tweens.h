#pragma once

#include "engine/tween/tween.h"

namespace engine {

class Graphic;
class Image;

// Tweens of UI pictures, made on the current engine's TweenManager; they die with their
// component. Start values are read when the tween starts.

// The alpha of an image's or a text's colour.
Tween FadeTo(Graphic& graphic, float alpha, float duration);
// The fill amount of a filled image.
Tween FillTo(Image& image, float amount, float duration);

}  // namespace engine
