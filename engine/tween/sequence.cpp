/*
 * Builds a timeline through a weak reference: each builder looks up the live SequenceCore and
 * changes nothing when the sequence is gone. A tween to be placed is first taken out of the
 * manager's play list, then its ownership passes to the SequenceCore at the chosen time. The
 * builders return *this either way, so a chain keeps working.
 */
#include "engine/tween/sequence.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {

SequenceCore* AsSequence(TweenCore* core) {
  return dynamic_cast<SequenceCore*>(core);
}

// Takes `tween` out of the play list for nesting; null (with a warning) when it cannot be.
std::unique_ptr<TweenCore> TakeForNesting(const TweenRef& tween, const SequenceCore& into) {
  TweenManager& manager = TweenManager::Of();
  TweenCore* core = manager.Lookup(tween.id());
  if (!core) return nullptr;  // already gone: nothing to place
  if (core == &into || core->nested) {
    Log::Warning("Sequence: a tween can be placed once, and not in itself");
    return nullptr;
  }
  // Only ownership moves: the id stays in the manager's index, so a TweenRef to the child still
  // resolves while it is nested.
  return manager.Adopt(tween.id());
}

}  // namespace

Sequence& Sequence::Append(const TweenRef& tween) {
  SequenceCore* seq = AsSequence(Core());
  if (!seq) return *this;
  // The slot covers the child's delay and loops: with the end at 2 s, a child of 0.5 s delay and 1
  // s length moves the end to 3.5 s.
  if (auto owned = TakeForNesting(tween, *seq)) seq->Place(seq->end(), std::move(owned));
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  SequenceCore* seq = AsSequence(Core());
  if (!seq) return *this;
  // Appended intervals and callbacks leave lastStart() alone, so a Join after them still lines up
  // with the last tween placed.
  if (auto owned = TakeForNesting(tween, *seq)) seq->Place(seq->lastStart(), std::move(owned));
  return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenRef& tween) {
  SequenceCore* seq = AsSequence(Core());
  if (!seq) return *this;
  if (auto owned = TakeForNesting(tween, *seq))
    seq->Place(seconds > 0 ? seconds : 0, std::move(owned));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* seq = AsSequence(Core()); seq && seconds > 0) seq->Extend(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* seq = AsSequence(Core()); seq && seconds > 0) seq->ShiftAll(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceCore* seq = AsSequence(Core())) seq->PlaceCallback(seq->end(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (SequenceCore* seq = AsSequence(Core()))
    seq->PlaceCallback(seconds > 0 ? seconds : 0, std::move(fn));
  return *this;
}

}  // namespace engine
