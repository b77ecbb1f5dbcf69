/*
 * Runs one pooled brick from set-up through hits to its return to the pool. Set-up clears what the
 * last brick left, attaches a behaviour chosen by id, shapes the two colliders and draws picture
 * and number. Ball contacts arrive from the contact hub and clearing events from the bus; both end
 * in calls to the behaviour, which decides what a hit does. A behaviour may release the brick in
 * the middle of such a call, so code that goes on afterwards checks the behaviour handle or the
 * registration flag again.
 */
#include "game/board/block.h"
#include "game/board/block_contact_hub.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/art/sprite_library.h"
#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/res/resource_loader.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"
#include "engine/ui/text.h"
#include "game/board/board_events.h"
#include "game/board/board_group.h"
#include "game/board/board_host.h"
#include "game/board/logica.h"
#include "game/board/logica11.h"
#include "game/board/particle_manager.h"
#include "game/generator/brick_kind.h"

namespace game {

namespace {

// Falls back to a plain Logica when MakeLogica has nothing for the id, so init has a behaviour to
// attach for unknown ids too.
std::unique_ptr<Logica> BehaviourFor(int32_t id) {
  if (std::unique_ptr<Logica> made = MakeLogica(id)) return made;
  return std::make_unique<Logica>();
}

// One world unit in the game's canvas is 1920 / 10 canvas units; the score text rises half
// a world unit.
constexpr float kScoreRise = 0.5f;

// The pictures a brick shows over its life: its colour band, and the flash of a hit.
std::string BandPicture(const std::string& stem, int band) {
  return stem + "_" + std::to_string(band);
}
// The parameters are unused; they are there to fit PictureName, so that ShowPicture can take this
// function like the other two.
std::string SquareFlash(const std::string&, int) {
  return "brick_img_square_1_1";
}
// The band goes in twice: stem "a" and band 3 give "a_3_3".
std::string SquareBandFlash(const std::string& stem, int band) {
  return stem + "_" + std::to_string(band) + "_" + std::to_string(band);
}

}  // namespace

void BallSkillLogic::SwitchBallLogic(const OnCollisionEnterEvent& enterEvent) {
  if (enterEvent.ballId == 0) {
    block->ColliderHit(enterEvent.contacts, enterEvent.life, false);
  } else if (enterEvent.ballId == 1) {
    // With true, BlockBreak goes on to OnBreaked even when OnCollision returns false.
    block->ColliderHit(enterEvent.contacts, enterEvent.life, true);
  }
}

Block::Block() = default;
Block::~Block() = default;

// Does its work once: after a success, later calls return true straight away, so the trigger is
// not added again. After a failure bound_ stays false, which keeps ResetWidgets and the hit test
// from using the missing widgets.
bool Block::Bind(std::string* error) {
  if (bound_) return true;
  engine::GameObject& go = gameObject();
  auto fail = [&](const char* widget, const char* what) {
    if (error) *error = std::string("the brick misses the widget '") + widget + "' (" + what + ")";
    return false;
  };
  auto findImage = [&](const char* name) -> engine::Image* {
    engine::GameObject* o = go.Find(name);
    return o ? o->GetComponent<engine::Image>() : nullptr;
  };
  blockImage = go.GetComponent<engine::Image>();
  if (!blockImage) return fail("Image", "on the brick itself");
  mCollider = go.GetComponent<engine::PolygonCollider2D>();
  if (!mCollider) return fail("PolygonCollider2D", "on the brick itself");
  engine::GameObject* txt = go.Find("TxtLife");
  TxtLife = txt ? txt->GetComponent<engine::Text>() : nullptr;
  if (!TxtLife) return fail("TxtLife", "a Text");
  if (!(door = findImage("door"))) return fail("door", "an Image");
  if (!(left = findImage("left"))) return fail("left", "an Image under door");
  if (!(righr = findImage("righr"))) return fail("righr", "an Image under door");
  if (!(light = findImage("light"))) return fail("light", "an Image");
  engine::GameObject* efx = go.Find("EfxGroup");
  if (!efx) return fail("EfxGroup", "the effect container");
  EfxGroup = &efx->transform();

  // Added only when every widget has been found, so a failed Bind can be tried again without
  // piling up triggers.
  mTrigger = &go.AddComponent<engine::PolygonCollider2D>();
  mTrigger->SetTrigger(true);
  // The layout's values must be noted before init changes any of them, because ResetWidgets
  // restores them for each new brick.
  layoutPoints_ = mCollider->points();
  layoutSprite_ =
      blockImage->sprite() ? std::optional<engine::Sprite>(*blockImage->sprite()) : std::nullopt;
  layoutFontSize_ = TxtLife->fontSize();
  doorLeftX_ = left->transform().localPosition().x;
  doorRightX_ = righr->transform().localPosition().x;
  bound_ = true;
  MarkBoxDirty();
  return true;
}

float Block::with() const {
  return transform().rect().width;
}

void Block::Awake() {
  Bind(nullptr);
}

// init and CollisionEnterEvent make the same check, so it does not matter which of them runs
// first.
void Block::Start() {
  if (!SkillLogic) SkillLogic = std::make_unique<BallSkillLogic>(*this);
}

void Block::OnDestroy() {
  UnRegisterEvent();
}

// A brick that is off the bus shows nothing, so whatever touches its trigger is ignored.
void Block::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!registered_) return;
  if (Logica* logic = BlockLogic.Get()) logic->OnTrigger(other.gameObject());
}

// Ball contacts come through the hub, which picks out the bricks they touch; the four clearing
// events come straight from the bus. The guard keeps a second init on a live brick from adding its
// handlers twice.
void Block::RegisterEvent() {
  if (registered_) return;
  engine::EventBus& bus = engine::EventBus::Of();
  engine().Get<BlockContactHub>().Add(*this);
  bus.Register<game::OnAcrossEvent>(this, [this](game::OnAcrossEvent& e) { OnAcrossEvent(e); });
  bus.Register<game::OnVerticalEvent>(this,
                                      [this](game::OnVerticalEvent& e) { OnVerticalEvent(e); });
  bus.Register<game::OnCrossEvent>(this, [this](game::OnCrossEvent& e) { OnCrossEvent(e); });
  bus.Register<game::OnBombEvent>(this, [this](game::OnBombEvent& e) { OnBombEvent(e); });
  registered_ = true;
}

// Can be called repeatedly: init without a record, the return to the pool and OnDestroy all come
// here, and only the first call after a registration does anything.
void Block::UnRegisterEvent() {
  if (!registered_) return;
  engine().Get<BlockContactHub>().Remove(*this);
  engine::EventBus::Of().UnregisterAll(this);
  registered_ = false;
}

void Block::DestroyBehaviours() {
  engine::GameObject& go = gameObject();
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    if (auto* logic = dynamic_cast<Logica*>(go.component(i)); logic && !logic->isBeingDestroyed()) {
      go.DestroyComponent(*logic);
    }
  }
  // Cleared at once, so that callers further up the stack that look at BlockLogic again see that
  // the behaviour is gone.
  BlockLogic.Reset();
  if (EfxGroup) {
    engine::GameObject& group = EfxGroup->gameObject();
    // The children are copied to a list first, so the walk does not depend on the group's child
    // list staying unchanged during destruction.
    std::vector<engine::GameObject*> children;
    for (std::size_t i = 0; i < group.childCount(); ++i) children.push_back(group.child(i));
    for (engine::GameObject* child : children) {
      child->SetActive(false);
      go.scene().Destroy(*child);
    }
  }
}

// Undoes whatever the previous brick did to the shared widgets. With keepGate the door's
// visibility, isOpen and the number's position stay as they are; DestoryBlockLogic asks for that,
// and the next init resets them too.
void Block::ResetWidgets(bool keepGate) {
  if (!bound_) return;
  // The tweens stop first, since a running one would overwrite the alpha and scale set below.
  hitTweener.Kill();
  txtTweener.Kill();
  moveTween_.Kill();
  blockImage->SetEnabled(true);
  blockImage->SetSprite(layoutSprite_ ? &*layoutSprite_ : nullptr);
  mCollider->SetPoints(layoutPoints_);
  MarkBoxDirty();
  // These calls undo SetBuffBlock, which makes the solid collider a trigger outside the composite,
  // and DisableCollder, which switches both colliders off.
  mCollider->SetUsedByComposite(true);
  mCollider->SetTrigger(false);
  mCollider->SetEnabled(true);
  mTrigger->SetTrigger(true);
  mTrigger->SetEnabled(true);
  TxtLife->gameObject().SetActive(true);
  TxtLife->SetEnabled(true);
  TxtLife->SetFontSize(layoutFontSize_);
  TxtLife->transform().SetLocalScale({1, 1});
  light->SetAlpha(0);
  if (!keepGate) {
    isOpen = true;
    door->gameObject().SetActive(false);
    TxtLife->transform().SetAnchoredPosition({0, 0});
    TxtLife->transform().SetPivot({0.5f, 0.5f});
  }
  // The gate's panels go back to closed, whatever tween was moving them.
  engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(&left->gameObject()));
  engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(&righr->gameObject()));
  left->transform().SetLocalPosition({doorLeftX_, left->transform().localPosition().y});
  righr->transform().SetLocalPosition({doorRightX_, righr->transform().localPosition().y});
}

// The record and intervalLife must be set before this call, because initBlock takes the picture
// and colour band from them. The old behaviours go and the widgets are reset before the new
// behaviour is attached, so that nothing it sets up is wiped again.
void Block::init() {
  if (!Bind(nullptr)) {
    engine::Log::Error("[Block] init on an object that is not a complete brick");
    return;
  }
  if (!SkillLogic) SkillLogic = std::make_unique<BallSkillLogic>(*this);
  DestroyBehaviours();
  lifeType = 6;
  ResetWidgets(false);
  if (!blockData) {
    // Nothing to show: the brick stays off the bus, so no hit or clearing event reaches it.
    UnRegisterEvent();
    engine::Log::Error("[Block] init without a record");
    return;
  }
  RegisterEvent();
  normalType = blockData->normalType;
  id = blockData->id;
  blockType = blockData->blockType;
  _life = blockData->life;

  // The cast holds because BehaviourFor returns a Logica.
  Logica& logic = static_cast<Logica&>(gameObject().AddComponent(BehaviourFor(id)));
  logic.Bind(*this);
  BlockLogic = &logic;

  // Both sides are read before SetSize, so the kind's width and height multiply the size the brick
  // came with: a 2 by 2 kind on a 100 by 100 rect becomes 200 by 200. The shape functions below
  // read the rect again and so work with the new size.
  const float w = with();
  const float h = transform().rect().height;
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(id);
  if (!kind || kind->shape == levelgen::BrickShape::Layout) {
    // Id 27 and unknown ids keep the layout's solid collider and get no Initialize; their
    // trigger still covers the brick, so that they can be hit (and the level won).
    const float gx = w / 1.7f, gy = h / 1.7f;
    MarkBoxDirty();
    mTrigger->SetPoints({{-gx, gy}, {gx, gy}, {gx, -gy}, {-gx, -gy}});
  } else {
    if (kind->role == levelgen::BrickRole::Gate) isOpen = kind->startsOpen;
    if (kind->width != 1 || kind->height != 1) {
      transform().SetSize(
          {static_cast<float>(kind->width) * w, static_cast<float>(kind->height) * h});
    }
    // Such a kind gets Initialize here, before its shape is set, and once more inside the shape
    // function.
    if (kind->earlyInitialize) logic.Initialize(id);
    if (kind->shape == levelgen::BrickShape::Item) {
      SetBuffBlock(1);
    } else if (kind->shape == levelgen::BrickShape::Square) {
      SetNormolBlock(2, 1.7f);
    } else {
      SetTriBlock(2, 1.7f);
    }
    if (kind->hidesLife) TxtLife->gameObject().SetActive(false);
  }
  initBlock();
}

// The arguments are divisors of the full side, so a smaller one gives a larger box. For a side of
// 100, 2 gives a half side of 50 and 1.7 about 58.8: the trigger reaches some 8.8 past the solid
// edge, and a contact point on that edge falls inside it.
void Block::SetNormolBlock(float blockWith, float triggerWith) {
  if (Logica* logic = BlockLogic.Get()) logic->Initialize(id);
  if (!BlockLogic || !bound_) return;  // the behaviour may have taken the brick away
  const engine::Rect r = transform().rect();
  // Each axis follows its own side, so wide and tall bricks get boxes of their own shape.
  const float hx = r.width / blockWith, hy = r.height / blockWith;
  const float gx = r.width / triggerWith, gy = r.height / triggerWith;
  // The new box has four points like the old one, so the point count alone would not tell
  // TriggerBox that its stored box is out of date.
  MarkBoxDirty();
  mCollider->SetPoints({{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}});
  mTrigger->SetPoints({{-gx, gy}, {gx, gy}, {gx, -gy}, {-gx, -gy}});
  mTrigger->SetEnabled(true);
}

// Both triangles are built from the width alone, so the rect is taken to be square. For a width of
// 100, h is 50, g about 58.8 and d about 8.8. The trigger's straight sides lie d further out than
// the solid ones, and its two sharp corners go out by another d, to about 67.6, which moves the
// slanted side outwards as well.
void Block::SetTriBlock(float blockWith, float triggerWith) {
  if (Logica* logic = BlockLogic.Get()) logic->Initialize(id);
  if (!BlockLogic || !bound_) return;
  const float w = with();
  const float h = w / blockWith, g = w / triggerWith, d = g - h;
  using P = std::vector<engine::Vec2>;
  MarkBoxDirty();
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(id);
  switch (kind ? kind->shape : levelgen::BrickShape::TriangleBottomRight) {
    case levelgen::BrickShape::TriangleBottomLeft:
      mCollider->SetPoints(P{{-h, h}, {h, -h}, {-h, -h}});
      mTrigger->SetPoints(P{{-g, g + d}, {g + d, -g}, {-g, -g}});
      break;
    case levelgen::BrickShape::TriangleTopLeft:
      mCollider->SetPoints(P{{-h, h}, {h, h}, {-h, -h}});
      mTrigger->SetPoints(P{{-g, g}, {g + d, g}, {-g, -g - d}});
      break;
    case levelgen::BrickShape::TriangleTopRight:
      mCollider->SetPoints(P{{-h, h}, {h, h}, {h, -h}});
      mTrigger->SetPoints(P{{-g - d, g}, {g, g}, {g, -g - d}});
      break;
    default:
      mCollider->SetPoints(P{{h, h}, {h, -h}, {-h, -h}});
      mTrigger->SetPoints(P{{g, g + d}, {g, -g}, {-g - d, -g}});
      break;
  }
  mTrigger->SetEnabled(true);
}

// Makes the brick an item: its one active collider is a trigger of the brick's full width, kept
// out of the composite so that it adds no edge to the outline. From here on IsItem is true, so
// ball contacts, clearing events and EarthQuake pass it by.
void Block::SetBuffBlock(float /*buffWith*/) {
  if (Logica* logic = BlockLogic.Get()) logic->Initialize(id);
  if (!BlockLogic || !bound_) return;
  const float h = with() / 2;
  mCollider->SetPoints({{-h, h}, {h, h}, {h, -h}, {-h, -h}});
  mCollider->SetUsedByComposite(false);
  mCollider->SetTrigger(true);
  MarkBoxDirty();
  mTrigger->SetEnabled(false);
  TxtLife->gameObject().SetActive(false);
}

bool Block::IsItem() const {
  return mCollider && mCollider->isTrigger();
}

// Climbs the parents to the nearest BoardGroup. The result is null for a brick that is not under
// one, so callers have to check it.
BoardHost* Block::Host() const {
  for (engine::GameObject* p = gameObject().parent(); p; p = p->parent()) {
    if (auto* group = p->GetComponent<BoardGroup>()) return group->panelGame;
  }
  return nullptr;
}

void Block::SetSpriteIfKnown(engine::Image& image, const std::string& name, bool blankWhenUnknown) {
  engine::SpriteLibrary& sprites = engine::SpriteLibrary::Of();
  if (sprites.Has(name)) {
    image.SetSprite(sprites.Get(name));
  } else if (blankWhenUnknown) {
    image.SetSprite(static_cast<const engine::Sprite*>(nullptr));
  }
}

// The name is put together and looked up only when the naming function, stem or band differs from
// the last call. A name without a picture is remembered as null, so a failed lookup is not
// repeated either.
void Block::ShowPicture(engine::Image& image, ShownPicture& shown, PictureName name, int band) {
  static const std::string kNoStem;
  const std::string& stem = blockData ? blockData->brickName : kNoStem;
  if (shown.name != name || shown.band != band || shown.stem != stem) {
    const std::string full = name(stem, band);
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Of();
    shown = {name, stem, band, sprites.Has(full) ? sprites.Get(full) : nullptr};
  }
  // Set on every call, even when the cached entry matches, because ResetWidgets and initBlock
  // change the image without touching the cache.
  image.SetSprite(shown.sprite);
}

// Type 0 starts with the picture of band 1, which UpdateColor then replaces if the life falls in a
// band. Other types show the kind's fixed picture or the plain brickName; when neither applies, or
// the picture is unknown, the layout's sprite stays.
void Block::initBlock() {
  std::string name;
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(id);
  if (blockType == 0) {
    name = blockData->brickName + "_1";
  } else if (kind && kind->picture) {
    name = kind->picture;
  } else if (blockType == 1 || blockType == 2) {
    name = blockData->brickName;
  }
  if (!name.empty()) SetSpriteIfKnown(*blockImage, name, false);
  SetLife();
  UpdateColor();
}

// A life of 0 leaves the old number standing; SubstractLife writes its result whatever it is.
void Block::SetLife() {
  if (_life != 0) TxtLife->SetText(std::to_string(_life));
}

// Band k covers lives above k intervals and up to k + 1. With an interval of 10, a life of 35
// gives band 3 and a life of 30 gives band 2. Lives up to 10 or above 70 match no band, and then
// picture and lifeType stay as they were.
void Block::UpdateColor() {
  if (blockType != 0) return;
  // Three decimals, halves to even (the default rounding mode).
  const double b = std::nearbyint(static_cast<double>(intervalLife) * 1000.0) / 1000.0;
  // The rounded value is kept: an interval of 0.0625 becomes 0.062 for later calls too.
  intervalLife = static_cast<float>(b);
  for (int k = 6; k >= 1; --k) {
    if (b * k < _life && _life <= b * (k + 1)) {
      ShowPicture(*blockImage, bandPicture_, BandPicture, k);
      lifeType = k;
      return;
    }
  }
}

// UpdateColor has to come before HitAnim, because it sets the lifeType that picks the flash.
void Block::UpDateBlock() {
  SetLife();
  TextAnim();
  UpdateColor();
  HitAnim(lifeType);
}

void Block::HitAnim(int32_t i) {
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(id);
  const levelgen::BrickFlash flash = kind ? kind->flash : levelgen::BrickFlash::Square;
  PictureName name = SquareFlash;
  if (flash == levelgen::BrickFlash::SquareBands) {
    name = SquareBandFlash;
  } else if (flash == levelgen::BrickFlash::TriangleBands) {
    name = BandPicture;
  }
  ShowPicture(*light, flashPicture_, name, i);
  light->gameObject().SetActive(true);
  light->gameObject().SetAsLastSibling();
  // The flash picture is already up to date here; only the fade is skipped, so quick hits let a
  // running flash finish and a closed gate does not flash.
  if (hitTweener.IsActive() || !isOpen) return;
  hitTweener = engine::TweenManager::Of().NewSequence();
  // The first fade lasts no time: the light jumps to full and then fades out over 0.2 seconds.
  hitTweener.Append(engine::FadeTo(*light, 1, 0))
      .Append(engine::FadeTo(*light, 0, 0.2f).SetEase(engine::Ease::OutBack));
}

// Grows the number to 1.2 and back within 0.2 seconds. A pop still running is left alone, so two
// sequences never pull at the same scale.
void Block::TextAnim() {
  if (txtTweener.IsActive() || !isOpen) return;
  engine::RectTransform& t = TxtLife->transform();
  txtTweener = engine::TweenManager::Of().NewSequence();
  txtTweener.Append(engine::ScaleTo(t, 1.2f, 0.1f).SetEase(engine::Ease::OutBack))
      .Append(engine::ScaleTo(t, 1.0f, 0.1f).SetEase(engine::Ease::OutBack));
}

// Takes life without pop, flash or sound, and does not ask the behaviour whether the brick is
// broken.
void Block::SubstractLife(int32_t life) {
  _life -= life;
  TxtLife->SetText(std::to_string(_life));
  UpdateColor();
}

// Takes life with the full display of a hit. SoundPlaying limits the sound to one at a time per
// brick, however fast the hits come.
void Block::ReductionLife(int32_t life) {
  _life -= life;
  UpDateBlock();
  if (SoundPlaying) return;
  SoundPlaying = true;
  // The brick may be gone by the time the callback runs, so it holds a handle instead of a plain
  // pointer.
  engine::Handle<Block> self(this);
  engine().Get<engine::SoundPlayer>().PlaySound("hit_brick", [self] {
    if (Block* b = self.Get()) b->SoundPlaying = false;
  });
}

// The text becomes a child of the board, not of the brick, so it can outlast the brick's return to
// the pool. Fade and rise both last one second, and the end of the rise destroys the copy.
void Block::AddScore() {
  if (blockType != 0 && blockType != 1) return;
  BoardHost* host = Host();
  engine::GameObject* board = gameObject().parent();
  if (!host || !board) return;
  std::string error;
  engine::GameObject* copy = engine::ResourceLoader::Of().Instantiate("textscore", board, &error);
  if (!copy) {
    engine::Log::Error("[Block] score text: ", error);
    return;
  }
  copy->SetActive(true);
  copy->transform().SetLocalScale({1, 1});
  const engine::Vec2 at = transform().position();
  copy->transform().SetPosition(at);
  engine::Text* text = copy->GetComponentInChildren<engine::Text>(true);
  if (text) {
    text->SetText(std::to_string(host->BreakWorth()));
    engine::FadeTo(*text, 0, 1).SetEase(engine::Ease::InExpo);
  }
  engine::Handle<engine::GameObject> h(copy);
  engine::MoveTo(*copy, {at.x, at.y + kScoreRise}, 1)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([h] {
        if (engine::GameObject* o = h.Get()) o->scene().Destroy(*o);
      });
}

// Items are spared. The break effect plays in either case, but only a brick with less than 20 life
// is broken outright; a stronger one loses a random part of its life.
void Block::EarthQuake() {
  if (IsItem()) return;
  ParticleManager::Instance().PlayBlockBreakEfx(transform().position());
  Logica* logic = BlockLogic.Get();
  if (_life < 20) {
    if (logic) logic->OnBreaked(nullptr);
    return;
  }
  // A generator of its own for every call, seeded from the game's so a run stays repeatable.
  engine::Random own(static_cast<std::uint64_t>(engine().random().Range(0, 0x7FFFFFFF)));
  SubstractLife(own.Range(0, _life));
}

// Goes through SetLife and UpdateColor rather than UpDateBlock, so a restored brick appears
// without flash or pop. It must follow init, which sets the life from the record and would
// overwrite this one.
void Block::RestoreState(int32_t lifeLeft, bool open) {
  _life = lifeLeft;
  SetLife();
  UpdateColor();
  if (open == isOpen) return;
  if (auto* gate = dynamic_cast<Logica11*>(BlockLogic.Get())) {
    gate->ShowOpen(open);
  } else {
    isOpen = open;
  }
}

// The width is kept in cell_, so MoveLocalPostion stays on the same grid if the rect changes size
// later. With a width of 100, posX 2 gives 250, the middle of the cell from 200 to 300.
void Block::SetLocalPostion() {
  cell_ = with();
  const float w = cell_;
  transform().SetAnchoredPosition({w * posX + w / 2, w * posY + w / 2});
}

// Slides the brick to the cell in posX and posY, which the caller has to set first. An item that
// has come down to row 0 or below is used up instead of moved.
void Block::MoveLocalPostion() {
  if (posY <= 0 && IsItem()) {
    if (Logica* logic = BlockLogic.Get()) logic->OnBreaked(nullptr);
    if (!registered_) return;  // used up: back in the pool
  }
  if (Logica* logic = BlockLogic.Get(); logic && logic->isAttected) return;
  // Cells are as wide as the brick was when it was placed; a giant or wide brick keeps to
  // its cell grid.
  const float w = cell_ > 0 ? cell_ : with();
  // The earlier slide is stopped so that two tweens do not fight over the position; the new one
  // starts from wherever the brick is now.
  moveTween_.Kill();
  moveTween_ = engine::AnchorPosTo(transform(), {w * posX + w / 2, w * posY + w / 2}, 0.2f);
}

// The null checks allow a call before Bind. ResetWidgets switches both colliders on again.
void Block::DisableCollder() {
  if (mCollider) mCollider->SetEnabled(false);
  if (mTrigger) mTrigger->SetEnabled(false);
}

// DestorAllCreater has to run first, because DestroyBehaviours clears the handle it is reached
// through. Unregistering also tells ColliderHit, BlockBreak and MoveLocalPostion, if one of them
// is further up the stack, to stop.
void Block::DestoryBlockLogic() {
  if (Logica* logic = BlockLogic.Get()) logic->DestorAllCreater();
  UnRegisterEvent();
  DestroyBehaviours();
  ResetWidgets(true);
}

// boxDirty_ concerns this brick's own stored box; the counter is shared by all bricks and tells
// the contact hub that the boxes it holds are out of date.
void Block::MarkBoxDirty() {
  boxDirty_ = true;
  ++sHitShapeChanges;
}

bool Block::HitBox(engine::Rect& box) {
  if (!bound_ || IsItem()) return false;
  box = TriggerBox();
  return true;
}

const engine::Rect& Block::TriggerBox() {
  const std::uint64_t version = transform().worldVersion();
  if (version != boxVersion_ || mTrigger->points().size() != boxPointCount_ || boxDirty_) {
    // This is the upright rectangle around the trigger, not its outline, so for a triangle the
    // corner beyond the slanted side counts as well.
    box_ = mTrigger->bounds();
    boxVersion_ = version;
    boxPointCount_ = mTrigger->points().size();
    boxDirty_ = false;
  }
  return box_;
}

void Block::ColliderHit(const std::vector<engine::ContactPoint2D>& contacts, int32_t life,
                        bool broken) {
  if (!bound_ || IsItem()) return;
  for (const engine::ContactPoint2D& c : contacts) {
    if (!registered_) return;  // broken by an earlier point
    ColliderHitPos(contacts, c.point, life, broken);
  }
}

void Block::ColliderHitPos(const std::vector<engine::ContactPoint2D>& /*contacts*/,
                           engine::Vec2 hitpos, int32_t life, bool broken) {
  if (TriggerBox().Contains(hitpos)) BlockBreak(life, broken);
}

// OnCollision's result says whether the hit finished the brick; `destory` breaks it whatever the
// result.
void Block::BlockBreak(int32_t life, bool destory) {
  Logica* logic = BlockLogic.Get();
  if (!logic) return;
  // `logic` must not be used after this call, which may have ended in the behaviour's destruction;
  // that is why the handle is read again below.
  const bool gone = logic->OnCollision(life);
  if (!gone && !destory) return;
  // The hit itself may have taken the behaviour away (a brick that vanishes at its first hit).
  if (Logica* still = BlockLogic.Get(); still && registered_) still->OnBreaked(nullptr);
}

void Block::CollisionEnterEvent(OnCollisionEnterEvent& e) {
  if (!SkillLogic) SkillLogic = std::make_unique<BallSkillLogic>(*this);
  SkillLogic->SwitchBallLogic(e);
}

// Either breaks the brick outright or deals it an ordinary hit of 1 life.
void Block::Clear(bool toDestory) {
  if (toDestory) {
    if (Logica* logic = BlockLogic.Get()) logic->OnBreaked(nullptr);
  } else {
    BlockBreak(1, false);
  }
}

// Hits the whole row except the cell the event names.
void Block::OnAcrossEvent(game::OnAcrossEvent& e) {
  if (IsItem()) return;
  if (posY == e.y && posX != e.x) Clear(e.toDestory);
}

// Hits the whole column except the cell the event names.
void Block::OnVerticalEvent(game::OnVerticalEvent& e) {
  if (IsItem()) return;
  if (posX == e.x && posY != e.y) Clear(e.toDestory);
}

// Unlike the row and column events, this one includes the named cell itself: for (3, 5) it hits
// column 3, row 5 and the brick at their crossing.
void Block::OnCrossEvent(game::OnCrossEvent& e) {
  if (IsItem()) return;
  if (posY == e.y || posX == e.x) Clear(e.toDestory);
}

// Breaks everything but items in the three by three cells around the centre, whatever life is
// left. A bomb at (4, 2) reaches columns 3 to 5 and rows 1 to 3, its own cell included.
void Block::OnBombEvent(game::OnBombEvent& e) {
  if (IsItem()) return;
  if (std::abs(posX - e.x) <= 1 && std::abs(posY - e.y) <= 1) {
    if (Logica* logic = BlockLogic.Get()) logic->OnBreaked(nullptr);
  }
}

}  // namespace game
