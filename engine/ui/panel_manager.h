#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/type_slot.h"
#include "engine/ui/panel_base.h"

namespace engine {

class Canvas;
class Engine;
class InputBlocker;

// Opens and closes the game's panels over one root canvas.
//
// Open<P>(data, level, onClosed): finds panel P or creates it (its layout prefab, else an
// empty full-screen object; then the P component, OnInit, and a click listener that sends
// one GEventButtonClick per press on every Button then found below it), puts it on top of
// its level (so Top() is P from here on), sends GEventOnPanelOpen, then runs OnOpen(data)
// and the show step. Opening an open panel runs these steps again and brings it on top.
// Close<P>() / Close(panel): OnClose, hides it, runs its on-closed action (the one given to
// its last open), then sends GEventOnPanelClose. Closing a closed panel does nothing.
//
// Back: each press of Back (engine Input) goes to the top panel's OnBack at the start of the
// frame.
// A panel whose layout cannot be built (missing while layouts are required, damaged, naming
// an unknown component or a field of the wrong kind) is not opened: the manager tells the
// fault on the log whatever its switch, sends GEventPanelFault and returns null, so the game
// can tell the player and go on from a screen that works instead of a dead one.
//
// Layers: the first panel of a level draws at the level's base sorting order (Common 100,
// Top 2000, Highest 5000), each one opened above it 50 higher. The input blocker
// "PointHolder" lies above every panel.
class PanelManager : public EngineSystem {
 public:
  static constexpr int kLayerStep = 50;
  static constexpr int kBlockerOrder = 30000;

  explicit PanelManager(Engine& engine);
  ~PanelManager() override;

  // The current engine's manager (created on first use).
  static PanelManager& Of();
  // The prefab a panel's layout comes from: its name in lower case ("PanelHome": "panelhome").
  static std::string LayoutOf(std::string_view panelName);

  template <class P>
  P* Open(std::shared_ptr<PanelData> data = nullptr, PanelLevel level = PanelLevel::Common,
          std::function<void()> onClosed = {}) {
    PanelBase* p = OpenPanel(
        PanelSlots::Of<P>(), P::kPanelName,
        [](GameObject& go) -> PanelBase& { return AddPanel<P>(go); }, std::move(data), level,
        std::move(onClosed));
    return static_cast<P*>(p);
  }
  template <class P>
  void Close() {
    if (P* p = Get<P>()) Close(*p);
  }
  void Close(PanelBase& panel);
  // Closes every open panel, the latest first.
  void CloseAll();

  // The panel of type P once created (open or closed), else null.
  template <class P>
  P* Get() const {
    return static_cast<P*>(Lookup(PanelSlots::Of<P>()));
  }
  template <class P>
  bool IsOpen() const {
    P* p = Get<P>();
    return p && p->isOpen();
  }
  // The panel opened last among those open, or null.
  PanelBase* Top() const;
  // An open or closed panel by its name.
  PanelBase* Find(std::string_view panelName) const;
  std::vector<PanelBase*> OpenPanels() const;

  // The root object and canvas of every panel (made on first use).
  GameObject& root();
  Canvas& rootCanvas();

  // The full-screen blocker, made (disabled) on first call.
  InputBlocker& CreatePointHolder();
  // Turns the blocker on (touches go nowhere) or off.
  void SetBlock(bool on);
  bool isBlocking() const;

  // Answers Back: the top panel's OnBack (nothing while the input blocker is on).
  void HandleBack();

  // After the input (order −1000), before the frame's steps: a Back pressed this frame.
  void OnFrameStart() override;
  // When on, a panel without a layout file is a fault like a damaged one; when off (the
  // default, for panels that build themselves in code) it opens on an empty object.
  void SetLayoutsRequired(bool required) { layoutsRequired_ = required; }

  void OnShutdown() override;

 private:
  using AddFn = PanelBase& (*)(GameObject&);
  // Panel types are numbered on first use, so a look-up (several a frame) hashes no name.
  struct PanelFamily;
  using PanelSlots = TypeSlots<PanelFamily>;
  template <class P>
  static PanelBase& AddPanel(GameObject& go) {
    return go.AddComponent<P>();
  }

  PanelBase* OpenPanel(std::size_t slot, std::string_view name, AddFn add,
                       std::shared_ptr<PanelData> data, PanelLevel level,
                       std::function<void()> onClosed);
  PanelBase* Lookup(std::size_t slot) const;
  PanelBase* Create(std::string_view name, AddFn add, PanelLevel level);
  GameObject& LevelRoot(PanelLevel level);
  void BringToTop(PanelBase& panel);
  void Show(PanelBase& panel);
  void HookButtons(PanelBase& panel);

  Engine& engine_;
  Handle<GameObject> root_;
  Handle<InputBlocker> blocker_;
  std::vector<Handle<PanelBase>> panels_;  // by PanelSlots; empty where none was made
  std::vector<Handle<PanelBase>> openOrder_;
  bool layoutsRequired_ = false;
};

}  // namespace engine
