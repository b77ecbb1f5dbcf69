/*
 * Gives each object an identity as it is constructed and withdraws it on destruction, using a
 * table whose freed slots are reused, last freed first.
 */
#include "engine/core/object.h"

#include <cassert>

namespace engine {

Object::Object() : id_(ObjectRegistry::Add(this)) {}
Object::~Object() {
  ObjectRegistry::Remove(id_);
}

ObjectId ObjectRegistry::Add(Object* object) {
  Table& t = table_;
  if (t.slots.empty()) t.slots.push_back(Slot{});  // slot 0
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  Slot& slot = t.slots[index];
  slot.object = object;
  // Counting up makes ids of the slot's former object stale: slot 5, freed at generation 1, comes
  // back as {5, 2}.
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  ++t.live;
  return {index, slot.generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  Table& t = table_;
  assert(id.index < t.slots.size() && t.slots[id.index].generation == id.generation);
  t.slots[id.index].object = nullptr;
  t.freeSlots.push_back(id.index);
  --t.live;
}

}  // namespace engine
