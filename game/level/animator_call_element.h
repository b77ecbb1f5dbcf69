#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/fx/animator.h"

namespace game {

// A callback that knows who it is: copies of one SharedCall compare equal, two callbacks
// made separately never do, so a list can hold a callback at most once and remove it again.
template <class Signature>
class SharedCall;

template <class... Args>
class SharedCall<void(Args...)> {
 public:
  SharedCall() = default;
  SharedCall(std::function<void(Args...)> fn)  // NOLINT: implicit on purpose
      : fn_(std::make_shared<std::function<void(Args...)>>(std::move(fn))) {}

  void operator()(Args... args) const {
    if (fn_ && *fn_) (*fn_)(args...);
  }
  explicit operator bool() const { return fn_ && *fn_; }
  bool operator==(const SharedCall& other) const { return fn_ == other.fn_; }

 private:
  std::shared_ptr<std::function<void(Args...)>> fn_;
};

// A one-shot end callback, and a lasting one that gets the layer index and the short-name
// hash of the state playing on that layer.
using AnimatorOverAction = SharedCall<void()>;
using AnimatorStateAction = SharedCall<void(int layer, std::int32_t shortNameHash)>;

// The end callbacks registered for one animator.
struct AnimatorCallElement {
  engine::Handle<engine::Animator> animator;
  std::vector<AnimatorOverAction> onOver;                  // run once, then forgotten
  std::vector<AnimatorStateAction> onOverByStateNameHash;  // run at every end
};

}  // namespace game
