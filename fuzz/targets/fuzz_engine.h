#pragma once

namespace engine {
class Engine;
}

namespace bv_fuzz {

// One quiet headless engine on the shipped assets for the whole fuzz run, with every
// component type the game's files may name. Its log goes nowhere, and the faults it tells
// are forgotten after each input so a long run does not grow.
engine::Engine& FuzzEngine();
// Call after each input: flushes destroyed objects and forgets the faults told.
void EndInput(engine::Engine& e);

}  // namespace bv_fuzz
