#pragma once

#include <string>

namespace Engine {

class GameObject;
class RectTransform;

// A new interface object under the parent: the building block of the screens built in code.
GameObject& CreateUIChild(GameObject& parent, std::string name);

// The rect of an interface object (one made by CreateUIObject or CreateUIChild).
RectTransform& RectOf(GameObject& object);

} // namespace Engine
