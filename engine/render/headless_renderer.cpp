/*
 * Hands out texture ids and tracks them until destroyed, ignoring the pixels.
 */
#include "engine/render/headless_renderer.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(Engine& engine, Vec2 screen) : Renderer(engine) {
  SetOutputSize(screen);
  SetDrawing(false);
}

TextureRef HeadlessRenderer::CreateTexture(int width, int height,
                                           const std::vector<std::uint8_t>&) {
  // Ids count up from 1; destroying a texture does not free its id for reuse.
  TextureRef t{nextId_++, width, height};
  live_[t.id] = t;
  return t;
}

void HeadlessRenderer::DestroyTexture(TextureRef texture) {
  // An id that is not live is ignored.
  live_.erase(texture.id);
}

}  // namespace engine
