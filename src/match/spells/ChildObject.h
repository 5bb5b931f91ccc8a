#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <utility>

namespace VT::Gameplay::Abilities {

// A new object under the parent, at the parent's origin: how the spell templates and views build their parts.
inline Engine::GameObject& CreateChild(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& child = Engine::GameObject::Create(std::move(name));
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

} // namespace VT::Gameplay::Abilities
