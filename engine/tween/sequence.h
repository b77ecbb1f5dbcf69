#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace engine {

// A reference to a timeline of tweens, intervals and callbacks that plays as one tween
// (loops, ease and delay apply to the whole). Made by TweenManager::NewSequence().
//
// Adding a tween moves it into the sequence: it no longer plays by itself, and its own delay,
// loops and ease play inside its slot (infinite loops count as one; its time follows the
// sequence, scaled or real). Build the timeline before
// the first frame passes; items added later are placed but the elapsed time is not replayed.
class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;

  // Places `tween` at the end of the timeline.
  Sequence& Append(const TweenRef& tween);
  // Places `tween` at the start of the item appended or inserted last (parallel to it).
  Sequence& Join(const TweenRef& tween);
  // Places `tween` at `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const TweenRef& tween);
  // Extends the end of the timeline by `seconds`.
  Sequence& AppendInterval(float seconds);
  // Shifts everything placed so far `seconds` later.
  Sequence& PrependInterval(float seconds);
  // Calls `fn` when playback reaches the current end of the timeline.
  Sequence& AppendCallback(std::function<void()> fn);
  // Calls `fn` when playback reaches `seconds`.
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

 private:
  explicit Sequence(std::uint64_t id) : TweenSettings<Sequence>(id) {}
  friend class TweenManager;
};

}  // namespace engine
