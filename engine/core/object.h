#pragma once

#include <cstdint>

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

// The process-wide table of live objects behind every Handle. Main thread only.
class ObjectRegistry {
 public:
  // The object named by `id`, or null once it is gone.
  static Object* Find(ObjectId id);
  // Number of live objects (for leak checks in tests).
  static std::size_t LiveCount();

 private:
  friend class Object;
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
};

}  // namespace engine
