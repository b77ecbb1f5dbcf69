/*
 * Turns a JSON rig into parts and clips, then plays one clip and draws a textured quad for each
 * visible part. Advance moves time_ and reports completions, while Draw works out the poses afresh
 * from time_, so no pose is stored between frames. clip_ is a plain pointer into the skeleton that
 * data_ keeps alive, so replacing data_ means clearing clip_ and finding the clip again by name.
 */
#include "engine/fx/skeleton_graphic.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using nlohmann::json;

// A missing key gives the fallback, while a value of the wrong shape throws a std::string that
// ParseSkeletonData catches. Elements that are not numbers throw the JSON library's own exception
// instead.
Vec2 Pair(const json& j, const char* key, Vec2 fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_array() || it->size() != 2) throw std::string(key) + ": expected [x, y]";
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The pose of one part at time t: its rest values with the animation's tracks on top.
struct Pose {
  Vec2 position;
  Vec2 scale{1, 1};
  float rotation = 0;
  float alpha = 1;
};

// Position and rotation tracks add to the rest values; scale and alpha tracks replace them. A part
// resting at x = 10 with a position.x track at 5 stands at 15. Tracks apply in order and each sum
// starts from the rest value, so of two tracks on one property the last wins.
Pose PoseOf(const SkeletonData::Part& part, const AnimationClip* clip, float t) {
  Pose pose{part.position, {1, 1}, part.rotation, 1};
  if (!clip) return pose;
  for (const AnimationTrack& tr : clip->tracks) {
    if (tr.path != part.name) continue;
    float v = tr.Evaluate(t);
    if (tr.property == "position.x")
      pose.position.x = part.position.x + v;
    else if (tr.property == "position.y")
      pose.position.y = part.position.y + v;
    else if (tr.property == "scale")
      pose.scale = {v, v};
    else if (tr.property == "scale.x")
      pose.scale.x = v;
    else if (tr.property == "scale.y")
      pose.scale.y = v;
    else if (tr.property == "rotation")
      pose.rotation = part.rotation + v;
    else if (tr.property == "alpha")
      pose.alpha = v;
  }
  return pose;
}

}  // namespace

// The first of several clips with the same name is found. The pointer stays owned by this skeleton
// and must not outlive it.
const AnimationClip* SkeletonData::Find(std::string_view name) const {
  for (const auto& a : animations) {
    if (a->name == name) return a.get();
  }
  return nullptr;
}

std::string ParseSkeletonData(const json& j, SkeletonData& out) {
  // Filled aside and moved into `out` at the very end, so an error leaves `out` as it was.
  SkeletonData data;
  try {
    const json& parts = j.at("parts");
    for (size_t i = 0; i < parts.size(); ++i) {
      const json& p = parts[i];
      SkeletonData::Part part;
      part.name = p.at("name").get<std::string>();
      part.sprite = p.value("sprite", "");
      part.position = Pair(p, "pos", {});
      part.size = Pair(p, "size", {100, 100});
      part.pivot = Pair(p, "pivot", {0.5f, 0.5f});
      part.rotation = p.value("rotation", 0.0f);
      data.parts.push_back(std::move(part));
    }
    // The animations read as the states of a one-layer controller.
    AnimatorController asController;
    // Each clip is wrapped as {"name": ..., "clip": ...}, the form in which the controller parser
    // takes a state.
    json states = json::array();
    for (const json& a : j.value("animations", json::array()))
      states.push_back({{"name", a.value("name", "")}, {"clip", a}});
    if (std::string e = ParseAnimatorController(json{{"states", states}}, asController);
        !e.empty()) {
      return "animations: " + e;
    }
    if (!asController.layers.empty()) {
      for (const auto& s : asController.layers[0].states) data.animations.push_back(s.clip);
    }
  } catch (const std::string& e) {
    return e;
  } catch (const json::exception& e) {
    return e.what();
  }
  out = std::move(data);
  return {};
}

// The skeleton is replaced only after a full parse.
bool SkeletonGraphic::LoadSkeleton(std::string_view name) {
  auto file = engine().options().assetsDir / "art" / "skeletons" / (std::string(name) + ".json");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value. An unreadable file gives
  // empty text, which is discarded too, so the stream is tested first to report the right cause.
  auto j = json::parse(text.str(), nullptr, false);
  auto data = std::make_shared<SkeletonData>();
  std::string error = !in                ? "cannot be read"
                      : j.is_discarded() ? "not valid JSON"
                                         : ParseSkeletonData(j, *data);
  if (!error.empty()) {
    Log::Error(file.string(), ": ", error);
    return false;
  }
  SetSkeleton(std::move(data));
  return true;
}

void SkeletonGraphic::SetSkeleton(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  // SetAnimation leaves clip_ alone when it finds no match, so the pointer into the old skeleton
  // has to go first. The parts then stand at rest, and animation_ keeps the name for the next
  // skeleton.
  clip_ = nullptr;
  std::string again = animation_;
  if (!again.empty()) SetAnimation(again, loop_);
}

bool SkeletonGraphic::SetAnimation(std::string_view animation, bool loop) {
  const AnimationClip* clip = data_ ? data_->Find(animation) : nullptr;
  if (!clip) {
    Log::Warning("SkeletonGraphic on '", gameObject().name(), "': no animation '", animation, "'");
    return false;
  }
  clip_ = clip;
  animation_ = std::string(animation);
  loop_ = loop;
  // Asking for the animation already playing also restarts it.
  time_ = 0;
  complete_ = false;
  return true;
}

void SkeletonGraphic::Update() {
  const Time& t = engine().time();
  Advance(unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void SkeletonGraphic::Advance(float seconds) {
  // A finished animation that does not loop stays on its last pose until SetAnimation clears
  // complete_.
  if (!clip_ || (complete_ && !loop_)) return;
  float step = seconds * timeScale;
  if (step <= 0) return;
  float len = clip_->length;
  float before = time_;
  time_ += step;
  // Counts the ends crossed in this step: with length 2, going from 1.5 to 4.5 gives 2 - 0 = 2
  // passes.
  int passes =
      static_cast<int>(std::floor(time_ / len)) - static_cast<int>(std::floor(before / len));
  // Without looping the end is reached once, however far the step overshoots.
  if (!loop_ && time_ >= len) {
    time_ = len;
    passes = 1;
    complete_ = true;
  }
  // A callback may call SetAnimation, which changes animation_; the copy keeps the name steady for
  // the calls still to come. The time is already stored, so a restart made there is not
  // overwritten.
  std::string name = animation_;
  for (int i = 0; i < passes && onComplete_; ++i) onComplete_(name);
}

void SkeletonGraphic::Draw(DrawList& list) {
  if (!data_) return;
  // time_ runs on across loops and is wrapped here: 4.5 in a clip of length 2 shows the pose at
  // 0.5.
  float t = !clip_ ? 0 : loop_ ? std::fmod(time_, clip_->length) : std::min(time_, clip_->length);
  Affine toWorld = transform().localToWorld();
  Vec2 centre = transform().rect().center();
  auto& library = SpriteLibrary::Of();
  for (const SkeletonData::Part& part : data_->parts) {
    Pose pose = PoseOf(part, clip_, t);
    if (pose.alpha * alpha_ <= 0 || part.sprite.empty()) continue;
    const Sprite* sprite = library.Get(part.sprite);
    // The corners are measured from the pivot, so rotation and scale act about it. A 100 by 40
    // part with pivot (0, 0.5) spans (0, -20) to (100, 20).
    Vec2 lo = {-part.size.x * part.pivot.x, -part.size.y * part.pivot.y};
    Vec2 hi = lo + part.size;
    // The pivot is shifted from the part's centre so that `position` still means the centre. In
    // the same example the shift is (-50, 0), which brings the middle of the box back to zero.
    Affine local = Affine::FromTRS(
        centre + pose.position + Vec2::Scale(part.size, part.pivot - Vec2{0.5f, 0.5f}),
        pose.rotation, pose.scale);
    Affine m = toWorld * local;
    // The corners go round the outline, not across it.
    Vec2 corners[4] = {m.Apply(lo), m.Apply({lo.x, hi.y}), m.Apply(hi), m.Apply({hi.x, lo.y})};
    list.AddQuad(sprite->texture, corners, sprite->uv,
                 Color::White().WithAlpha(pose.alpha * alpha_));
  }
}

}  // namespace engine
