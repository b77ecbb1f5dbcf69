#pragma once

namespace engine {
class Engine;
class SceneCatalog;
}  // namespace engine

namespace game {

// The look review scenes: "gallery" (texts in both languages, a button, a slider, a radial
// fill, a scroll view holding every sprite, and effects playing over it) and
// "gallery-sprites-N" (page N of every sprite with its name, for screenshots) and
// "gallery-effects-N" (page N of every effect, playing).
void AddGalleryScenes(engine::SceneCatalog& catalog);

// Builds the gallery's first page into `engine`.
void BuildGallery(engine::Engine& engine);
// Builds page `page` (1-based) of the sprite sheet; a page past the last says so.
void BuildGallerySprites(engine::Engine& engine, int page);
// Page `page` (from 1) of every effect under assets/effects, each playing in its own cell.
void BuildGalleryEffects(engine::Engine& engine, int page);

}  // namespace game
