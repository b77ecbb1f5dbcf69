/*
 * Plays nested tweens and callbacks by moving a head along one timeline. The base class turns
 * elapsed time into eased progress, Apply scales that to a timeline position, and Render walks the
 * items forwards or backwards from the previous head. Show then maps the position to a child's own
 * time and drives it with Goto. Callbacks fire only on the forward walk.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEps = 1e-5;
}

bool SequenceCore::Targets(ObjectId target) const {
  if (TweenCore::Targets(target)) return true;
  for (const Item& item : items_) {
    if (item.tween && !item.tween->IsStopped() && item.tween->Targets(target)) return true;
  }
  return false;
}

bool SequenceCore::StopNested(ObjectId target) {
  bool any = false;
  for (Item& item : items_) {
    if (!item.tween || item.tween->IsStopped()) continue;
    if (item.tween->hasTarget && item.tween->target.id() == target) {
      item.tween->stopped = true;
      any = true;
    } else {
      // The recursive call stands before `any`, or short-circuiting would skip the remaining
      // nested sequences once one match was found.
      any = item.tween->StopNested(target) || any;
    }
  }
  return any;
}

void SequenceCore::Place(double at, std::unique_ptr<TweenCore> tween) {
  // Set before FullDuration() is read: a nested tween counts infinite loops as one, otherwise the
  // span would be infinite.
  tween->nested = true;
  double span = tween->FullDuration();
  lastStart_ = at;
  duration_ = std::max(duration_, at + span);
  Item item;
  item.start = at;
  item.tween = std::move(tween);
  // upper_bound lands after items with an equal start, so items placed at the same time keep their
  // order of placement.
  auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                              [](double t, const Item& i) { return t < i.start; });
  items_.insert(pos, std::move(item));
}

void SequenceCore::PlaceCallback(double at, std::function<void()> fn) {
  duration_ = std::max(duration_, at);
  Item item;
  item.start = at;
  item.callback = std::move(fn);
  auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                              [](double t, const Item& i) { return t < i.start; });
  items_.insert(pos, std::move(item));
}

void SequenceCore::ShiftAll(double seconds) {
  for (Item& item : items_) item.start += seconds;
  lastStart_ += seconds;
  duration_ += seconds;
}

void SequenceCore::CollectIds(std::vector<std::uint64_t>& out) const {
  for (const Item& item : items_) {
    if (!item.tween) continue;
    out.push_back(item.tween->id);
    if (auto* seq = dynamic_cast<const SequenceCore*>(item.tween.get())) seq->CollectIds(out);
  }
}

void SequenceCore::CrossLoop(int finished) {
  // Play the finished loop out to its end so every child completes and every callback fires.
  bool backwards = loopType == LoopType::Yoyo && finished % 2 == 1;
  Render(backwards ? 0 : duration_);
  if (loopType != LoopType::Restart) return;
  // Rewind the children, latest first, so the earliest start value is the one left showing.
  RenderBackward(0);
  // Puts the head before 0 again, so callbacks, including one at 0, fire in the next loop.
  head_ = -1;
}

void SequenceCore::Render(double time) {
  if (time >= head_) {
    RenderForward(time);
  } else {
    RenderBackward(time);
  }
  head_ = time;
}

void SequenceCore::RenderForward(double time) {
  // NOTE: callbacks may append to this sequence; walk by index.
  for (std::size_t i = 0; i < items_.size() && !IsStopped(); ++i) {
    Item& item = items_[i];
    if (item.tween) {
      if (time >= item.start - kEps || item.tween->started) Show(item, time);
    } else if (item.start > head_ && item.start <= time + kEps) {
      if (item.callback) item.callback();
    }
  }
}

void SequenceCore::RenderBackward(double time) {
  for (std::size_t i = items_.size(); i-- > 0 && !IsStopped();) {
    Item& item = items_[i];
    if (item.tween && item.tween->started) Show(item, time);
  }
}

void SequenceCore::Show(Item& item, double time) {
  // With a start of 2 and a full duration of 1, time 2.25 gives 0.25 and time 5 gives 1, the
  // child's end.
  double local = std::clamp(time - item.start, 0.0, item.tween->FullDuration());
  if (local < kEps) local = 0;  // float noise from summed frame times
  // An unchanged position is skipped, so a finished child stops writing its value and calling
  // OnUpdate every frame.
  if (local == item.shown) return;
  // Stored before Goto, because a callback run there may insert into items_ and leave `item`
  // dangling.
  item.shown = local;
  item.tween->Goto(local);
}

}  // namespace engine
