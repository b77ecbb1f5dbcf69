#pragma once

#include <deque>

#include "engine/core/vec2.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// What a bot's finger does, one injected touch at a time: each touch is followed by a number
// of frames before the next, as a player's hand takes its time.
class TouchScript {
 public:
  enum class Kind { Down, Move, Up };

  void Push(Kind kind, engine::Vec2 screen, int framesAfter) {
    touches_.push_back({kind, screen, framesAfter});
  }
  // Holds the next touch (or the caller's next look) back for `frames` frames.
  void Wait(int frames) { wait_ = frames; }

  // Injects the next touch into `input` once the frames after the previous one have run;
  // true while the script is busy (waiting or touching), false when it has nothing to do.
  bool Step(engine::Input& input);

 private:
  struct Touch {
    Kind kind;
    engine::Vec2 screen;
    int framesAfter;
  };
  std::deque<Touch> touches_;
  int wait_ = 0;
};

}  // namespace game
