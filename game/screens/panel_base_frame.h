#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The frame the full screens share (layout "panelbase"): the field background behind
// everything and the top bar. With `withCoin`, the diamond counter (layout "btncoin") is put
// into the top bar's coin slot. Returns the frame, or null (logged) when the layout is missing.
engine::GameObject* AttachPanelBaseFrame(engine::GameObject& panel, bool withCoin);

}  // namespace game
