#pragma once

namespace game {

// Registers with the level screen how it opens the end-of-stage screens: pause, revive,
// win streak and result.
void ConnectEndScreens();

}  // namespace game
