#pragma once

#include <cstdint>

namespace Engine {

class GameObject;
class Object;

namespace Detail {

// Changes, to a value unique in the object's world, whenever a component is added to the object or one of
// its components is destroyed: what was found among its components stays right while this stays the same.
// 0 when nothing is known (an object whose components never changed after its Transform, or one being
// destroyed): never a value to trust.
std::uint64_t ComponentsStamp(const GameObject& gameObject);

// The change stamp of the newest layer change of any object in the object's world (0 before the first): while
// it stands, every object has the layer it had.
std::uint64_t LayersStamp(const Object& object);

} // namespace Detail

} // namespace Engine
