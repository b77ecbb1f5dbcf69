#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Identity of a live engine object: a slot index and the generation of that slot.
// A slot is reused after its object is gone, with a new generation, so an old id never
// resolves to the newcomer.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names an object
  constexpr bool operator==(const ObjectId&) const = default;
};

// Base of every object a Handle can name (game objects and components).
// Registers itself on construction and leaves the registry on destruction.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

namespace registry_detail {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;  // slot 0 keeps generation 0, which never names an object
};
struct Table {
  std::vector<Slot> slots;  // slot 0 is never used
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};
}  // namespace registry_detail

// The process-wide table of live objects behind every Handle. Main thread only.
class ObjectRegistry {
 public:
  // The object named by `id`, or null once it is gone. Inline: every Handle read is one.
  static Object* Find(ObjectId id) {
    if (id.index >= table_.slots.size()) return nullptr;
    const Slot& slot = table_.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  // Number of live objects (for leak checks in tests).
  static std::size_t LiveCount() { return table_.live; }

 private:
  friend class Object;
  using Slot = registry_detail::Slot;
  using Table = registry_detail::Table;
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);

  // Constant-initialised, so objects made (or gone) while other statics are set up or torn
  // down still find it.
  static constinit inline Table table_{};
};

}  // namespace engine
