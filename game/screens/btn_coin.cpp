#include "game/screens/btn_coin.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/events/event_bus.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "game/board/particle_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"

namespace game {

namespace {

// The diamond icon: the counter's child that is not its number (the second child in the
// counter's own layout).
engine::GameObject* Icon(engine::GameObject& self) {
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    if (self.child(i)->name() != "TxtCoin") return self.child(i);
  }
  return nullptr;
}

}  // namespace

void BtnCoin::Awake() {
  if (engine::GameObject* t = gameObject().Find("TxtCoin"))
    txtCoin_ = t->GetComponent<engine::Text>();
}

void BtnCoin::Start() {
  UpDataCoins();
  // A counter muted before its first frame (a panel opened over the level screen at once)
  // stays muted until it is registered again.
  if (listenAtStart_) RegiestLisenter();
}

void BtnCoin::OnDisable() {
  // A burst stopped half-way must not leave the shared flag set: no counter could burst again.
  if (burstRunning_) EndBurst();
}

void BtnCoin::OnDestroy() {
  UnRegisterListener();
  countTween_.Kill();
  pulseTween_.Kill();
}

void BtnCoin::RegiestLisenter() {
  listenAtStart_ = true;
  if (listening_) return;
  listening_ = true;
  engine::EventBus::Of().Register<GEventCoinChange>(
      this, [this](GEventCoinChange& e) { OnCoinChanged(e); });
}

void BtnCoin::UnRegisterListener() {
  listenAtStart_ = false;
  if (!listening_) return;
  listening_ = false;
  engine::EventBus::Of().Unregister<GEventCoinChange>(this);
}

void BtnCoin::UpDataCoins() {
  countTween_.Kill();
  ShowNumber(SaveManager::GetCoins());
}

void BtnCoin::ShowNumber(int coins) {
  if (txtCoin_) txtCoin_->SetText(std::to_string(coins));
}

void BtnCoin::OnCoinChanged(GEventCoinChange& change) {
  countTween_.Kill();
  // A hidden counter (on a closed panel) only keeps its number right: a burst started there
  // could never run, and its shared flag would keep every other counter from bursting.
  if (!isActiveAndEnabled()) {
    ShowNumber(change.nowCoin);
    return;
  }
  engine::Handle<BtnCoin> self(this);
  countTween_ = engine::TweenManager::Of()
                    .Int(change.beforeCoin, change.nowCoin, kCountSeconds,
                         [self](int value) {
                           if (self) self->ShowNumber(value);
                         })
                    .SetTarget(engine::Handle<engine::Object>(this))
                    .SetUpdate(true);
  if (change.nowCoin - change.beforeCoin <= 0) return;
  Pulse();
  StatusManager& status = SaveManager::Status();
  if (status.inCoinAnim) return;
  status.inCoinAnim = true;
  burstRunning_ = true;
  StartRoutine(Burst());
}

void BtnCoin::Pulse() {
  pulseTween_.Kill();
  transform().SetLocalScale({1, 1});
  pulseTween_ = engine::ScaleTo(transform(), kPulseScale, kPulseHalfSeconds)
                    .SetLoops(kPulseHalves, engine::LoopType::Yoyo)
                    .SetUpdate(true);
}

engine::Routine BtnCoin::Burst() {
  engine::GameObject& self = gameObject();
  if (engine::GameObject* icon = Icon(self)) imgGemPos = icon->transform().position();
  for (int i = 0; i < kBurstSize; ++i) {
    AddCoinAnim();
    co_await engine::WaitForSecondsRealtime(kBurstGapSeconds);
  }
  EndBurst();
}

void BtnCoin::EndBurst() {
  burstRunning_ = false;
  if (auto* status = engine().Find<StatusManager>()) status->inCoinAnim = false;
}

void BtnCoin::AddCoinAnim() {
  ++diamondsSent_;
  engine::RectTransform* efx =
      ParticleManager::Instance().PlayParticle("efx_add_coins", true, kFlySeconds, kFlyOrder);
  if (!efx) return;
  efx->SetPosition({0, 0});
  engine::MoveTo(*efx, imgGemPos, kFlySeconds).SetEase(engine::Ease::InOutQuad).SetUpdate(true);
}

}  // namespace game
