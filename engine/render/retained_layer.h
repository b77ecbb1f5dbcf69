#pragma once

// Internal to the SDL backend: SDL types do not leave engine/render.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// The pixels of a frame's first commands, kept from frame to frame.
//
// Most of a frame is what it was the frame before: the background, the board's grid, the
// bricks and their numbers, the head and the buttons. Those come first in the draw order;
// what moves every frame (balls, their trails, bursts) mostly comes after. The layer keeps
// the target's pixels after a leading run of commands (the layer's commands), and the
// backend then only
//   - puts the layer's pixels back where last frame's other commands drew,
//   - redraws the layer's commands inside the rects where they differ from last frame's
//     (old and new places alike), and keeps those pixels,
//   - draws the other commands over it as before.
// A pixel outside every redrawn rect meets the very same commands in the same order as the
// frame it was kept from, so the frame's pixels are those of drawing every command anew.
//
// Where the layer ends is chosen each frame by cost: a command that changed since the last
// frame costs a redraw of what lies under its old and new place when it is in the layer, and
// its own drawing when it is not.
class RetainedLayer {
 public:
  // What the kept pixels depend on besides the commands; a change drops the pixels.
  struct Frame {
    const SDL_Surface* target = nullptr;
    int width = 0, height = 0, pitch = 0;
    std::uint32_t format = 0;
    SDL_Rect viewport{};
    std::uint32_t clear = 0;  // the viewport's clear colour, as the target holds it
    float cx = 0, cy = 0, ppu = 0;
    bool operator==(const Frame&) const;
  };

  // The pixels every command may write (conservatively), within `clip` (its clip, or the
  // viewport); empty for a command that draws nothing.
  static SDL_Rect Bounds(const DrawCommand& c, const SDL_Rect& clip, float cx, float cy, float ppu);

  // Chooses how many of `commands` the layer holds this frame; `bounds` are theirs.
  std::size_t Split(const std::vector<const DrawCommand*>& commands,
                    const std::vector<SDL_Rect>& bounds);

  // The rects (within the target) to redraw so the layer holds `commands[0, count)`: the
  // whole target when the kept pixels are not of `frame`.
  // The rects are valid until the next call.
  const std::vector<SDL_Rect>& Damage(const Frame& frame,
                                      const std::vector<const DrawCommand*>& commands,
                                      const std::vector<SDL_Rect>& bounds, std::size_t count);
  // Keeps `commands[0, count)` as the layer's commands, and the target's pixels in `damage`
  // (which the backend has just redrawn). The target must not need locking.
  void Keep(const Frame& frame, const std::vector<const DrawCommand*>& commands,
            const std::vector<SDL_Rect>& bounds, std::size_t count,
            const std::vector<SDL_Rect>& damage, const SDL_Surface& target);

  // Where the commands drawn over the layer wrote this frame (added one command at a time),
  // and putting the layer's pixels back there the next frame.
  void ClearOverdraw();
  void AddOverdraw(const SDL_Rect& r);
  void RestoreOverdraw(SDL_Surface& target) const;

  // Whether the layer has pixels; Drop forgets them (and the commands).
  bool valid() const { return valid_; }
  void Drop();
  // A texture the layer's commands use is gone: drops the layer when it used it.
  void Forget(std::uint32_t textureId);

 private:
  struct Kept {
    DrawCommand command;
    SDL_Rect bounds{};
  };

  bool valid_ = false;
  Frame frame_{};
  std::vector<std::uint32_t> pixels_;  // frame_.width × frame_.height
  std::vector<Kept> kept_;
  std::size_t keptCount_ = 0;
  std::vector<SDL_Rect> damage_;
  std::size_t head_ = 0;  // of the kept commands, how many Damage found unchanged
  // Last frame's commands, told apart cheaply (for choosing the split only).
  std::vector<std::uint64_t> lastPrints_;
  std::vector<std::uint64_t> prints_;
  // Per band of kBandRows target rows, the span [first, second) the commands over the layer
  // wrote there; overdrawTop_ and overdrawBottom_ count bands.
  static constexpr int kBandRows = 8;
  std::vector<std::pair<int, int>> overdraw_;
  int overdrawTop_ = 0, overdrawBottom_ = 0;
};

}  // namespace engine
