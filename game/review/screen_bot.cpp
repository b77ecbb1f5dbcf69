#include "game/review/screen_bot.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_records.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/game_config.h"
#include "game/data/language_manager.h"
#include "game/data/save_manager.h"
#include "game/level/level_events.h"
#include "game/level/level_screens.h"
#include "game/level/panel_game.h"
#include "game/review/bot_time.h"
#include "game/review/level_bot.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_booster_detail.h"
#include "game/screens/panel_booster_faq.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_lucky_draw.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_affirm.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/panel_pop_slot.h"
#include "game/screens/panel_pop_upgrade.h"
#include "game/screens/panel_preload.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_rebirth.h"
#include "game/screens/panel_skin.h"
#include "game/screens/panel_skin_preview.h"

namespace game {

namespace {

constexpr int kSearchFrames = 60;  // frames between searches of the scene for a LevelBot

bool Shown(engine::GameObject* g) {
  return g && g->activeInHierarchy();
}

bool Tappable(engine::GameObject* g) {
  if (!Shown(g)) return false;
  auto* button = g->GetComponent<engine::Button>();
  return button && button->interactable();
}

void CollectLevelBots(engine::GameObject& g, std::vector<LevelBot*>& out) {
  if (LevelBot* bot = g.GetComponent<LevelBot>()) out.push_back(bot);
  for (std::size_t i = 0; i < g.childCount(); ++i) CollectLevelBots(*g.child(i), out);
}

}  // namespace

BotScreen ScreenBot::KindOf(const engine::PanelBase& panel) {
  return KindOf(panel.panelName());
}

BotScreen ScreenBot::KindOf(std::string_view panelName) {
  static const std::pair<std::string_view, BotScreen> kKinds[] = {
      {PanelHome::kPanelName, BotScreen::Home},
      {PanelPreview::kPanelName, BotScreen::Preview},
      {PanelGameOver::kPanelName, BotScreen::Result},
      {PanelPopAward::kPanelName, BotScreen::Award},
      {PanelReBirth::kPanelName, BotScreen::Revive},
      {PanelBooster::kPanelName, BotScreen::Booster},
      {PanelPause::kPanelName, BotScreen::Pause},
      {PanelPopAffirm::kPanelName, BotScreen::Affirm},
      {PanelPopGuide::kPanelName, BotScreen::Help},
      {PanelBoosterFAQ::kPanelName, BotScreen::Help},
      {PanelBoosterDetail::kPanelName, BotScreen::Help},
      {PanelGDPR::kPanelName, BotScreen::Consent},
      {PanelSkin::kPanelName, BotScreen::Skin},
      {PanelSkinPreview::kPanelName, BotScreen::Skin},
      {PanelPreload::kPanelName, BotScreen::Loading},
      {PanelGame::kPanelName, BotScreen::Level},
      {PanelLuckyDraw::kPanelName, BotScreen::LuckyDraw},
      {PanelPopUpgrade::kPanelName, BotScreen::Upgrade},
      {PanelPopSlot::kPanelName, BotScreen::Slot},
  };
  for (const auto& [name, kind] : kKinds) {
    if (panelName == name) return kind;
  }
  return BotScreen::Other;
}

void ScreenBot::Awake() {
  auto& bus = engine::EventBus::Of();
  bus.Register<engine::GEventOnPanelOpen>(this, [this](engine::GEventOnPanelOpen& e) {
    const BotScreen kind = KindOf(e.panelName);
    ++met[static_cast<int>(kind)];
    if (kind == BotScreen::Level) StartStage();
  });
  bus.Register<OnGameOverEvent>(this, [this](OnGameOverEvent&) { EndPlay(); });
  bus.Register<OnGameReBirthEvent>(this, [this](OnGameReBirthEvent&) {
    ++revives;
    playOver_ = false;
  });
  bus.Register<ShootStartEvent>(this, [this](ShootStartEvent&) {
    if (playing_ && !playOver_) ++turns_;
  });
  bus.Register<ShootBallEvent>(this, [this](ShootBallEvent&) {
    if (playing_) ++balls_;
  });
}

void ScreenBot::OnDestroy() {
  engine::EventBus::Of().UnregisterAll(this);
  if (LevelBot* bot = levelBot.Get()) bot->SetEnabled(true);
}

void ScreenBot::Update() {
  BotTime::Scope bot;
  ++frame_;
  WatchResult();
  auto& panels = engine::PanelManager::Of();
  engine::PanelBase* top = panels.Top();
  const BotScreen kind = top ? KindOf(*top) : BotScreen::Other;
  HoldLevelBot(kind != BotScreen::Level);
  if (touches_.Step(engine().Get<engine::Input>())) return;
  if (!top || kind == BotScreen::Level || kind == BotScreen::Loading) {
    seenTop_ = nullptr;
    return;
  }
  if (seenTop_ != top) {
    // Back on a screen that was covered, or on a new one: let it settle first.
    seenTop_ = top;
    settle_ = kSettleFrames;
  }
  if (!top->isShowCompleted() || panels.isBlocking()) return;
  if (settle_ > 0) {
    --settle_;
    return;
  }
  Play(*top);
}

// NOTE: the LevelBot waits while a screen covers the level; holding it disabled as well keeps
// a touch it queued just before the screen came up from landing on that screen.
void ScreenBot::HoldLevelBot(bool hold) {
  LevelBot* bot = FindLevelBot();
  if (bot && bot->enabled() == hold) bot->SetEnabled(!hold);
}

LevelBot* ScreenBot::FindLevelBot() {
  if (LevelBot* bot = levelBot.Get()) return bot;
  if (searchWait_ > 0) {
    --searchWait_;
    return nullptr;
  }
  searchWait_ = kSearchFrames;
  std::vector<LevelBot*> found;
  engine::Scene& scene = gameObject().scene();
  for (std::size_t i = 0; i < scene.rootCount() && found.empty(); ++i)
    CollectLevelBots(*scene.root(i), found);
  if (found.empty()) return nullptr;
  levelBot = found.front();
  return found.front();
}

void ScreenBot::Play(engine::PanelBase& top) {
  const BotScreen kind = KindOf(top);
  bool tapped = false;
  switch (kind) {
    case BotScreen::Home:
    case BotScreen::Preview:
      tapped = TapFirst(top, {"BtnPlay"});
      break;
    case BotScreen::Result:
      tapped = PlayResult(top);
      break;
    // With a new ball among the rewards the claim goes on to the skin screen, which the bot
    // then closes: the way a player sees the ball they won.
    case BotScreen::Award:
      tapped = TapFirst(top, {"BtnAwardGet"});
      break;
    case BotScreen::Skin:
      tapped = TapFirst(top, {"BtnClose"});
      break;
    case BotScreen::Revive:
      tapped = PlayRevive(top);
      break;
    // The gauge closes by itself; Skip shows once the streak has reached its top.
    case BotScreen::Booster:
      tapped = TapFirst(top, {"BtnSkip"});
      break;
    case BotScreen::Pause:
      tapped = TapFirst(top, {"BtnPlay", "BtnClose"});
      break;
    // The question is whether to leave the stage: staying keeps the run going.
    case BotScreen::Affirm:
      tapped = TapFirst(top, {"BtnNo"});
      break;
    case BotScreen::Help:
    case BotScreen::Upgrade:
      tapped = TapFirst(top, {"BtnClose"});
      break;
    // A bot is no player who could consent: it leaves the tick off and saves.
    case BotScreen::Consent:
      tapped = TapFirst(top, {"BtnLearnMore", "AcceptLearn"});
      break;
    case BotScreen::LuckyDraw:
      tapped = PlayLuckyDraw(top);
      break;
    case BotScreen::Slot:
      tapped = TapFirst(top, {"BtnRock"});
      if (tapped) ++pulls;
      break;
    case BotScreen::Other:
      tapped = TapFirst(top, {"BtnClose", "BtnOk", "BtnBack", "BtnNo"});
      break;
    case BotScreen::Loading:
    case BotScreen::Level:
      break;
  }
  if (tapped) {
    ++taps[static_cast<int>(kind)];
  } else {
    touches_.Wait(kTapGapFrames);  // nothing to tap yet: look again a little later
  }
}

bool ScreenBot::PlayResult(engine::PanelBase& result) {
  engine::GameObject& root = result.gameObject();
  // The prize buttons slide in across the chest: a touch now could land on one passing by. A
  // hidden one (after a loss) is passed over: its slide waits until it shows.
  for (const char* name : {"BtnLuckyDraw", "BtnSlot"}) {
    engine::GameObject* button = root.Find(name);
    if (button && button->activeInHierarchy() && engine::TweenManager::Of().IsTweening(button))
      return false;
  }
  engine::GameObject* chest = root.Find("SpineBox");
  engine::GameObject* caption = root.Find("TextBox");
  auto* text = caption ? caption->GetComponent<engine::Text>() : nullptr;
  // The caption invites the player to open the chest only while it holds rewards; otherwise a
  // tap would just show the chest still ahead.
  const bool claimable =
      Tappable(chest) && text && text->text() == LanguageManager::Instance().GetText("open_remind");
  if (claimable && Tap(chest)) {
    ++chestsClaimed;
    return true;
  }
  // The slot button goes once pulled; the wheel is visited while its free draws last.
  if (TapFirst(result, {"BtnSlot"})) return true;
  if (SaveManager::GetLuckyDailyTime() < PanelLuckyDraw::DailyFreeDraws() &&
      TapFirst(result, {"BtnLuckyDraw"}))
    return true;
  return TapFirst(result, {"BtnNext", "BtnRestart"});
}

bool ScreenBot::PlayLuckyDraw(engine::PanelBase& wheel) {
  if (SaveManager::GetLuckyDailyTime() < PanelLuckyDraw::DailyFreeDraws() &&
      TapFirst(wheel, {"BtnDraw"})) {
    ++spins;
    return true;
  }
  return TapFirst(wheel, {"BtnClose"});
}

bool ScreenBot::PlayRevive(engine::PanelBase& revive) {
  if (SaveManager::GetCoins() >= GameConfig::Re_Bitrh_Coin && TapFirst(revive, {"BtnCoinReBitrh"}))
    return true;
  if (!TapFirst(revive, {"BtnClose"})) return false;
  ++declines;
  return true;
}

bool ScreenBot::TapFirst(engine::PanelBase& panel, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    engine::GameObject* g = panel.gameObject().Find(name);
    if (Tappable(g) && Tap(g)) return true;
  }
  return false;
}

bool ScreenBot::Tap(engine::GameObject* widget) {
  if (!Shown(widget)) return false;
  engine::RectTransform& t = widget->transform();
  const engine::Vec2 at =
      engine().Get<engine::Camera>().WorldToScreen(t.TransformPoint(t.rect().center()));
  engine::Log::Info("ScreenBot: tap ", widget->name(), " at frame ", frame_);
  touches_.Push(TouchScript::Kind::Down, at, kHoldFrames);
  touches_.Push(TouchScript::Kind::Up, at, kTapGapFrames);
  return true;
}

// --- the stages -----------------------------------------------------------------------------

void ScreenBot::StartStage() {
  stage_ = SaveManager::GetLevel();
  playing_ = true;
  playOver_ = false;
  startFrame_ = frame_;
  endFrame_ = frame_;
  turns_ = 0;
  balls_ = 0;
  ++stagesStarted;
  if (onStageStarted) onStageStarted(stage_);
}

// The board may report a win more than once; the first report ends the play.
void ScreenBot::EndPlay() {
  if (!playing_ || playOver_) return;
  playOver_ = true;
  endFrame_ = frame_;
}

// The play is settled once its result screen is up: a defeat may still be revived before.
void ScreenBot::WatchResult() {
  if (!playing_) return;
  auto* result = engine::PanelManager::Of().Get<PanelGameOver>();
  if (!result || !result->isOpen()) return;
  auto data = std::dynamic_pointer_cast<PanelGameOverData>(result->data());
  playing_ = false;
  lastEnd_ = StageEnd{};
  lastEnd_.stage = stage_;
  lastEnd_.won = data && data->GameWin;
  lastEnd_.stars = data && data->GameWin ? data->StarCount : 0;
  lastEnd_.turns = turns_;
  lastEnd_.ballsFired = balls_;
  lastEnd_.frames = (playOver_ ? endFrame_ : frame_) - startFrame_;
  if (lastEnd_.won) {
    ++wins;
  } else {
    ++losses;
  }
  if (onStageEnded) onStageEnded(lastEnd_);
}

}  // namespace game
