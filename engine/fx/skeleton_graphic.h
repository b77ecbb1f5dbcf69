#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/vec2.h"
#include "engine/fx/animation_clip.h"
#include "engine/render/renderable.h"

namespace engine {

struct Sprite;

// A rig of sprite parts with named animations (the chest, the logo).
struct SkeletonData {
  struct Part {
    std::string name;
    std::string sprite;
    Vec2 position;  // of the part's centre, from the rect's centre, in the object's units
    Vec2 size{100, 100};
    float rotation = 0;
    Vec2 pivot{0.5f, 0.5f};  // what the part turns and scales about
  };
  std::vector<Part> parts;
  // Tracks name a part as their path; properties as AnimationTrack's (alpha included).
  std::vector<std::shared_ptr<AnimationClip>> animations;
  const AnimationClip* Find(std::string_view name) const;
};

// Reads {"parts": [{name, sprite, pos, size, rotation, pivot}], "animations": [{name, length,
// loop, tracks}]}; the error names the place, empty when all is well.
std::string ParseSkeletonData(const nlohmann::json& json, SkeletonData& out);

// Draws a skeleton's parts inside its rect and plays one named animation at a time, at
// `timeScale` (0 holds it). The completion callback runs each time the animation reaches its
// end (every loop of a looping one). Scaled time unless `unscaledTime`.
class SkeletonGraphic : public Renderable {
 public:
  // Loads assets/art/skeletons/NAME.json; false (and one diagnostic line) when it is missing
  // or malformed, and the graphic then draws nothing.
  bool LoadSkeleton(std::string_view name);
  void SetSkeleton(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* skeleton() const { return data_.get(); }

  // Starts `animation` from its beginning; an unknown name logs and keeps the current one.
  bool SetAnimation(std::string_view animation, bool loop);
  const std::string& animationName() const { return animation_; }
  bool isComplete() const { return complete_; }
  float animationTime() const { return time_; }

  float timeScale = 1;
  bool unscaledTime = false;
  void SetOnComplete(std::function<void(const std::string&)> fn) { onComplete_ = std::move(fn); }

  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

  // Advances the animation by `seconds` of animation time (before timeScale).
  void Advance(float seconds);
  void Update() override;
  void Draw(DrawList& list) override;

 private:
  std::shared_ptr<const SkeletonData> data_;
  const AnimationClip* clip_ = nullptr;
  std::string animation_;
  bool loop_ = false;
  float time_ = 0;
  bool complete_ = false;
  float alpha_ = 1;
  std::function<void(const std::string&)> onComplete_;
};

}  // namespace engine
