#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

Object::Object() : id_(ObjectRegistry::Add(this)) {}
Object::~Object() {
  ObjectRegistry::Remove(id_);
}

Object* ObjectRegistry::Find(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() {
  return TheTable().live;
}

ObjectId ObjectRegistry::Add(Object* object) {
  Table& t = TheTable();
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
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  ++t.live;
  return {index, slot.generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  Table& t = TheTable();
  assert(id.index < t.slots.size() && t.slots[id.index].generation == id.generation);
  t.slots[id.index].object = nullptr;
  t.freeSlots.push_back(id.index);
  --t.live;
}

}  // namespace engine
