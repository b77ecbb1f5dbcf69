#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider2D;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BoardHost;

// The floor under the board. Normally a trigger: every ball that falls into it lands there.
// Under the bounce booster it is solid and sends balls back up for 50 hits, counted whichever
// ball makes them and across turns, then turns back into a trigger.
//
// Its collider is the one on its object (a box over the object's rect when the layout gives
// none). Widgets, found by name in its screen: ImgShell (the shield sign), TextShell (the
// hits left).
class BottomLand : public engine::Component {
 public:
  static constexpr int kBoosterBounces = 50;
  static constexpr int kSafeLineOrderOffset = 5;  // above the level screen's layer

  // The level screen (for its layer); found in the screen when the floor starts, unless set.
  void SetHost(BoardHost* host) { panelGame = host; }

  // The floor turns solid for `bounces` hits (50; fewer for a resumed stage); the safety line
  // plays and the shield shows the count. A second start while on restarts the count and
  // replaces the safety line.
  void StartBoosterBounce(int bounces = kBoosterBounces);
  // The floor is a trigger again; the safety line goes and the shield hides. BounceNum keeps
  // its value.
  void EndBoosterBounce();
  bool isSolid() const;

  int BounceNum = kBoosterBounces;
  engine::Collider2D* collider() const;
  // The running safety-line effect, or null.
  engine::GameObject* safeLine() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void FindParts();
  void ShowShell(bool on);

  engine::Handle<engine::Collider2D> mCollider;
  BoardHost* panelGame = nullptr;
  engine::Handle<engine::GameObject> efxSafeLine;
  engine::GameObject* ImgShell = nullptr;
  engine::Text* TextShell = nullptr;
};

}  // namespace game
