#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vec2.h"
#include "engine/physics/collision2d.h"
#include "engine/render/texture.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/board/block_data.h"

namespace engine {
class Collider2D;
class Image;
class PolygonCollider2D;
class RectTransform;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class Block;
class BoardHost;
class Logica;
struct OnAcrossEvent;
struct OnBombEvent;
struct OnCollisionEnterEvent;
struct OnCrossEvent;
struct OnVerticalEvent;

// Turns a ball contact into a hit on its brick: ball skill 0 is an ordinary hit, 1 a breaking
// hit, anything else does nothing.
class BallSkillLogic {
 public:
  explicit BallSkillLogic(Block& owner) : block(&owner) {}
  Block* block;
  void SwitchBallLogic(const OnCollisionEnterEvent& enterEvent);
};

// One brick on the board: its picture, its life number, its two colliders and the effects its
// behaviour attaches. The solid collider joins the board's seamless composite outline, so a
// ball contact does not say which brick was struck; every contact is announced to all bricks,
// and each tests the points against its own enlarged trigger box.
//
// Brick objects are pooled: init() makes a reused object equal to a new one, and
// DestoryBlockLogic() clears it before it goes back. The object comes from the layout "block",
// which must hold the children TxtLife, door (with left and righr), light and EfxGroup.
class Block : public engine::Component {
 public:
  bool isOpen = true;  // a gate's state; the flash and the number pop play only while open
  int32_t _life = 0;
  std::shared_ptr<BlockData> blockData;
  engine::Handle<Logica> BlockLogic;
  engine::PolygonCollider2D* mCollider = nullptr;  // solid shape (from the layout)
  engine::PolygonCollider2D* mTrigger = nullptr;   // enlarged trigger (added on creation)
  int32_t id = 0;
  int32_t blockType = 0;
  int32_t normalType = 0;
  int32_t lifeType = 6;  // colour band 1..6
  int32_t posX = 0;
  int32_t posY = 0;
  float intervalLife = 0;
  bool fall = false;
  engine::Image* blockImage = nullptr;
  engine::Sequence hitTweener;
  engine::Sequence txtTweener;
  std::unique_ptr<BallSkillLogic> SkillLogic;
  bool SoundPlaying = false;
  engine::Text* TxtLife = nullptr;
  engine::Image* door = nullptr;
  engine::Image* left = nullptr;
  engine::Image* righr = nullptr;
  engine::Image* light = nullptr;
  engine::RectTransform* EfxGroup = nullptr;

  Block();
  ~Block() override;

  // Finds the widgets of the layout and adds the trigger. False (and `error` says which
  // widget is missing) when the object lacks one; the board manager refuses such a layout.
  bool Bind(std::string* error = nullptr);

  // The brick's width: the current width of its rect.
  float with() const;

  // Placing, called by the level controller after it linked the record and copied its cell.
  void init();
  void SetLocalPostion();
  void MoveLocalPostion();
  // After init: the life left and a gate's state of a brick of a resumed stage.
  void RestoreState(int32_t lifeLeft, bool open);
  void EarthQuake();

  // Called by behaviours.
  void ReductionLife(int32_t life);
  void AddScore();
  void DisableCollder();
  // Called by the board when the brick goes back to the pool.
  void DestoryBlockLogic();

  // The contact test: every point inside the trigger box counts as one hit.
  void ColliderHit(const std::vector<engine::ContactPoint2D>& contacts, int32_t life, bool broken);
  void ColliderHitPos(const std::vector<engine::ContactPoint2D>& contacts, engine::Vec2 hitpos,
                      int32_t life, bool broken);
  void BlockBreak(int32_t life, bool destory);

  // Shapes, chosen by init from the id.
  void SetNormolBlock(float blockWith, float triggerWith);
  void SetTriBlock(float blockWith, float triggerWith);
  void SetBuffBlock(float buffWith);

  // Display.
  void initBlock();
  void SetLife();
  void UpdateColor();
  void UpDateBlock();
  void HitAnim(int32_t i);
  void TextAnim();
  void SubstractLife(int32_t life);

  void SetBlockData(std::shared_ptr<BlockData> data) { blockData = std::move(data); }
  const std::shared_ptr<BlockData>& GetBlockData() const { return blockData; }
  void SetIntervalLife(float interval) { intervalLife = interval; }
  void SetPos(int32_t x, int32_t y) {
    posX = x;
    posY = y;
  }
  int32_t GetPosX() const { return posX; }
  int32_t GetPosY() const { return posY; }
  int32_t GetLife() const { return _life; }

  // An item: its solid collider is a trigger that balls pass through.
  bool IsItem() const;
  // The level screen holding the board this brick stands on, or null.
  BoardHost* Host() const;
  // Whether the brick's handlers are on the event bus (exactly while it shows a brick).
  bool registered() const { return registered_; }

  // Bus handlers.
  void CollisionEnterEvent(OnCollisionEnterEvent& e);
  void OnAcrossEvent(game::OnAcrossEvent& e);
  void OnVerticalEvent(game::OnVerticalEvent& e);
  void OnCrossEvent(game::OnCrossEvent& e);
  void OnBombEvent(game::OnBombEvent& e);
  void UnRegisterEvent();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Where a contact can hit this brick: false when no contact can (not set up, or an item),
  // else the world box of its trigger. It changes only when a transform moves (see
  // RectTransform::changeCount) or sHitShapeChanges counts up.
  bool HitBox(engine::Rect& box);
  inline static std::uint64_t sHitShapeChanges = 0;

 private:
  void RegisterEvent();
  void DestroyBehaviours();
  void ResetWidgets(bool keepGate);
  void SetSpriteIfKnown(engine::Image& image, const std::string& name, bool blankWhenUnknown);
  // A picture named from the brick's stem and a colour band, as last shown on an image: a
  // hit shows the same band again and again, and putting the name together and looking it up
  // cost more than the rest of the hit.
  using PictureName = std::string (*)(const std::string& stem, int band);
  struct ShownPicture {
    PictureName name = nullptr;
    std::string stem;
    int band = 0;
    const engine::Sprite* sprite = nullptr;  // null: no picture has the name
  };
  // Shows on `image` the picture `name` gives for this brick's stem and `band`, or none when
  // there is no such picture.
  void ShowPicture(engine::Image& image, ShownPicture& shown, PictureName name, int band);
  // Clearing events reach the behaviour this way.
  void Clear(bool toDestory);

  // The world box of the trigger, kept until the brick or a parent moves.
  const engine::Rect& TriggerBox();
  void MarkBoxDirty();

  bool bound_ = false;
  bool registered_ = false;
  // What the layout gave, put back whenever the object shows another brick.
  std::vector<engine::Vec2> layoutPoints_;
  std::optional<engine::Sprite> layoutSprite_;
  float layoutFontSize_ = 0;
  float doorLeftX_ = 0;
  float doorRightX_ = 0;
  float cell_ = 0;  // width of one board cell, noted when placed
  engine::Tween moveTween_;
  ShownPicture bandPicture_;   // on blockImage
  ShownPicture flashPicture_;  // on light
  engine::Rect box_;
  std::uint64_t boxVersion_ = 0;
  std::size_t boxPointCount_ = 0;
  bool boxDirty_ = true;
};

}  // namespace game
